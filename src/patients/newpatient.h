#pragma once
// A patient registered from the new-patient window: the typed birth date, the
// look-up of the same patient already in the register, and the new register row.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace patients {

struct TypedBirthDate {
    QString text;  // as the box then shows it: "dd.mm.gg" or "dd.mm.gggg"
    QDate date;    // invalid when the text is refused
};
// Six or eight digits get their points ("120375" is "12.03.75", "12031975" is
// "12.03.1975"); the text must then be "dd.mm.gg" or "dd.mm.gggg" and name a real
// day, read by fmt::birthDate (a four-digit year after today is refused).
TypedBirthDate readTypedBirthDate(const QString& typed, const QDate& today);

struct RegisteredPatient {
    qint64 id = 0;
    QString surname, name;
    db::Value birth;
    bool deleted = false;
};
// The register row with this surname, name and birth date, the deleted rows too.
std::optional<RegisteredPatient> findSamePatient(db::Database& d, const QString& surname, const QString& name,
                                                 const QDate& birth);

// Adds the register row of a new patient (surname, name, birth date and the day of
// registration); returns its id.
qint64 addNewPatient(db::Database& d, const QString& surname, const QString& name, const QDate& birth,
                     const QDate& today);

}  // namespace patients
