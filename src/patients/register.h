#pragma once
// The patient register outside its window: marking a patient deleted or back, and
// the searches the register windows run. Rows of the register are never removed;
// a deleted patient only carries the mark Izbrisan. Every typed text reaches the
// database as a bound value.
#include "platform/db/database.h"

#include <QString>

namespace patients {

// Sets or clears the soft-delete mark of one patient. False when no row has the id.
bool setPatientDeleted(db::Database& d, qint64 id, bool deleted);

// A condition on Popis rows with its bound values, for a WHERE clause or a find.
struct Criterion {
    QString sql;
    db::Params params;
};

// A typed text as a pattern of the old LIKE that matches it literally, followed by
// "*": the wildcards * ? # % and [ that the user may type stand for themselves.
QString likePrefix(const QString& typed);

// The chooser's search on the patients not deleted: a text that starts with a digit
// is the beginning of the birth date as the user writes it ("15.03.1975"), any
// other text the beginning of the surname (letter case does not matter).
Criterion namePrefixCriterion(const QString& typed);

// A patient by one of the register's numbers: "MB", "BrojOsigOsobe", "JMBG" or
// "OIB" equal to the value (deleted patients too). Any other column name is
// refused with std::invalid_argument.
Criterion identifierCriterion(const QString& column, const QString& value);

// The patient's row by its id.
Criterion idCriterion(qint64 id);

// The ids of the rows that meet a criterion, ordered by surname, name and birth
// date.
std::vector<qint64> findPatients(db::Database& d, const Criterion& c);

}  // namespace patients
