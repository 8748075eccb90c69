/*
 * Builds INSERT statements from column positions and column names. It reads the table's column
 * list once per call, so positions map to the current names. Each value is bound as a parameter;
 * only the quoted column names are spliced into the SQL.
 */
#include "core/companion/positional.h"

#include <QStringList>
#include <algorithm>

namespace core {

namespace {

db::Error noColumnAt(const QString& table, int position)
{
    return db::Error(1, QStringLiteral("Tablica %1 nema stupac na mjestu %2.").arg(table).arg(position));
}

}  // namespace

QString columnAt(db::Database& d, const QString& table, int position)
{
    const auto cols = d.columns(table);
    // Positions are 0-based and must be below the column count; a negative position throws as
    // well.
    if (position < 0 || position >= int(cols.size()))
        throw noColumnAt(table, position);
    return cols[size_t(position)].name;
}

void insertByPosition(db::Database& d, const QString& table, const PositionalValues& values,
                      const NamedValues& named)
{
    const auto cols = d.columns(table);
    QStringList names, marks;
    db::Params params;
    // Example: values {{0, 42}, {1, "X"}} on a table whose first columns are ID and TipPoruke give
    // INSERT INTO PorukeZaSlanje ("ID", "TipPoruke") VALUES (?, ?), with 42 and "X" bound in the
    // order given.
    for (const auto& [position, value] : values) {
        if (position < 0 || position >= int(cols.size()))
            throw noColumnAt(table, position);
        names << db::quoteName(cols[size_t(position)].name);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    for (const auto& entry : named) {
        const QString& name = entry.first;
        const db::Value& value = entry.second;
        // Names are matched without regard to case but written as the caller spelled them. A
        // missing name throws before any SQL runs.
        const bool known = std::any_of(cols.begin(), cols.end(), [&name](const db::ColumnInfo& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            throw db::Error(1, QStringLiteral("Tablica %1 nema stupac %2.").arg(table, name));
        names << db::quoteName(name);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    // With neither positions nor names, the row gets only its column defaults.
    if (names.isEmpty()) {
        d.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(db::quoteName(table)));
        return;
    }
    d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(db::quoteName(table), names.join(", "), marks.join(", ")),
           params);
}

}  // namespace core
