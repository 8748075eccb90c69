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

inline QStringList statementsRunBy(db::Database& db, const std::function<void()>& step)
{
    QStringList run;
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* list, void* stmt, void*) {
            static_cast<QStringList*>(list)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
            return 0;
        },
        &run);
    step();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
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
    struct Run {
        QStringList order;
        QSet<QString> seen;
    } run;
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* r, void* stmt, void* text) {
            if (QByteArray(static_cast<const char*>(text)).startsWith("--"))
                return 0;
            char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
            auto* into = static_cast<Run*>(r);
            const QString sql = QString::fromUtf8(expanded);
            sqlite3_free(expanded);
            if (!into->seen.contains(sql)) {
                into->seen.insert(sql);
                into->order.append(sql);
            }
            return 0;
        },
        &run);
    step();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    std::vector<PlannedStatement> planned;
    for (const QString& sql : run.order) {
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
