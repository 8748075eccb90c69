#pragma once
// Word-wrapped printing of a long text inside a column: an anamnesis, a note, the
// value of a layout row.
#include <QString>
#include <optional>

namespace print {

class Printer;

// Prints a right-trimmed text with the current printer position at X = 0 of a
// scale whose origin is the column's left edge, in a column `width` mm wide.
// Lines break after a blank (or, in a text without blanks, after the first ".",
// else ",", else "!"); a piece that does not fit starts a new line; a last word
// without a break character is cut at the column's edge. Stops when the print
// position has left the page; or, given continueAt, a line that would pass the
// page's bottom edge begins a new page continueAt mm below its top edge.
void wrapText(Printer& p, const QString& text, double width, std::optional<double> continueAt = std::nullopt);

// Prints `text` word-wrapped in a column `width` mm wide whose left edge lies
// x - leftOffset mm right of the printable area's left edge, at the current
// vertical position, in the current font name and style at `fontSize` points.
// Afterwards the scale's left and top values are 0. Given continueAt, a text longer
// than the page goes on on a new page (see wrapText).
void printWrappedText(double leftOffset, double x, double width, const QString& text, double fontSize,
                      std::optional<double> continueAt = std::nullopt);

// The text without its trailing blanks.
QString trimRight(const QString& text);

}  // namespace print
