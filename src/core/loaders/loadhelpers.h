#pragma once
// Small pieces that the loaders share: the first row of a one-row table, the old
// language's text of a value, and the reading of the small settings files of the
// program folder.
#include "platform/db/database.h"

#include <QString>

namespace db {
class Recordset;
}

namespace core::loaders {

// A Null value becomes the empty text; any other value stays as it is.
db::Value nullToEmpty(const db::Value& v);

// Throws db::Error with a Croatian message when the table has no row.
void requireRow(const db::Recordset& rs, const QString& table);

// A value as the old language joins it into a text: Null gives "", numbers with
// a decimal comma ("12,5"), whole numbers without decimals.
QString joinText(const db::Value& v);

// The first line of a Windows-1250 file of the program folder, without its line
// end; empty when the file cannot be read.
QString firstLineOf(const QString& fileName);

// The first item of a line as the old "Input #" statement reads it: blanks
// skipped, a quoted text up to its closing quote, otherwise the text up to the
// first comma, trimmed.
QString firstItem(const QString& line);

}  // namespace core::loaders
