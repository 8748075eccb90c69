#include "reception/visitstore.h"

#include "platform/text/oldtext.h"

#include <QStringList>

namespace reception {

namespace {
// Column names come from the program, never from the user; they are still quoted.
QString setList(const FieldValues& fields, db::Params& params)
{
    QStringList sets;
    for (const auto& [name, value] : fields) {
        sets << db::quoteName(name) + " = ?";
        params.push_back(value);
    }
    return sets.join(", ");
}

}  // namespace

void appendEmptyVisitRows(db::Database& d, int count)
{
    db::Statement st(d, "INSERT INTO Pelko DEFAULT VALUES");
    for (int i = 0; i < count; ++i) {
        st.reset();
        st.step();
    }
}

qint64 allocateVisitRows(db::Database& d, int count)
{
    db::Transaction tx(d);
    appendEmptyVisitRows(d, count);
    const qint64 last = d.lastInsertRowId();
    tx.commit();
    return last - count + 1;
}

std::optional<qint64> firstFreeVisit(db::StatementCache& statements)
{
    // Two narrow look-ups through the surname index instead of one scan of the rows.
    auto lowest = [&statements](const QString& sql) {
        db::Statement& st = statements.get(sql);
        const db::Value v = st.step() ? st.column(0) : db::Value();
        st.reset();
        return v;
    };
    const db::Value a = lowest(QStringLiteral("SELECT min(Br) FROM Pelko WHERE Prezime IS NULL"));
    const db::Value b = lowest(QStringLiteral("SELECT min(Br) FROM Pelko WHERE Prezime = ''"));
    if (a.isNull() && b.isNull()) return std::nullopt;
    if (a.isNull()) return b.toInt();
    if (b.isNull()) return a.toInt();
    return std::min(a.toInt(), b.toInt());
}

std::optional<qint64> firstFreeVisit(db::Database& d)
{
    db::StatementCache statements(d);
    return firstFreeVisit(statements);
}

bool isFreeVisit(db::Database& d, qint64 br)
{
    return !d.scalar("SELECT 1 FROM Pelko WHERE Br = ? AND " + freeVisitCriterion(), {br}).isNull();
}

bool claimVisitRow(db::Database& d, qint64 br, const FieldValues& fields)
{
    if (fields.empty()) return false;
    db::Params params;
    const QString sets = setList(fields, params);
    params.push_back(br);
    d.exec("UPDATE Pelko SET " + sets + " WHERE Br = ? AND " + freeVisitCriterion(), params);
    return d.changes() == 1;
}

void writeVisitFields(db::Database& d, qint64 br, const FieldValues& fields)
{
    if (fields.empty()) return;
    db::Params params;
    const QString sets = setList(fields, params);
    params.push_back(br);
    d.exec("UPDATE Pelko SET " + sets + " WHERE Br = ?", params);
}

bool blankVisitRow(db::Database& d, qint64 br)
{
    // The row's own columns as the table has them now (an upgrade may have added
    // some), each back to its default.
    QStringList sets;
    for (const db::ColumnInfo& c : d.columns("Pelko")) {
        if (c.name.compare("Br", Qt::CaseInsensitive) == 0) continue;
        sets << db::quoteName(c.name) + " = " + (c.defaultSql.isEmpty() ? QStringLiteral("NULL") : c.defaultSql);
    }
    d.exec("UPDATE Pelko SET " + sets.join(", ") +
               " WHERE Br = ? AND (CezihKrajPregleda IS NULL OR CezihKrajPregleda = 0)",
           {br});
    return d.changes() == 1;
}

std::optional<qint64> findVisitBySurname(db::Database& d, const QString& typed, std::optional<qint64> below)
{
    db::StatementCache statements(d);
    return findVisitBySurname(statements, typed, below);
}

namespace {
std::optional<qint64> newestVisit(db::StatementCache& statements, const QString& sql, const db::Params& params)
{
    db::Statement& st = statements.get(sql);
    st.bindAll(params);
    const db::Value v = st.step() ? st.column(0) : db::Value();
    st.reset();
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}
}  // namespace

std::optional<qint64> findVisitBySurname(db::StatementCache& statements, const QString& typed,
                                         std::optional<qint64> below)
{
    if (typed.isEmpty()) return std::nullopt;
    const QString pattern = typed + '*';
    // The typed text up to its first wildcard: every matching surname begins with it.
    qsizetype cut = 0;
    while (cut < typed.size() && !oldtext::isLikeWildcard(typed[cut])) ++cut;
    const QString prefix = typed.left(cut);
    // In the surname order of the index the surnames that begin with the prefix
    // follow one another from the prefix up to the prefix followed by the highest
    // character (a pattern that begins with a wildcard: every surname). The
    // database steps from one surname to the next within that range, tries the
    // pattern on each once and asks each match for its newest visit (the greatest
    // Br, the last entry of the surname in the index), so that the cost follows
    // the number of surnames, not the number of visits.
    const char32_t highest = 0x10FFFF;
    db::Params params{prefix};
    QString inRange = QStringLiteral("s.p IS NOT NULL");
    if (!prefix.isEmpty()) {
        params.push_back(prefix + QString::fromUcs4(&highest, 1));
        inRange = QStringLiteral("s.p < ?2 COLLATE HR");
    }
    QString sql =
        "WITH RECURSIVE s(p) AS ("
        " SELECT (SELECT Prezime FROM Pelko WHERE Prezime >= ?1 ORDER BY Prezime LIMIT 1)"
        " UNION ALL"
        " SELECT (SELECT Prezime FROM Pelko WHERE Prezime > s.p ORDER BY Prezime LIMIT 1) FROM s"
        " WHERE " + inRange + ")"
        " SELECT max((SELECT max(Br) FROM Pelko WHERE Prezime = s.p";
    if (below) {
        params.push_back(*below);
        sql += QString(" AND Br < ?%1").arg(params.size());
    }
    sql += ")) FROM s WHERE " + inRange;
    if (cut < typed.size()) {
        params.push_back(pattern);
        sql += QString(" AND s.p LIKE ?%1").arg(params.size());
    }
    return newestVisit(statements, sql, params);
}

}  // namespace reception
