#pragma once
// How a field's value shows in a text box or a grid cell, and how typed text goes
// back into the field: decimal comma, dates as dd.MM.yyyy, Null as empty text.
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <optional>

namespace ui {

// The column type is unknown for the fields of a read-only query.
using FieldType = std::optional<db::ColType>;

QString displayText(const db::Value& v, FieldType type);
// The value to store for typed text; nullopt when the text is no value of the
// column's type (a mistyped date or number). Emptied boxes store Null, except in
// text columns, which keep the empty text.
std::optional<db::Value> valueFromText(const QString& text, FieldType type);
// A value set by a control or by code, made fit for the column: texts are read
// as valueFromText reads them; other values pass.
std::optional<db::Value> columnValue(const db::Value& v, FieldType type);
// The message for a value that does not fit its column.
QString badValueMessage(const QString& text, FieldType type);

}  // namespace ui
