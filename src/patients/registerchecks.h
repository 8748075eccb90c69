#pragma once
// Checks of the register that change nothing: the patients who share an identity
// number with another row, and the insurer's counts of the practice's insured
// patients from the file that the insurer's portal delivers each month.
#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace patients {

// The lines of the duplicate report: up to three sections (the same MBO, the same
// insured-person number, the same OIB), each a heading and one line per row, the
// rows numbered on across the sections. A section after another is set off by an
// empty line, and so is the first one shown when an earlier one had no rows. Rows
// without the number (Null or empty) are never duplicates; deleted rows take part.
// No lines when no number is shared.
QStringList duplicateReport(db::Database& pelko);

// One line of that report: number, id, the blanks that make the two 9 characters
// wide together, surname, name and birth date, then the section's label and value.
QString duplicateLine(int n, qint64 id, const QString& surname, const QString& name, const db::Value& birth,
                      const QString& labelAndValue);

// The counts file of a month: "dob", month, "20", the year's last two digits, ".unl".
QString countsFileName(const QDate& month);
// The newest counts file of the last year: probed for today minus 28, 56, ... 364
// days; the first name that exists (as `exists` says) is taken.
std::optional<QString> newestCountsFile(const QDate& today, const std::function<bool(const QString&)>& exists);
// The fields of a counts line: the texts each followed by ":" (text after the last
// colon is not a field).
QStringList countsFields(const QString& line);
// The message of the counts: the file's time, the doctor, the day the counts refer
// to and the counts; fields the line lacks are empty.
QString countsText(const QString& firstLine, const QDateTime& written);

}  // namespace patients
