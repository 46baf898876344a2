// Number reading and two-decimal output of the calculators.
// Pure functions: no window, no locale read here but where a function says so.
#pragma once

#include <QString>

#include <utility>

namespace ox::calc {

// Number reading: leading blanks, an optional sign, digits with at most one
// decimal mark, an optional exponent (e or E, optional sign, digits). "." is
// always a decimal mark; where the given separator (the system's, as for
// two-decimal output) is not ".", it is one too, so "2,5" reads 2.5 with a
// "," separator and 2 with a "." one. Reading stops at the first character
// that does not fit ("12 m" reads 12, "1,2,3" and "1.2,5" read 1.2 with a
// "," separator); a text that does not begin with a number reads 0. A number
// too large for a double reads as an infinity (which the output then writes
// as an empty caption).
double readNumber(const QString& text, const QString& separator);

// Step 1 of two-decimal output: x with at most 15 significant digits (the
// nearest such value), no trailing zeros, no grouping, the given decimal
// separator, a leading "-" when negative; the exponent form ("1,5E+15",
// "1E-07") outside 1E-05 <= |x| < 1E+15. Zero is "0". A value that is not
// finite gives the empty text.
QString numberText(double x, const QString& separator);

// Step 2: the decimal value written in a number text (as numberText writes
// it, with the given separator) rounded to the nearest hundredth with halves
// away from zero, written "#0.00": "-" when negative, at least one integer
// digit, no grouping, the separator, exactly two decimals. "3,465" gives
// "3,47". A text that holds no number (the empty text of a value that is not
// finite) gives the empty text.
QString hundredths(const QString& numberText, const QString& separator);

// The two captions that two-decimal output writes, in order.
std::pair<QString, QString> twoDecimalTexts(double x, const QString& separator);

// The system's decimal separator: QLocale().decimalPoint().
QString systemDecimalSeparator();

}  // namespace ox::calc
