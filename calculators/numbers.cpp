#include "calculators/numbers.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace ox::calc {

namespace {

// Accepts ASCII digits only, unlike QChar::isDigit, which takes digits of other scripts; the casts
// to char below depend on this.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

double readNumber(const QString& text, const QString& separator)
{
    // The length of the decimal mark at i: "." always, the separator too.
    const bool otherMark = !separator.isEmpty() && separator != QLatin1String(".");
    const int n = int(text.size());
    auto markAt = [&](int at) -> int {
        if (at < n && text[at] == QLatin1Char('.'))
            return 1;
        if (otherMark && QStringView(text).sliced(at).startsWith(separator))
            return int(separator.size());
        return 0;
    };
    int i = 0;
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // The significant digits, as many as decide the nearest double: a
    // halfway point between two doubles has at most 767 of them, so past
    // kKept digits only whether any further one is non-zero matters, and
    // it is kept as one last digit. A text of any length is read in one
    // pass, and no more than this is copied.
    constexpr size_t kKept = 800;
    std::string mantissa;
    bool dropped = false;   // a non-zero digit past the kept ones
    long long scale = 0;    // the value is mantissa x 10^scale
    int digits = 0;
    auto take = [&](char d, bool fraction) {
        ++digits;
        if (mantissa.empty() && d == '0') {
            if (fraction)
                --scale;
            return;
        }
        if (mantissa.size() < kKept) {
            mantissa += d;
            if (fraction)
                --scale;
        } else {
            dropped = dropped || d != '0';
            if (!fraction)
                ++scale;
        }
    };
    while (i < n && isDigit(text[i]))
        take(char(text[i++].unicode()), false);
    if (const int mark = markAt(i)) {
        i += mark;
        while (i < n && isDigit(text[i]))
            take(char(text[i++].unicode()), true);
    }
    if (digits == 0)
        return 0.0;  // no number at the start: reads 0
    if (mantissa.empty())
        return negative ? -0.0 : 0.0;
    if (dropped) {
        mantissa += '1';
        --scale;
    }
    long long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
            expNegative = text[j] == QLatin1Char('-');
            ++j;
        }
        // "1e" or "1e+" without digits: the number ends before the letter.
        while (j < n && isDigit(text[j])) {
            if (exponent < 1000000000LL)
                exponent = exponent * 10 + (text[j].unicode() - '0');
            ++j;
        }
        if (expNegative)
            exponent = -exponent;
    }
    // Far outside the double range either way; the bound keeps the sum
    // small enough to write.
    const long long order = std::clamp(scale + exponent, -4000000000LL, 4000000000LL);
    const std::string s = mantissa + 'e' + std::to_string(order);
    double value = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Out of the double range: overflow gives an infinity, underflow zero.
        const bool overflow = order + static_cast<long long>(mantissa.size()) > 0;
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

