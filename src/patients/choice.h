#pragma once
// What the patient chooser takes from a register row for the visit: the list line
// that shows the patient, the exemption code or supplementary card number that the
// visit gets, and the warnings about the register data.
#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace patients {

// A field of the chosen register row by its name.
using RowField = std::function<db::Value(const QString& column)>;

// Surname, name, birth date ("dd.MM.yyyy", empty when there is none) and the id
// with six digits at least, separated by blanks.
QString chooserLine(const QString& surname, const QString& name, const QString& birth, qint64 id);

// The birth date of a register row as the chooser shows and searches it, in SQL.
inline QString shownBirthDateSql() { return QStringLiteral("strftime('%d.%m.%Y', DatRodj)"); }

// Patients below this age in days are exempt from co-payment with the code "70".
constexpr qint64 youthExemptionDays = 6575;

struct VisitInsurance {
    QString exemption;      // Text8(0)
    QString supplementary;  // Text8(1)
};
// The first rule that applies: a patient born before today and younger than the
// limit gets "70"; otherwise a registered exemption (flag and code) gives its code;
// otherwise a supplementary insurance valid today or later gives its card number.
VisitInsurance visitInsurance(const RowField& row, const QDate& today);

// The messages about missing register data, in their order.
QStringList missingDataMessages(const RowField& row);

// 1 when the patient carries the alarm flag, 2 more when the identity is not
// confirmed (false, not Null); the message of a code, empty for 0.
int warningCode(const RowField& row);
QString warningMessage(int code);

}  // namespace patients
