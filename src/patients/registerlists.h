#pragma once
// The register as lists: the selections of the list window, each a condition and an
// order on Popis with the title that the window's caption shows, and the written
// reports of a list. Every value that the user typed reaches the database bound.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace patients {

struct ListSelection {
    QString title;    // the caption before " = " and the count
    QString where;    // condition on Popis, with "?" markers
    db::Params params;
    QString order;    // ORDER BY list
    // The statement the list runs: every column of Popis in table order.
    QString source() const;
};

// The fixed selections, rows 1 to 13: 1 all patients, 2 to 6 the undisputed ones in
// five orders, 7 disputed, 8 private, 9 registered with another dentist, 10
// deregistered, 11 deceased, 12 by place of residence, 13 the deleted ones.
constexpr int allPatientsRow = 1;
constexpr int deletedPatientsRow = 13;
ListSelection fixedSelection(int row);

// The undisputed patients born between two dates, both ends included; the titles
// quote the answers as typed.
ListSelection birthRangeSelection(const QDate& from, const QDate& to, const QString& fromTyped,
                                  const QString& toTyped);
// Patients whose "other status" is exactly the text (letter case aside).
ListSelection statusSelection(const QString& status);
// Patients born in a year; the title quotes the answer as typed.
ListSelection birthYearSelection(int year, const QString& typed);

// A typed birth date ("15.03.1975", "15.3.75", "150375"): a two-digit year that
// would put the day after today belongs to the previous century. Invalid when the
// text is no date, or a full date lies after today.
QDate birthDateAnswer(const QString& typed, const QDate& today);
// A typed year of birth: a whole number; two digits take their century as the
// birth dates do (75 is 1975, 01 is 2001 until that lies after today). Nothing
// when the answer is not a whole number.
std::optional<int> birthYearAnswer(const QString& typed, const QDate& today);

// The printed list: the caption, an empty line, then one line per patient of the
// selection in its order: the running number and a point, and from the seventh
// column surname, name, birth date, MBO and insured-person number.
QStringList listReport(db::Database& pelko, const ListSelection& s, const QString& caption);

// The undisputed patients (not deleted) whose last visit, the one with the highest
// visit number, was before a day, or who never came: a heading of two lines quoting
// the answer as typed and today, an empty line, then a numbered line per patient.
QStringList notSeenReport(db::Database& pelko, const QDate& since, const QString& sinceTyped,
                          const QDate& today);

}  // namespace patients
