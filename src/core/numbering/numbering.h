#pragma once
// The numbers of the practice's numbered documents (invoices, offers, certificates):
// each register counts its own numbers, per business year or over the whole table,
// and this is the only place where they are handed out and changed. A number is
// drawn in the same immediate transaction that adds its row, so two workstations
// never draw the same one; a renumbering checks and changes in one transaction too.
#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <limits>

namespace core {

// The highest number of a register whose number column holds two bytes.
inline constexpr int lastShortNumber = 32767;

// Where a register keeps its numbers.
struct NumberSequence {
    QString table;                            // e.g. "ProtSkupRacuni"
    QString number = QStringLiteral("Broj");  // the column (or expression) read as the number
    // The column of the business year; empty: one sequence over the whole table.
    QString year = QStringLiteral("God");
    // The expression whose highest value stands on the row holding the highest
    // number; empty: the number itself.
    QString ranking = {};
    // The highest number the register can hold; beyond it nothing is handed out.
    qint64 last = std::numeric_limits<int>::max();
};

// The highest number of the year (the year is ignored by a sequence without one):
// the number read from the first row by the ranking, highest first; 0 when the year
// has no numbered row. A number stored as text is read by its leading digits.
qint64 highestNumber(db::Database& d, const NumberSequence& s, int year);

struct NumberedRow {
    qint64 id = 0;      // the new row's key; 0 when the sequence was full
    qint64 number = 0;  // the number drawn (beyond `last` when full)
};

// Draws the year's next number (the highest plus 1, or 1) and runs `insert` with it,
// in one immediate transaction; `insert` adds the row (and whatever goes with it) and
// returns its key. When the next number would pass `last`, nothing is added.
NumberedRow addNumberedRow(db::Database& d, const NumberSequence& s, int year,
                           const std::function<qint64(qint64 number)>& insert);

enum class Renumbering { Done, Taken, NoSuchRow };

// Gives the row with that ID (of a sequence with a year) the number and year unless
// a row of that year (the row itself included) already has that number; `alongside`
// runs after the change in the same immediate transaction, for what else the
// register keeps in step with the number. A taken number is checked first; a row no
// longer there changes nothing.
Renumbering renumberRow(db::Database& d, const NumberSequence& s, const db::Value& id, qint64 number, int year,
                        const std::function<void()>& alongside = {});

// The refusal of a taken number, as every register says it.
QString numberTakenText(qint64 number, int year);

// The business years a document may be given: from the register's first year up to
// next year.
inline constexpr int firstBusinessYear = 2008;
bool businessYearAccepted(int year, int lowest = firstBusinessYear);

}  // namespace core
