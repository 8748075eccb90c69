#pragma once
// Check digits of the national numbers that the program sends: a doctor's code
// (seven digits) and an insured person's MBO (nine digits). Both are weighted sums
// modulo 11.
#include <QString>

namespace core {

// A doctor's code: weights 7, 6, 5, 4, 3, 2 on digits 1 to 6, r = sum mod 11; the
// seventh digit is 11 - r for r > 1, 0 for r = 1 and 5 for r = 0. False for a text
// that is not seven digits.
bool doctorCodeCheckDigitMatches(const QString& code);

// An MBO: weights 7, 6, 5, 4, 3, 2, 7, 6 on digits 1 to 8, c = 11 - (sum mod 11), 0
// when c is 11; c must equal the ninth digit, so a c of 10 never matches. False for
// a text that is not nine digits.
bool mboCheckDigitMatches(const QString& mbo);

// Whether the text is exactly n ASCII digits.
bool isDigits(const QString& text, int n);

}  // namespace core
