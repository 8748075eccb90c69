/*
 * Rewrites a typed ICD-10 diagnosis code, once while typing and again on leaving the box; each
 * function returns a new text.
 */
#include "reception/diagnosis.h"

namespace reception {

namespace {
// Only the ASCII digits 0-9 count, not other Unicode digits.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}  // namespace

QString diagnosisWhileTyping(const QString& text)
{
    if (text.size() == 3 && isDigit(text[1]) && isDigit(text[2])) return text.toUpper();
    return text;
}

QString diagnosisOnLeaving(const QString& text)
{
    QString out = text;
    if (out.size() >= 2 && (out[1] == QLatin1Char('o') || out[1] == QLatin1Char('O')))
        out = out.left(1) + QLatin1Char('0') + out.mid(2, 5);
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

}  // namespace reception
