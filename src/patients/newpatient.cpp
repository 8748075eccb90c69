/*
 * Turns a typed birth date into its dotted text and its day, looks for a register row with the
 * same surname, name and birth day, and inserts a new register row whose id it returns. The
 * look-up and the insert run plain SQL on the given database with bound parameters.
 */
#include "patients/newpatient.h"

#include "platform/format.h"

#include <QRegularExpression>

namespace patients {

TypedBirthDate readTypedBirthDate(const QString& typed, const QDate& today)
{
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    static const QRegularExpression dotted(QStringLiteral("^\\d{2}\\.\\d{2}\\.(\\d{2}|\\d{4})$"));
    TypedBirthDate out{typed, {}};
    // Seven digits match neither year alternative, so the text stays as typed and the dotted shape
    // check below refuses it, leaving the date invalid.
    if (const QRegularExpressionMatch m = digits.match(typed); m.hasMatch())
        out.text = m.captured(1) + u'.' + m.captured(2) + u'.' + m.captured(3);
    const QRegularExpressionMatch shape = dotted.match(out.text);
    // Only text of the dotted shape is read as a day; any other text keeps the default, invalid
    // date.
    if (shape.hasMatch()) out.date = fmt::birthDate(out.text, today);
    return out;
}

std::optional<RegisteredPatient> findSamePatient(db::Database& d, const QString& surname, const QString& name,
                                                 const QDate& birth)
{
    // The birth date is compared as a day, whatever time a row may carry with it.
    const auto rows = d.rows(QStringLiteral("SELECT ID, Prezime, Ime, DatRodj, Izbrisan FROM Popis "
                                            "WHERE Prezime = ? AND Ime = ? AND substr(DatRodj, 1, 10) = ? "
                                            "ORDER BY ID LIMIT 1"),
                             {surname, name, fmt::isoDate(birth)});
    if (rows.empty()) return std::nullopt;
    const auto& r = rows.front();
    // A Null deleted flag reads as not deleted.
    return RegisteredPatient{r.at(0).toInt(), r.at(1).toString(), r.at(2).toString(), r.at(3),
                             !r.at(4).isNull() && r.at(4).toBool()};
}

qint64 addNewPatient(db::Database& d, const QString& surname, const QString& name, const QDate& birth,
                     const QDate& today)
{
    d.exec(QStringLiteral("INSERT INTO Popis (Prezime, Ime, DatRodj, DatumUpisa) VALUES (?, ?, ?, ?)"),
           {surname, name, db::Value(birth), db::Value(today)});
    // The id is the database's last inserted row, read straight after the insert.
    return d.lastInsertRowId();
}

}  // namespace patients
