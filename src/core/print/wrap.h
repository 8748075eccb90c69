#pragma once
// Word-wrapped printing of a long text inside a column: an anamnesis, a note, the
// value of a layout row.
#include <QString>

namespace print {

class Printer;

// Prints a right-trimmed text with the current printer position at X = 0 of a
// scale whose origin is the column's left edge, in a column `width` mm wide.
// Lines break after a blank (or, in a text without blanks, after the first ".",
// else ",", else "!"); a piece that does not fit starts a new line; a last word
// without a break character is cut at the column's edge. Stops when the print
// position has left the page.
void wrapText(Printer& p, const QString& text, double width);

// Prints `text` word-wrapped in a column `width` mm wide whose left edge lies
// x - leftOffset mm right of the printable area's left edge, at the current
// vertical position, in the current font name and style at `fontSize` points.
// Afterwards the scale's left and top values are 0.
void printWrappedText(double leftOffset, double x, double width, const QString& text, double fontSize);

// The text without its trailing blanks.
QString trimRight(const QString& text);

}  // namespace print
