#include "platform/db/recordset_internal.h"

#include "platform/db/sqliteapi.h"

#include <algorithm>

namespace db {

// ---- a query read in pages ----

int Recordset::copyFirstRows()
{
    copied_ = 0;
    complete_ = false;
    bool more = false;
    {
        CopyScope scope(*db_);
        Statement query(*db_, querySql_);
        query.bindAll(sourceParams_);
        Statement insert(*db_, insertSql_);
        more = query.step();
        for (; more && copied_ < firstRows; more = query.step()) {
            insert.reset();
            insert.bindRowOf(query);
            insert.step();
            ++copied_;
        }
        query.reset();
        insert.reset();
        scope.commit();
    }
    qint64 total = copied_;
    if (more) total = std::max(total, db_->scalar(countSql_, sourceParams_).toInt());
    else complete_ = true;
    noteDatabaseState();
    return int(total);
}

void Recordset::copyRest() const
{
    if (complete_) return;
    if (databaseChanged()) {
        // The first rows may no longer be the query's first rows: read it whole.
        db_->exec("DELETE FROM " + tableSql_);
        db_->exec(fillSql_, sourceParams_);
    } else {
        // The same statement over the same rows gives them in the same order: the
        // rows already copied are passed over.
        CopyScope scope(*db_);
        Statement query(*db_, querySql_);
        query.bindAll(sourceParams_);
        Statement insert(*db_, insertSql_);
        for (qint64 skip = copied_; query.step();) {
            if (skip > 0) {
                --skip;
                continue;
            }
            insert.reset();
            insert.bindRowOf(query);
            insert.step();
        }
        query.reset();
        insert.reset();
        scope.commit();
    }
    complete_ = true;
    copied_ = db_->scalar("SELECT count(*) FROM " + tableSql_).toInt();
}

void Recordset::noteDatabaseState() const
{
    changesAtCopy_ = sqlite3_total_changes64(db_->handle());
    versionAtCopy_ = db_->scalar("PRAGMA data_version").toInt();
}

bool Recordset::databaseChanged() const
{
    return sqlite3_total_changes64(db_->handle()) != changesAtCopy_ ||
           db_->scalar("PRAGMA data_version").toInt() != versionAtCopy_;
}

}  // namespace db
