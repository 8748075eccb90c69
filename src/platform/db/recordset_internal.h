#pragma once
// What the pieces of the recordset share: the columns of a read-only query, the
// one write that copies rows into a private table, and the keys that stand for
// the places before the first row and after the last.
#include "platform/db/recordset.h"

#include <limits>

namespace db {

// The names, declared types and affinities of a query's columns.
struct QueryColumns {
    std::vector<QString> names, types;
    std::vector<char> affinities;
    QHash<QString, int> index;
    std::vector<ColumnInfo> infos;  // as the private table's definition reads back
};

// The rows copied one by one go in as one write of the private table (each
// statement on its own would be a transaction of its own). A savepoint, so that it
// also works inside the caller's transaction.
class CopyScope {
public:
    explicit CopyScope(Database& db) : db_(db) { db_.exec("SAVEPOINT pelko_copy"); }
    ~CopyScope()
    {
        if (done_) return;
        try {
            db_.exec("ROLLBACK TO pelko_copy");
            db_.exec("RELEASE pelko_copy");
        } catch (...) {
        }
    }
    void commit()
    {
        db_.exec("RELEASE pelko_copy");
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

QueryColumns describe(const Statement& query);

// The statement of a text from a cache of prepared statements, reset and ready to
// bind; a cache grown past 64 texts (finds' criteria vary) starts afresh.
Statement& cachedStatement(QHash<QString, std::shared_ptr<Statement>>& cache, Database& db, const QString& sql);

constexpr qint64 kBeforeAll = std::numeric_limits<qint64>::min();
constexpr qint64 kAfterAll = std::numeric_limits<qint64>::max();

}  // namespace db
