#pragma once
#include "platform/db/value.h"

#include <optional>

namespace core {

// A whole number held as a number or as a numeric text (blanks around, a decimal
// point or a decimal comma: "12", " 12,0 "). Nothing for Null, other text, a
// fraction, or a value beyond 15 digits.
std::optional<qint64> wholeNumber(const db::Value& v);

}  // namespace core
