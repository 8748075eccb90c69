#pragma once
// The statements a connection runs while a step runs, as they were written: for
// tests that check how the database answers what a window asks (its query plans).
#include "platform/db/database.h"

#include <QStringList>
#include <functional>
#include <sqlite3.h>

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

}  // namespace testsupport
