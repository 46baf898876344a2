// Fuzz target for number reading and two-decimal output.
//
// Input: one flag byte, then the text of a box.
//   bit 0     decimal separator, for reading and output: 0 ",", 1 "."
//   bits 1-2  how the text bytes are decoded: 0 and 3 Latin-1, 1 UTF-8, 2 UTF-16
//   bit 3     the first 8 text bytes are also taken as a raw double for the
//             output checks (NaN, infinities, subnormals, any bit pattern)
//   bit 4     1,000 zeros go in after the text's first digit 1 to 9: more
//             digits than reading keeps, so the digits after them decide
//             the rounding from afar
// So a corpus file "0 3" is the text " 3" on a comma system.
//
// Checked on every input: no crash and no undefined behaviour; readNumber
// agrees with a plain reference reading under the separator in use; numberText keeps 15 significant
// digits in the agreed shape; the second caption is "#0.00" with the
// separator in use (rounded half away from zero, checked against integer
// arithmetic), or empty where the value is not finite.
#include "calculators/numbers.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace ox::calc;

namespace {

[[noreturn]] void fail(const char* what, const QString& input, const QString& expected, const QString& actual)
{
    std::fprintf(stderr, "\n*** %s\n  input:    \"%s\"\n  expected: \"%s\"\n  actual:   \"%s\"\n", what,
                 input.toUtf8().constData(), expected.toUtf8().constData(), actual.toUtf8().constData());
    std::abort();
}

QString show(double x)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return QString::fromLatin1(buf);
}

