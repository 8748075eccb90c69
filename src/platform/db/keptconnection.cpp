/*
 * Keeps one connection and its prepared statements for each file name, mode and thread, so that
 * repeated look-ups reuse both. database() compares the file's device and inode on every use and
 * reopens when the name now leads to another file, first dropping statements of the old
 * connection. scalar and rows prepare through statement(), then bind and read, and the statement
 * is reset however reading ends.
 */
#include "platform/db/keptconnection.h"

#include <QFile>

namespace db {

namespace {

// Resets a statement however its reading ends, so that no lock outlives the look-up.
struct ResetWhenDone {
    Statement& st;
    // Running in the destructor, the reset also happens when bind or step throws.
    ~ResetWhenDone() { st.reset(); }
};

}  // namespace

KeptConnection::KeptConnection(QString fileName, Database::Mode mode) : fileName_(std::move(fileName)), mode_(mode) {}

KeptConnection::~KeptConnection() { close(); }

KeptConnection& KeptConnection::of(const QString& fileName, Database::Mode mode)
{
    // Each thread has its own map; the key includes the mode, so a read-only use and a writable
    // use of one file get separate connections.
    thread_local std::map<std::pair<QString, int>, std::unique_ptr<KeptConnection>> kept;
    auto& c = kept[{fileName, int(mode)}];
    if (!c) c = std::make_unique<KeptConnection>(fileName, mode);
    return *c;
}

void KeptConnection::close()
{
    // Statements are cleared before the connection so that each is finalised while its connection
    // is open.
    statements_.clear();
    db_.reset();
}

Database& KeptConnection::database()
{
    quint64 device = 0, inode = 0;
    const bool found = fileIdentity(fileName_, device, inode);
    if (db_ && found && device == device_ && inode == inode_) return *db_;
    close();
    db_ = std::make_unique<Database>(fileName_, mode_);
    // When the name led to no file and the opening did not throw, the identity of the newly made
    // file is read now.
    if (!found) fileIdentity(fileName_, device, inode);  // made by the opening
    device_ = device;
    inode_ = inode;
    return *db_;
}

Statement& KeptConnection::statement(const QString& sql)
{
    Database& d = database();
    // Statements are keyed by their SQL text and prepared on first use.
    auto& st = statements_[sql];
    if (!st) st = std::make_unique<Statement>(d, sql);
    return *st;
}

Value KeptConnection::scalar(const QString& sql, const Params& params)
{
    Statement& st = statement(sql);
    ResetWhenDone done{st};
    st.bindAll(params);
    return st.step() ? st.column(0) : Value();
}

std::vector<std::vector<Value>> KeptConnection::rows(const QString& sql, const Params& params)
{
    Statement& st = statement(sql);
    ResetWhenDone done{st};
    st.bindAll(params);
    std::vector<std::vector<Value>> out;
    while (st.step()) out.push_back(st.row());
    return out;
}

}  // namespace db
