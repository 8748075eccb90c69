/*
 * Turns a text into Code 128 characters for a barcode face and draws them on the current printer
 * with the plain text set into the bars. encodeCode128 chooses code set B or C position by
 * position, then appends the modulo-103 check symbol and the stop code. printBarcode prints that
 * string and whites out part of the bars so the value can be printed there.
 */
#include "core/print/barcode.h"

#include "platform/print/fonts.h"
#include "platform/print/printerhub.h"

namespace print {

namespace {

constexpr int startB = 209;
constexpr int startC = 210;
constexpr int switchToC = 204;
constexpr int switchToB = 205;
constexpr int stop = 211;

// The inverse of codeOf: codes below 127 give values 0 to 94, and higher codes lose 105, so startB
// (209) is value 104.
int symbolValueOf(int code)
{
    return code < 127 ? code - 32 : code - 105;
}

int codeOf(int symbolValue)
{
    return symbolValue < 95 ? symbolValue + 32 : symbolValue + 105;
}

bool allDigits(const QString& text, qsizetype from, qsizetype count)
{
    if (from + count > text.size())
        return false;
    for (qsizetype i = from; i < from + count; ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

QString encodeCode128(const QString& text)
{
    if (text.isEmpty())
        return {};
    for (QChar c : text) {
        const int code = c.unicode();
        if (!((code >= 32 && code <= 126) || code == 203))
            return {};
    }

    QString out;
    const qsizetype n = text.size();
    bool setC = false;
    qsizetype p = 0;  // 0-based position
    while (p < n) {
        if (!setC) {
            // Set C takes digits in pairs. In "AB123456", position 2 has six digits, so set C
            // starts there and "12", "34" and "56" become three symbols.
            const qsizetype need = (p == 0 || p + 4 == n) ? 4 : 6;
            if (allDigits(text, p, need)) {
                out += QChar(p == 0 ? startC : switchToC);
                setC = true;
            } else if (p == 0) {
                out += QChar(startB);
            }
        }
        if (setC) {
            if (allDigits(text, p, 2)) {
                out += QChar(codeOf(text.mid(p, 2).toInt()));
                p += 2;
            } else {
                // An odd digit left over, or a non-digit, goes back to set B for the next
                // character.
                out += QChar(switchToB);
                setC = false;
            }
        }
        if (!setC) {
            out += text.at(p);
            ++p;
        }
    }

    // For "A": start B is 104 and 'A' is 33, so the sum is 104 + 1x33 = 137. 137 mod 103 = 34, and
    // codeOf(34) gives 'B' as the check.
    int sum = symbolValueOf(out.at(0).unicode());
    for (qsizetype k = 1; k < out.size(); ++k)
        sum = (sum + int(k) * symbolValueOf(out.at(k).unicode())) % 103;
    out += QChar(codeOf(sum));
    out += QChar(stop);
    return out;
}

void printBarcode(const QString& value, double top, double left)
{
    Printer& p = currentPrinter();
    const double x = left;
    const double y = top;

    p.setFontName(barcodeFaceName);
    p.setFontSize(40);
    p.setFontBold(false);
    p.setFontItalic(false);
    p.line(x, y + 1, x + 45, y + 1);
    p.setCurrentX(x + 5);
    p.setCurrentY(y);
    p.print(encodeCode128(value));

    p.setFillStyle(FillStyle::Solid);
    p.setFillColour(Qt::white);
    p.setForeColour(Qt::white);
    // With fore and fill colour white, these two rectangles cover the middle of the bars where the
    // value is printed.
    p.rectangle(x + 8, y + 7.8, x + 37, y + 13.9);
    p.rectangle(x + 10.2, y + 4.6, x + 34, y + 7.9);

    p.setFontName(QStringLiteral("Arial CE"));
    p.setFontSize(11);
    p.setForeColour(windowTextColour());
    p.setCurrentX(x + 21.8 - p.textWidth(value) / 2);
    p.setCurrentY(y + 4.1);
    p.print(value);
    p.line(x, y + 8, x + 45, y + 8);

    p.setFontName(QStringLiteral("Arial CE"));
    p.setFillStyle(FillStyle::Transparent);
}

}  // namespace print
