#pragma once
// The Code 128 barcode that some documents carry under one of their values.
#include <QString>

namespace print {

// Encodes a text as a Code 128 symbol in code sets B and C: start code, data,
// check symbol and stop code, one character per symbol in the barcode face's
// character codes (32 to 126 for the symbol values 0 to 94, 200 to 211 for 95 to
// 106). Runs of digits go into code set C: four at the start or at the very end
// of the text, six elsewhere. Empty when the text is empty or holds a character
// other than the codes 32 to 126 and 203.
QString encodeCode128(const QString& text);

// Draws the barcode of `value` on the current page: the bars from (left + 5,
// top), two rules across, the lower middle blanked white with the value as plain
// text in it. Positions in the scale's millimetres. Leaves the font "Arial CE" at
// 11 points, a transparent fill and the window-text fore colour.
void printBarcode(const QString& value, double top, double left);

}  // namespace print
