/*
 * Checks national check digits: isDigits first rejects a text of the wrong length or with a
 * non-digit, then each check takes a weighted sum of the leading digits modulo 11 and compares the
 * result with the last digit.
 */
#include "core/checks/checkdigits.h"

namespace core {

bool isDigits(const QString& text, int n)
{
    if (text.size() != n) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool doctorCodeCheckDigitMatches(const QString& code)
{
    if (!isDigits(code, 7)) return false;
    static const int weights[] = {7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 6; ++i) sum += weights[i] * code[i].digitValue();
    const int r = sum % 11;
    // For "1234567" the sum is 7+12+15+16+15+12 = 77 and r is 0, so 5 is expected; the last digit
    // is 7, so the check fails.
    const int expected = r > 1 ? 11 - r : (r == 1 ? 0 : 5);
    return expected == code[6].digitValue();
}

bool mboCheckDigitMatches(const QString& mbo)
{
    if (!isDigits(mbo, 9)) return false;
    static const int weights[] = {7, 6, 5, 4, 3, 2, 7, 6};
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += weights[i] * mbo[i].digitValue();
    int c = 11 - sum % 11;
    // A remainder of 1 gives c = 10, which no single digit equals, so such a number always fails.
    if (c == 11) c = 0;
    return c == mbo[8].digitValue();
}

}  // namespace core
