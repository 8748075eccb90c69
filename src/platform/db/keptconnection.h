#pragma once
// A connection kept open between look-ups that run often: a list polled every few
// seconds, a check made at every sending. Opening a file reads its whole schema
// (the companion's database declares over a hundred tables), which costs far more
// than the look-up itself; a kept connection reads it once and prepares each of its
// statements once.
//
// Before each use the file is looked at again: when the name now leads to another
// file (a copy restored over it, another program folder made current), the
// connection is opened anew on that file. Every statement is reset as soon as its
// rows are read, so a kept connection never holds a lock between look-ups and the
// companion writes as freely as before.
#include "platform/db/database.h"

#include <map>
#include <memory>

namespace db {

class KeptConnection {
public:
    explicit KeptConnection(QString fileName, Database::Mode mode = Database::Mode::Existing);
    ~KeptConnection();
    KeptConnection(const KeptConnection&) = delete;
    KeptConnection& operator=(const KeptConnection&) = delete;

    // The connection of this thread to the file, kept until the thread ends.
    static KeptConnection& of(const QString& fileName, Database::Mode mode = Database::Mode::Existing);

    // The open connection, opened again when the name leads to another file. A
    // missing file is the same error as at an ordinary opening.
    Database& database();
    // The first column of the first row, Null when there is no row.
    Value scalar(const QString& sql, const Params& params = {});
    // All rows of a query.
    std::vector<std::vector<Value>> rows(const QString& sql, const Params& params = {});
    // Closes the connection; the next use opens it again.
    void close();

private:
    Statement& statement(const QString& sql);

    QString fileName_;
    Database::Mode mode_;
    std::unique_ptr<Database> db_;
    std::map<QString, std::unique_ptr<Statement>> statements_;
    quint64 device_ = 0, inode_ = 0;
};

}  // namespace db
