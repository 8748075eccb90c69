/*
 * Builds the register's search conditions with their bound values, which findPatients runs, and
 * sets or clears the soft-delete mark.
 */
#include "patients/register.h"

#include "platform/text/oldtext.h"

#include <stdexcept>

namespace patients {

bool setPatientDeleted(db::Database& d, qint64 id, bool deleted)
{
    d.exec(QStringLiteral("UPDATE Popis SET Izbrisan = ? WHERE ID = ?"), {db::Value(deleted), db::Value(id)});
    return d.changes() > 0;
}

QString likePrefix(const QString& typed) { return oldtext::likeLiteral(typed) + u'*'; }

Criterion namePrefixCriterion(const QString& typed)
{
    // A first character that is a digit searches the birth date as dd.mm.yyyy text; an empty text
    // searches by surname.
    const bool byDate = !typed.isEmpty() && typed.at(0).isDigit();
    if (byDate)
        return {QStringLiteral("Izbrisan = 0 AND strftime('%d.%m.%Y', DatRodj) LIKE ?"), {likePrefix(typed)}};
    return {QStringLiteral("Izbrisan = 0 AND Prezime LIKE ?"), {likePrefix(typed)}};
}

Criterion identifierCriterion(const QString& column, const QString& value)
{
    static const QStringList columns{"MB", "BrojOsigOsobe", "JMBG", "OIB"};
    // The column name is pasted into the SQL, so only these four names may pass; the value itself
    // is bound.
    if (!columns.contains(column)) throw std::invalid_argument("not a register number");
    return {column + QStringLiteral(" = ?"), {value}};
}

Criterion idCriterion(qint64 id) { return {QStringLiteral("ID = ?"), {db::Value(id)}}; }

std::vector<qint64> findPatients(db::Database& d, const Criterion& c)
{
    std::vector<qint64> ids;
    for (const auto& row : d.rows("SELECT ID FROM Popis WHERE " + c.sql + " ORDER BY Prezime, Ime, DatRodj", c.params))
        ids.push_back(row.at(0).toInt());
    return ids;
}

}  // namespace patients
