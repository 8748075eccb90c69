/*
 * Reads a register's highest number and hands out or changes numbers inside immediate
 * transactions. The read and the write that depends on it therefore cannot be split by another
 * writer. The SQL is built from the NumberSequence's table and column names, and the year is bound
 * as a parameter.
 */
#include "core/numbering/numbering.h"

#include "platform/clock.h"

#include <cmath>

namespace core {

namespace {

QString yearCondition(const NumberSequence& s)
{
    // With the default columns this adds " WHERE God = ?", and yearParams binds the year to it.
    return s.year.isEmpty() ? QString() : QStringLiteral(" WHERE %1 = ?").arg(s.year);
}

db::Params yearParams(const NumberSequence& s, int year)
{
    return s.year.isEmpty() ? db::Params{} : db::Params{year};
}

}  // namespace

qint64 highestNumber(db::Database& d, const NumberSequence& s, int year)
{
    const QString ranking = s.ranking.isEmpty() ? s.number : s.ranking;
    const db::Value highest =
        d.scalar(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 DESC LIMIT 1")
                     .arg(s.number, db::quoteName(s.table), yearCondition(s), ranking),
                 yearParams(s, year));
    // A number read as 12.7 counts as 12; no row gives 0.
    return highest.isNull() ? 0 : qint64(std::trunc(highest.toDouble()));
}

NumberedRow addNumberedRow(db::Database& d, const NumberSequence& s, int year,
                           const std::function<qint64(qint64 number)>& insert)
{
    // The transaction starts before the highest number is read, so no other writer can add a row
    // between the read and the insert.
    db::Transaction tx(d, db::Transaction::Kind::Immediate);
    NumberedRow made;
    made.number = highestNumber(d, s, year) + 1;
    // For example, last 32767 with highest 32767 gives 32768. The result keeps id 0, and the
    // transaction is not committed.
    if (made.number > s.last) return made;
    made.id = insert(made.number);
    tx.commit();
    return made;
}

Renumbering renumberRow(db::Database& d, const NumberSequence& s, const db::Value& id, qint64 number, int year,
                        const std::function<void()>& alongside)
{
    const QString table = db::quoteName(s.table);
    db::Transaction tx(d, db::Transaction::Kind::Immediate);
    // The row itself is counted too, so giving a row back its own number and year returns Taken.
    if (d.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?").arg(table, s.year, s.number),
                 {year, number})
            .toInt() > 0)
        return Renumbering::Taken;
    if (d.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(table), {id}).toInt() == 0)
        return Renumbering::NoSuchRow;
    d.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE ID = ?").arg(table, s.number, s.year),
           {number, year, id});
    // If alongside throws, commit is never reached.
    if (alongside) alongside();
    tx.commit();
    return Renumbering::Done;
}

QString numberTakenText(qint64 number, int year)
{
    return QStringLiteral("Postupak se odbija jer već postoji račun broj %1 iz %2. godine!").arg(number).arg(year);
}

bool businessYearAccepted(int year, int lowest)
{
    return year >= lowest && year <= pclock::today().year() + 1;
}

}  // namespace core
