#pragma once
// The glyphs of the barcode face "Code 128", drawn as bars. A text in this face
// holds one character per Code 128 symbol: the character codes 32 to 126 are the
// symbol values 0 to 94, the codes 200 to 211 the values 95 to 106. Each symbol
// is drawn from its published pattern (ISO/IEC 15417): six alternating bar and
// space widths of 11 modules in all; the stop symbol has seven elements, 13
// modules. One symbol is a quarter of the font's em wide, as the face was.
#include <QString>
#include <vector>

namespace print::code128 {

// The symbol value of a character of the barcode face; -1 for a character that
// has no glyph.
int symbolValue(QChar c);
// The character of the barcode face that draws a symbol value (0 to 106).
QChar symbolChar(int value);

// The pattern of a symbol value: the widths of its bars and spaces in modules,
// bar first, as digits ("212222"); empty for a value outside 0 to 106.
const char* pattern(int value);

// The width of one module in millimetres at a font size in points.
double moduleMm(double fontSizePoints);
// The width of a text of the barcode face in modules (characters without a glyph
// take no room).
int textModules(const QString& text);

struct Bar {
    int start;  // modules from the text's left edge
    int width;  // modules
};
// The bars of a text, left to right.
std::vector<Bar> bars(const QString& text);

// The height of the bars as a share of the em, from the text's top edge.
inline constexpr double barHeightEm = 0.985;

}  // namespace print::code128