QString numberText(double x, const QString& separator)
{
    if (!std::isfinite(x))
        return QString();
    if (x == 0.0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));  // d.dddddddddddddde+XX, correctly rounded
    std::string s(buf);
    const size_t ePos = s.find('e');
    // Skips the point at index 1, leaving 15 digits: 2.5 gives "250000000000000" with exponent 0,
    // trimmed below to "25". A carry in the rounding is already in the exponent, so
    // 9.999999999999999 arrives as 1 with exponent 1.
    std::string digits = s.substr(0, 1) + s.substr(2, ePos - 2);
    const int exp10 = std::stoi(s.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    QString out = x < 0 ? QStringLiteral("-") : QString();
    if (exp10 >= -5 && exp10 < 15) {
        if (exp10 >= 0) {
            std::string intPart = digits.substr(0, std::min(digits.size(), size_t(exp10) + 1));
            // Restores zeros that the trimming took from the integer part: 1200 has digits "12"
            // and exponent 3, and is padded back to "1200".
            while (intPart.size() < size_t(exp10) + 1)
                intPart += '0';
            std::string frac = digits.size() > size_t(exp10) + 1 ? digits.substr(size_t(exp10) + 1) : std::string();
            out += QString::fromLatin1(intPart.c_str());
            if (!frac.empty())
                out += separator + QString::fromLatin1(frac.c_str());
        } else {
            // 0.05 has digit "5" and exponent -2, so one zero goes between the separator and the
            // digit.
            out += QStringLiteral("0") + separator + QString(-exp10 - 1, QLatin1Char('0')) +
                   QString::fromLatin1(digits.c_str());
        }
    } else {
        out += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            out += separator + QString::fromLatin1(digits.c_str() + 1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
        out += QString::fromLatin1(e);
    }
    return out;
}

QString hundredths(const QString& text, const QString& separator)
{
    // Read the decimal value of the text exactly: sign, digits, fraction, exponent.
    const int n = int(text.size());
    int i = 0;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::string mantissa;  // every digit, the point left out
    int fracDigits = 0;
    while (i < n && isDigit(text[i]))
        mantissa += char(text[i++].unicode());
    const bool atSeparator = !separator.isEmpty() && text.mid(i, separator.size()) == separator;
    if (atSeparator || (i < n && text[i] == QLatin1Char('.'))) {
        i += atSeparator ? int(separator.size()) : 1;
        while (i < n && isDigit(text[i])) {
            mantissa += char(text[i++].unicode());
            ++fracDigits;
        }
    }
    if (mantissa.empty())
        return QString();
    long long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            expNegative = text[i] == QLatin1Char('-');
            ++i;
        }
        // Stopping at 100000 bounds the exponent below a million, and with it the number of zeros
        // appended further down.
        while (i < n && isDigit(text[i]) && exponent < 100000)
            exponent = exponent * 10 + (text[i++].unicode() - '0');
        if (expNegative)
            exponent = -exponent;
    }
    // value = mantissa x 10^(exponent - fracDigits); in hundredths: x 10^shift.
    const long long shift = exponent - fracDigits + 2;
    std::string h;  // the value in hundredths, rounded half away from zero
    // "1,5E+15" has mantissa "15", one decimal and exponent 15, so shift is 16 and zeros are
    // appended. "3,465" has shift -1, so one digit is dropped.
    if (shift >= 0) {
        h = mantissa + std::string(size_t(shift), '0');
    } else {
        const size_t drop = size_t(-shift);
        std::string m = mantissa;
        // Pads so that at least one digit remains after the drop: "1E-07" drops 5 digits, so "1"
        // becomes "000001" and h is "0".
        if (m.size() < drop + 1)
            m = std::string(drop + 1 - m.size(), '0') + m;
        h = m.substr(0, m.size() - drop);
        // The first dropped digit alone decides, since halves go away from zero: "3465" leaves
        // "346", and the 5 makes it "347".
        if (m[m.size() - drop] >= '5') {
            // Carries through trailing nines: "9,995" leaves "999", which turns to "000" and gets
            // a leading 1, giving "10,00".
            int k = int(h.size()) - 1;
            while (k >= 0 && h[size_t(k)] == '9')
                h[size_t(k--)] = '0';
            if (k < 0)
                h.insert(h.begin(), '1');
            else
                ++h[size_t(k)];
        }
    }
    size_t nz = h.find_first_not_of('0');
    h = nz == std::string::npos ? std::string("0") : h.substr(nz);
    // Determined after rounding, so that "-0,001" is written "0,00" without a minus.
    const bool zero = h == "0";
    // Three digits guarantee one before the separator: "5" becomes "005" and is written "0,05".
    if (h.size() < 3)
        h = std::string(3 - h.size(), '0') + h;
    QString out = negative && !zero ? QStringLiteral("-") : QString();
    out += QString::fromLatin1(h.substr(0, h.size() - 2).c_str()) + separator +
           QString::fromLatin1(h.substr(h.size() - 2).c_str());
    return out;
}

std::pair<QString, QString> twoDecimalTexts(double x, const QString& separator)
{
    QString first = numberText(x, separator);
    // Rounds the first text, not x. The double nearest 1.005 lies slightly below it, yet its text
    // is "1.005", so the result is 1.01, where rounding the binary value would give 1.00.
    QString second = hundredths(first, separator);
    return {first, second};
}

// QLocale() is the default locale, which is the system's unless the program has called
// QLocale::setDefault.
QString systemDecimalSeparator() { return QLocale().decimalPoint(); }

}  // namespace ox::calc
