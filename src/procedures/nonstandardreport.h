#pragma once
// The period report of the non-standard procedures register: one table row per
// register row with its procedures, the amount charged and the totals, drawn line
// by line on a landscape A4 page.
#include "platform/db/value.h"

#include <QDate>
#include <vector>

namespace print {
class Printer;
}

namespace db {
class Database;
}

namespace procedures {

// The register rows whose date lies in the period (both ends included), ordered by
// date and, within a day, by entry; every field in table order.
std::vector<std::vector<db::Value>> nonStandardRows(db::Database& pelko, const QDate& from, const QDate& to);

// Draws the report of these rows on the printer, from the page set-up to the
// totals line; the caller ends the document.
void drawNonStandardReport(print::Printer& p, const std::vector<std::vector<db::Value>>& rows, const QDate& from,
                           const QDate& to);

}  // namespace procedures
