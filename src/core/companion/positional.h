#pragma once
// Rows written by column position: the companion and the readers address many
// columns of kovradb.mdb by position, so the writers do too.
#include "platform/db/database.h"

#include <utility>
#include <vector>

namespace core {

using PositionalValues = std::vector<std::pair<int, db::Value>>;
using NamedValues = std::vector<std::pair<QString, db::Value>>;

// Adds one row to the table, setting the columns at the given positions (0-based)
// and the named columns to bound values; the other columns keep their defaults.
// Throws db::Error when the table lacks a position or a name.
void insertByPosition(db::Database& d, const QString& table, const PositionalValues& values,
                      const NamedValues& named = {});

// The name of the column at a position (throws db::Error when there is none).
QString columnAt(db::Database& d, const QString& table, int position);

}  // namespace core
