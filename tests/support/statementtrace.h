#pragma once
// The statements a connection runs while a step runs, as they were written: for
// tests that check how the database answers what a window asks (its query plans).
#include "platform/db/database.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace testsupport {

// Runs a step with `seen(statement, its text)` called for every statement the
// connection starts (the text of a trigger's statement begins with "--").
template <typename Seen>
void traceStatements(db::Database& db, const std::function<void()>& step, Seen seen)
{
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* s, void* stmt, void* text) {
            (*static_cast<Seen*>(s))(static_cast<sqlite3_stmt*>(stmt), static_cast<const char*>(text));
            return 0;
        },
        &seen);
    step();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
}

inline QStringList statementsRunBy(db::Database& db, const std::function<void()>& step)
{
    QStringList run;
    traceStatements(db, step, [&](sqlite3_stmt* stmt, const char*) { run.append(QString::fromUtf8(sqlite3_sql(stmt))); });
    return run;
}

// A statement that a step ran, with the values it was bound to written in, and the
// plan that the database chose for it (the detail column of EXPLAIN QUERY PLAN, one
// line a step).
struct PlannedStatement {
    QString sql;
    QStringList plan;
    bool walksAnOr() const { return plan.join(u'\n').contains(QLatin1String("MULTI-INDEX OR")); }
};

// Every distinct statement that a step ran on the connection (statements that
// triggers run are left out: they are planned with their trigger) and its plan.
inline std::vector<PlannedStatement> plansOf(db::Database& db, const std::function<void()>& step)
{
    QStringList order;
    QSet<QString> seen;
    traceStatements(db, step, [&](sqlite3_stmt* stmt, const char* text) {
        if (QByteArray(text).startsWith("--"))
            return;
        char* expanded = sqlite3_expanded_sql(stmt);
        const QString sql = QString::fromUtf8(expanded);
        sqlite3_free(expanded);
        if (!seen.contains(sql)) {
            seen.insert(sql);
            order.append(sql);
        }
    });
    std::vector<PlannedStatement> planned;
    for (const QString& sql : order) {
        PlannedStatement p{sql, {}};
        try {
            for (const auto& r : db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
                p.plan << r.back().toString();
        } catch (const std::exception&) {
            p.plan << QStringLiteral("(no plan: the statement's tables are gone)");
        }
        planned.push_back(p);
    }
    return planned;
}

}  // namespace testsupport