bool digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The reading as a user would explain it: blanks, a sign, digits with at most
// one decimal mark ("." or the separator), an exponent only when digits follow
// its letter; the accepted prefix, with "." for the mark, goes to strtod, and
// a text without a digit before the exponent reads 0.
double referenceRead(const QString& t, const QString& sep)
{
    const int n = int(t.size());
    int i = 0;
    while (i < n && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t')))
        ++i;
    std::string s;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        s += char(t[i++].unicode());
    int digits = 0;
    while (i < n && digit(t[i])) {
        s += char(t[i++].unicode());
        ++digits;
    }
    const bool commaMark = sep == QLatin1String(",");
    if (i < n && (t[i] == QLatin1Char('.') || (commaMark && t[i] == QLatin1Char(',')))) {
        s += '.';
        ++i;
        while (i < n && digit(t[i])) {
            s += char(t[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        int j = i + 1;
        std::string e = "e";
        if (j < n && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            e += char(t[j++].unicode());
        if (j < n && digit(t[j])) {
            while (j < n && digit(t[j]))
                e += char(t[j++].unicode());
            s += e;
        }
    }
    return std::strtod(s.c_str(), nullptr);
}

void checkReading(const QString& text, const QString& sep)
{
    const double got = readNumber(text, sep);
    const double want = referenceRead(text, sep);
    if (!(got == want) && !(std::isnan(got) && std::isnan(want)))
        fail("readNumber differs from the reference reading", text, show(want), show(got));
}

// The value of a number text as a decimal: sign, significant digits, and
// the power of ten of the last digit. False when the text has another shape.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    long exponent = 0;
};

bool parseNumberText(const QString& t, const QString& sep, Decimal& d)
{
    static const QRegularExpression fixedComma(QStringLiteral("^-?(0|[1-9][0-9]*)(,[0-9]*[1-9])?$"));
    static const QRegularExpression fixedPoint(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    static const QRegularExpression expComma(QStringLiteral("^-?[1-9](,[0-9]*[1-9])?E[+-][0-9]{2,3}$"));
    static const QRegularExpression expPoint(QStringLiteral("^-?[1-9](\\.[0-9]*[1-9])?E[+-][0-9]{2,3}$"));
    const bool comma = sep == QLatin1String(",");
    if (!(comma ? fixedComma : fixedPoint).match(t).hasMatch() && !(comma ? expComma : expPoint).match(t).hasMatch())
        return false;
    int i = 0;
    if (t.startsWith(QLatin1Char('-'))) {
        d.negative = true;
        i = 1;
    }
    std::string all;
    long fracDigits = 0;
    bool inFrac = false;
    for (; i < t.size() && t[i] != QLatin1Char('E'); ++i) {
        if (digit(t[i])) {
            all += char(t[i].unicode());
            if (inFrac)
                ++fracDigits;
        } else {
            inFrac = true;  // the separator
        }
    }
    long e = 0;
    if (i < t.size())
        e = t.mid(i + 1).toLong();
    const size_t nz = all.find_first_not_of('0');
    d.digits = nz == std::string::npos ? std::string() : all.substr(nz);
    d.exponent = e - fracDigits;
    return true;
}

// "#0.00" of a decimal, with the hundredths found by integer division.
QString referenceHundredths(const Decimal& d, const QString& sep)
{
    std::string h;  // magnitude in hundredths, as digits
    if (d.digits.empty()) {
        h = "0";
    } else if (d.exponent + 2 >= 0) {
        h = d.digits + std::string(size_t(d.exponent + 2), '0');
    } else {
        const long drop = -(d.exponent + 2);
        const std::uint64_t m = std::strtoull(d.digits.c_str(), nullptr, 10);  // at most 15 digits
        if (drop > 18) {
            h = "0";
        } else {
            std::uint64_t p = 1;
            for (long k = 0; k < drop; ++k)
                p *= 10;
            h = std::to_string((m + p / 2) / p);  // half away from zero, on the magnitude
        }
    }
    if (h.size() < 3)
        h = std::string(3 - h.size(), '0') + h;
    const bool zero = h.find_first_not_of('0') == std::string::npos;
    QString out = d.negative && !zero ? QStringLiteral("-") : QString();
    return out + QString::fromLatin1(h.substr(0, h.size() - 2).c_str()) + sep +
           QString::fromLatin1(h.substr(h.size() - 2).c_str());
}

bool twoDecimalShape(const QString& t, const QString& sep)
{
    static const QRegularExpression comma(QStringLiteral("^-?[0-9]+,[0-9]{2}$"));
    static const QRegularExpression point(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
    return (sep == QLatin1String(",") ? comma : point).match(t).hasMatch();
}

void checkOutput(double x, const QString& sep, const QString& input)
{
    const auto [first, second] = twoDecimalTexts(x, sep);
    if (first != numberText(x, sep))
        fail("twoDecimalTexts: first caption is not numberText", input, numberText(x, sep), first);
    if (second != hundredths(first, sep))
        fail("twoDecimalTexts: second caption is not hundredths of the first", input, hundredths(first, sep), second);
    if (!std::isfinite(x)) {
        if (!first.isEmpty() || !second.isEmpty())
            fail("a value that is not finite must give empty captions", input + " -> " + show(x), QString(),
                 first + " | " + second);
        return;
    }

    // The first caption: 15 significant digits, correctly rounded, in the
    // fixed form from 1E-05 up to 1E+15 and the exponent form outside.
    Decimal d;
    if (!parseNumberText(first, sep, d))
        fail("numberText has the wrong shape", input + " -> " + show(x), QStringLiteral("d[.ddd][E+dd]"), first);
    if (d.digits.size() > 15)
        fail("numberText has more than 15 significant digits", input + " -> " + show(x), QString(), first);
    if (x == 0.0) {
        if (first != QLatin1String("0"))
            fail("zero must read \"0\"", input, QStringLiteral("0"), first);
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", x);
        QString back = first;
        back.replace(sep, QStringLiteral("."));
        const double want = std::strtod(buf, nullptr);
        const double got = std::strtod(back.toLatin1().constData(), nullptr);
        if (got != want)
            fail("numberText is not x at 15 significant digits", input + " -> " + show(x),
                 QString::fromLatin1(buf), first);
        if ((x < 0) != first.startsWith(QLatin1Char('-')))
            fail("numberText sign", input + " -> " + show(x), QString(), first);
        const int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
        const bool fixed = exp10 >= -5 && exp10 < 15;
        if (fixed == first.contains(QLatin1Char('E')))
            fail("numberText: fixed form from 1E-05 up to 1E+15 only", input + " -> " + show(x),
                 fixed ? QStringLiteral("fixed") : QStringLiteral("exponent"), first);
    }

    // The second caption.
    if (!twoDecimalShape(second, sep))
        fail("second caption is not #0.00", input + " -> " + first, QStringLiteral("#0.00"), second);
    const QString want = referenceHundredths(d, sep);
    if (second != want)
        fail("second caption is not the number text rounded to hundredths", input + " -> " + first, want, second);
}

QString decode(const std::uint8_t* p, size_t n, int how)
{
    switch (how) {
    case 1:
        return QString::fromUtf8(reinterpret_cast<const char*>(p), qsizetype(n));
    case 2: {
        QString s;
        for (size_t i = 0; i + 1 < n; i += 2)
            s += QChar(char16_t(p[i] | (p[i + 1] << 8)));
        return s;
    }
    default:
        return QString::fromLatin1(reinterpret_cast<const char*>(p), qsizetype(n));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const QString sep = (flags & 1) ? QStringLiteral(".") : QStringLiteral(",");
    QString text = decode(data + 1, size - 1, (flags >> 1) & 3);
    if (flags & 16) {
        static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
        if (const qsizetype at = text.indexOf(nonZeroDigit); at >= 0)
            text.insert(at + 1, QString(1000, QLatin1Char('0')));
    }

    checkReading(text, sep);
    checkOutput(readNumber(text, sep), sep, text);
    if ((flags & 8) && size >= 9) {
        double raw;
        std::memcpy(&raw, data + 1, sizeof raw);
        checkOutput(raw, sep, QStringLiteral("<raw double %1>").arg(show(raw)));
    }

    // hundredths of any text, not only of a number text: empty or #0.00.
    const QString h = hundredths(text, sep);
    if (!h.isEmpty() && !twoDecimalShape(h, sep))
        fail("hundredths of a text is neither empty nor #0.00", text, QStringLiteral("#0.00"), h);
    return 0;
}
