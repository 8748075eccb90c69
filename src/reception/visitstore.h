#pragma once
// The visit register as plain functions on a connection to Pelko.mdb: the stock of
// empty rows, the free row of a new visit, the atomic claim of a row for a patient,
// the blanking of a deleted visit and the surname finder.
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <optional>
#include <utility>
#include <vector>

namespace reception {

// Empty rows are appended in blocks of this size, ahead of need.
constexpr int visitRowBlock = 3000;

// The SQL condition of a free visit row: no surname.
inline QString freeVisitCriterion() { return QStringLiteral("(Prezime IS NULL OR Prezime = '')"); }

// Appends count rows that hold nothing but their new Br, inside the caller's
// transaction.
void appendEmptyVisitRows(db::Database& d, int count);
// Appends one block of empty rows in one immediate transaction. Returns the Br of
// the first new row.
qint64 allocateVisitRows(db::Database& d, int count = visitRowBlock);

// The free row with the lowest Br, if any.
std::optional<qint64> firstFreeVisit(db::Database& d);
std::optional<qint64> firstFreeVisit(db::StatementCache& statements);
bool isFreeVisit(db::Database& d, qint64 br);

using FieldValues = std::vector<std::pair<QString, db::Value>>;

// Writes the fields into row br only while that row is still free, in one statement,
// so that two workstations can never both take the same row. The fields must give a
// surname. Returns false when another workstation took the row first (nothing is
// written then).
bool claimVisitRow(db::Database& d, qint64 br, const FieldValues& fields);
// Writes the fields into row br.
void writeVisitFields(db::Database& d, qint64 br, const FieldValues& fields);

// Deletion of a visit: every column of the row except Br goes back to the value of a
// new row (Null, and false for the yes/no columns), counters and the private flag
// included. A closed visit is not touched. Returns false when nothing was blanked.
bool blankVisitRow(db::Database& d, qint64 br);

// The surname finder: the visit with the highest Br whose surname begins with the
// typed text (the old Like pattern text + "*"), optionally only below Br `below`.
// The typed text is a bound value.
std::optional<qint64> findVisitBySurname(db::Database& d, const QString& typed,
                                         std::optional<qint64> below = std::nullopt);
// The same with its statements prepared once (the finder runs at every keystroke).
std::optional<qint64> findVisitBySurname(db::StatementCache& statements, const QString& typed,
                                         std::optional<qint64> below = std::nullopt);

}  // namespace reception
