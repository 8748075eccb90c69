/*
 * Wraps SQLite connections, statements and transactions for the program's database files. A
 * Database first tries to take a pooled idle connection for the same device, inode, access mode,
 * process and real path, and only otherwise opens one. On release the connection goes back to the
 * pool when readyToIdle finds it as fresh as a new one, and is closed when it does not. Statements
 * pass their SQL through rewriteForOldEngine before preparing. Every engine failure becomes a
 * db::Error carrying the message and the caller's statement text.
 */
#include "platform/db/database.h"

#include "platform/db/functions.h"
#include "platform/db/sqlrewrite.h"
#include "platform/db/utf8text.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace db {

namespace {
[[noreturn]] void fail(sqlite3* db, int rc, const QString& sql = {})
{
    // The connection's own message is the more specific one; without a connection only the generic
    // text for the code is left.
    QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw Error(rc, msg, sql);
}

// Connections whose owners are done with them, each on the file it had open. An
// idle connection holds its file open, so no other file can get its inode while
// it waits: a name that leads to the same device and inode leads to the same file,
// and a file replaced under its name (a restored copy, a compacted file renamed
// over the old one) is never read through the old file's connection. An idle
// connection holds no lock and no statement.
class IdleConnections {
public:
    // Null once the program's statics are going: a connection let go after that closes.
    static IdleConnections* instance()
    {
        static IdleConnections idle;
        // The pool is a function-local static destroyed with the others; after that, the gone flag
        // makes a later release close its connection instead of using a destroyed pool.
        return gone ? nullptr : &idle;
    }
    ~IdleConnections()
    {
        gone = true;
        // Entries inherited from a parent through fork are left alone; only this process's
        // connections are closed.
        for (const Idle& c : idle_)
            if (c.process == ::getpid()) sqlite3_close_v2(c.db);
    }
    sqlite3* take(const QString& fileName, quint64 device, quint64 inode, bool readOnly)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        QByteArray path;
        // Searching from the back hands out the most recently released connection first.
        for (auto it = idle_.end(); it != idle_.begin();) {
            --it;
            // A child process never uses a connection of its parent's.
            if (it->device != device || it->inode != inode || it->readOnly != readOnly || it->process != ::getpid())
                continue;
            // The engine writes only through the name the file was opened by (its
            // journal lies beside it): the same file under another name, a hard link,
            // opens a connection of its own.
            if (path.isNull()) path = realPath(QFile::encodeName(fileName));
            // The real path is resolved at most once per take, and only after an entry already
            // matches device, inode, access mode and process.
            if (path != it->path) continue;
            sqlite3* db = it->db;
            idle_.erase(it);
            return db;
        }
        return nullptr;
    }
    void put(sqlite3* db, quint64 device, quint64 inode, bool readOnly)
    {
        const QByteArray path = realPath(sqlite3_db_filename(db, "main"));
        // A name that resolves to no real path, such as a deleted file, is closed instead of
        // pooled, because it could never be matched again.
        if (path.isEmpty()) {
            sqlite3_close_v2(db);
            return;
        }
        sqlite3* closing = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.push_back({db, device, inode, readOnly, path, ::getpid()});
            // With 16 idle, the 17th put drops the oldest entry. That entry is closed after the
            // lock is released, so other threads do not wait on the close.
            if (idle_.size() > kMost) {
                closing = idle_.front().db;
                idle_.pop_front();
            }
        }
        if (closing) sqlite3_close_v2(closing);
    }

private:
    // Enough for every data control of the largest window and the look-ups around it.
    static constexpr size_t kMost = 16;
    static QByteArray realPath(const char* name)
    {
        // With a null buffer, realpath allocates the result, which is freed here; a failure gives
        // an empty path.
        char* real = name ? ::realpath(name, nullptr) : nullptr;
        const QByteArray out(real ? real : "");
        std::free(real);
        return out;
    }
    struct Idle {
        sqlite3* db;
        quint64 device, inode;
        bool readOnly;
        QByteArray path;
        pid_t process;
    };
    static inline std::atomic<bool> gone{false};
    std::mutex mutex_;
    std::deque<Idle> idle_;
};

// The page cache size a connection starts with.
int defaultCacheSize()
{
    // The size is read once from a fresh in-memory connection, so readyToIdle can put back a size
    // an owner changed. The literal is used only when that connection cannot be opened or queried.
    static const int size = [] {
        sqlite3* db = nullptr;
        int pages = -2000;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                pages = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return pages;
    }();
    return size;
}

// Whether a connection is as a fresh one would be, apart from what it has read:
// no transaction, no statement, no attached file, no temporary table, the page
// cache's usual size, and nothing hooked to it by its last owner.
bool readyToIdle(sqlite3* db)
{
    // Nothing here waits for another workstation's lock.
    sqlite3_busy_handler(db, nullptr, nullptr);
    // An open transaction, a statement still prepared, or any database at schema index 2 or beyond
    // (an attached file) keeps the connection out of the pool.
    if (!sqlite3_get_autocommit(db) || sqlite3_next_stmt(db, nullptr) || sqlite3_db_name(db, 2)) return false;
    sqlite3_stmt* st = nullptr;
    bool ready = false;
    int cacheSize = 0;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT count(*) FROM temp.sqlite_schema), (SELECT cache_size FROM pragma_cache_size())",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        // A single temporary table is enough to close the connection instead of pooling it.
        ready = sqlite3_column_int(st, 0) == 0;
        cacheSize = sqlite3_column_int(st, 1);
    }
    sqlite3_finalize(st);
    if (!ready) return false;
    // A changed cache size is set back to the default; if that fails, the connection is closed.
    if (cacheSize != defaultCacheSize() &&
        sqlite3_exec(db, QByteArray("PRAGMA cache_size = " + QByteArray::number(defaultCacheSize())).constData(), nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    sqlite3_commit_hook(db, nullptr, nullptr);
    sqlite3_rollback_hook(db, nullptr, nullptr);
    sqlite3_update_hook(db, nullptr, nullptr);
    // The pages read stay with the file, not with the idle connection.
    sqlite3_db_release_memory(db);
    return true;
}

}  // namespace

bool fileIdentity(const QString& fileName, quint64& device, quint64& inode)
{
    struct stat s {};
    // stat follows symbolic links, so a link and its target give the same device and inode.
    if (::stat(QFile::encodeName(fileName).constData(), &s) != 0) return false;
    device = quint64(s.st_dev);
    inode = quint64(s.st_ino);
    return true;
}

Database::Database(const QString& fileName, Mode mode) : fileName_(fileName), readOnly_(mode == Mode::ReadOnly)
{
    quint64 device = 0, inode = 0;
    // Only a file that stat can see can match an idle connection; any other name is opened afresh.
    if (fileIdentity(fileName, device, inode)) {
        IdleConnections* idle = IdleConnections::instance();
        db_ = idle ? idle->take(fileName, device, inode, readOnly_) : nullptr;
        if (db_) {
            device_ = device;
            inode_ = inode;
            // readyToIdle removed the busy handler, so a reused connection gets the default wait
            // back.
            setBusyTimeout(defaultBusyTimeoutMs);
            return;
        }
    }
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case Mode::Existing: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    }
    openFile(fileName, flags);
    // The identity is read after opening because Create may just have made the file. A zero
    // identity keeps the connection out of the pool on release.
    if (!fileIdentity(fileName, device_, inode_)) device_ = inode_ = 0;
}

Database Database::memory()
{
    Database d;
    d.fileName_ = ":memory:";
    d.openFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return d;
}

void Database::openFile(const QString& path, int flags)
{
    QByteArray p = path.toUtf8();
    // This is decided before the open, which itself creates the file; an in-memory database never
    // gets a file mode.
    const bool made = (flags & SQLITE_OPEN_CREATE) && path != QLatin1String(":memory:") && !QFileInfo::exists(path);
    int rc = sqlite3_open_v2(p.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        // The engine can hand back a handle even when opening fails, so it is closed before
        // throwing.
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(rc, msg + ": " + path);
    }
    // A new database is the practice's: its owner and the workstations' group only.
    // The engine gives its journals the database's own mode.
    if (made && QFileInfo::exists(path)) paths::setPracticeFileMode(path);
    // Result codes stay primary ones, so callers compare against plain codes such as SQLITE_BUSY.
    sqlite3_extended_result_codes(db_, 0);
    setBusyTimeout(defaultBusyTimeoutMs);
    // The functions stay registered on the connection, so a connection reused from the pool
    // already has them.
    installOldEngineFunctions(db_);
}

Database::~Database() { release(); }

void Database::release()
{
    // Cached counts and kept objects belong to this owner, so they go before the connection can
    // pass to another Database.
    kept_.reset();
    counts_.reset();
    if (!db_) return;
    // A zero inode means an in-memory database or a file whose identity could not be read; such a
    // connection is always closed.
    IdleConnections* idle = inode_ != 0 ? IdleConnections::instance() : nullptr;
    if (idle && readyToIdle(db_))
        idle->put(db_, device_, inode_, readOnly_);
    else
        sqlite3_close_v2(db_);
    db_ = nullptr;
    device_ = inode_ = 0;
}

Database::Database(Database&& o) noexcept
    : fileName_(std::move(o.fileName_)), device_(o.device_), inode_(o.inode_), readOnly_(o.readOnly_),
      counts_(std::move(o.counts_))
{
    // kept objects are not carried over: the new owner starts without them, and the source's are
    // dropped.
    o.kept_.reset();
    db_ = o.db_;
    o.db_ = nullptr;
    o.device_ = o.inode_ = 0;
}

Database& Database::operator=(Database&& o) noexcept
{
    if (this != &o) {
        // This object's own connection is pooled or closed first, before it takes over the
        // other's.
        release();
        o.kept_.reset();
        db_ = o.db_;
        fileName_ = std::move(o.fileName_);
        device_ = o.device_;
        inode_ = o.inode_;
        readOnly_ = o.readOnly_;
        counts_ = std::move(o.counts_);
        o.db_ = nullptr;
        o.device_ = o.inode_ = 0;
    }
    return *this;
}

void Database::exec(const QString& sql, const Params& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    // Every row is stepped through and discarded, so a statement that returns rows still runs to
    // its end.
    while (st.step()) {}
}

void Database::execScript(const QString& sql)
{
    char* err = nullptr;
    // The text goes to the engine as it stands, without rewriteForOldEngine and without
    // parameters, and it may hold several statements.
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        throw Error(rc, msg, sql);
    }
}

namespace {
// The statement and its values as one text, each value with its kind.
QString countKey(const QString& sql, const Params& params)
{
    QString key = sql;
    for (const Value& v : params) {
        // The separator and a kind letter keep the integer 1 and the text "1" apart, for example
        // sql + "\x1fi1" against sql + "\x1ft1".
        key += QChar(u'\x1f');
        key += v.isNull() ? u'n' : v.isInt() ? u'i' : v.isReal() ? u'r' : u't';
        key += v.toString();
    }
    return key;
}
}  // namespace

std::optional<qint64> Database::keptCount(const QString& sql, const Params& params)
{
    // Counts are neither returned nor kept inside a transaction.
    if (!counts_ || !sqlite3_get_autocommit(db_)) return std::nullopt;
    const auto it = counts_->constFind(countKey(sql, params));
    if (it == counts_->cend()) return std::nullopt;
    // total_changes64 moves with every write on this connection, and data_version moves when
    // another connection commits to the file. Either change voids the kept count.
    if (it->changes != sqlite3_total_changes64(db_) || it->version != scalar("PRAGMA data_version").toInt())
        return std::nullopt;
    return it->count;
}

void Database::keepCount(const QString& sql, const Params& params, qint64 count)
{
    if (!sqlite3_get_autocommit(db_)) return;
    if (!counts_) counts_ = std::make_unique<QHash<QString, KeptCount>>();
    // Once the table has more than 32 entries it is cleared whole, so it never holds more than 33.
    if (counts_->size() > 32) counts_->clear();
    counts_->insert(countKey(sql, params),
                    KeptCount{count, sqlite3_total_changes64(db_), scalar("PRAGMA data_version").toInt()});
}

std::shared_ptr<void>& Database::kept(const char* kind)
{
    if (!kept_) kept_ = std::make_unique<QHash<QByteArray, std::shared_ptr<void>>>();
    // The first request for a kind inserts an empty pointer, which the caller fills through the
    // returned reference. The slot lasts until release or a move.
    return (*kept_)[QByteArray(kind)];
}

Value Database::scalar(const QString& sql, const Params& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    // With no row the result is a Null value, the same as a Null first column.
    return st.step() ? st.column(0) : Value();
}

std::vector<std::vector<Value>> Database::rows(const QString& sql, const Params& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    std::vector<std::vector<Value>> out;
    while (st.step()) out.push_back(st.row());
    return out;
}

Statement Database::prepare(const QString& sql) { return Statement(*this, sql); }

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }

QStringList Database::tables() const
{
    QStringList out;
    Statement st(const_cast<Database&>(*this),
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite[_]*' ORDER BY rowid");
    while (st.step()) out << st.column(0).toString();
    return out;
}

bool Database::hasTable(const QString& table) const
{
    // The table name is compared without regard to case.
    Statement st(const_cast<Database&>(*this), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    st.bind(1, table);
    return st.step();
}

std::vector<ColumnInfo> Database::columns(const QString& table) const
{
    std::vector<ColumnInfo> out;
    Statement st(const_cast<Database&>(*this), "SELECT name, type, dflt_value, pk FROM pragma_table_info(?)");
    st.bind(1, table);
    while (st.step()) {
        ColumnInfo c = columnInfoFromDeclared(st.column(0).toString(), st.column(1).toString(), st.column(2).toString());
        if (st.column(3).toInt() == 1 && c.type == ColType::Long) {
            // An integer primary key declared with AUTOINCREMENT is an autonumber.
            Statement seq(const_cast<Database&>(*this), "SELECT sql FROM sqlite_master WHERE type='table' AND name = ?");
            seq.bind(1, table);
            if (seq.step() && seq.column(0).toString().contains("AUTOINCREMENT", Qt::CaseInsensitive)) c.type = ColType::Counter;
        }
        out.push_back(c);
    }
    return out;
}

void Database::addColumn(const QString& table, const ColumnInfo& column)
{
    QString sql = "ALTER TABLE " + quoteName(table) + " ADD COLUMN " + quoteName(column.name) + ' ' + sqlTypeOf(column);
    // defaultSql is SQL text and is appended as it stands, unquoted.
    if (!column.defaultSql.isEmpty()) sql += " DEFAULT " + column.defaultSql;
    exec(sql);
}

void Database::attach(const QString& fileName, const QString& alias)
{
    // ATTACH would otherwise create an empty database under a missing name, so a missing file is
    // refused first.
    if (!QFileInfo::exists(fileName)) throw Error(SQLITE_CANTOPEN, "unable to open database file: " + fileName);
    exec("ATTACH DATABASE ? AS " + quoteName(alias), {fileName});
}

void Database::detach(const QString& alias) { exec("DETACH DATABASE " + quoteName(alias)); }

namespace {

// Waiting for a lock that another workstation holds: short naps of one to four
// milliseconds until the time-out. SQLite's own handler backs off to 100 ms naps,
// and a workstation that commits one short transaction after another takes the
// lock again within microseconds, so a waiter sleeping that long may never get its
// turn; short naps give it one between the other's transactions.
int waitForLock(void* timeoutMs, int attempt)
{
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point since;
    thread_local std::minstd_rand naps(std::random_device{}());
    // Attempt 0 marks the start of a new wait. Both values are per thread because each thread
    // waits on its own.
    if (attempt == 0) since = Clock::now();
    const auto limit = std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(timeoutMs));
    // Returning 0 ends the wait, and the statement then fails with SQLITE_BUSY.
    if (Clock::now() - since >= limit) return 0;
    // Each nap lasts 1000 plus 0 to 2999 microseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + naps() % 3000));
    return 1;
}

}  // namespace

void Database::setBusyTimeout(int ms)
{
    // Zero or a negative time removes the handler, so a locked file fails at once.
    if (ms <= 0)
        sqlite3_busy_handler(db_, nullptr, nullptr);
    else
        sqlite3_busy_handler(db_, waitForLock, reinterpret_cast<void*>(std::intptr_t(ms)));
}

void Database::compact(const QString& fileName)
{
    const QString tmp = fileName + ".compact";
    // VACUUM INTO needs a target that does not exist yet, so a leftover from an earlier attempt is
    // removed first.
    QFile::remove(tmp);
    try {
        // The connection lives only inside the try block, so it is pooled or closed before the
        // rename.
        Database d(fileName, Mode::Existing);
        d.exec("VACUUM INTO ?", {tmp});
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    // rename() replaces the old file in one step: a reader sees the old or the new file, never half.
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(tmp);
        throw Error(SQLITE_IOERR, "compaction could not replace " + fileName);
    }
}

// Embedded quotes are doubled: a"b becomes "a""b".
QString quoteName(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

QString sqlTypeOf(const ColumnInfo& c)
{
    switch (c.type) {
    // A size of 40 gives "TEXT(40) COLLATE HR"; a size of 0 or less gives plain "TEXT COLLATE HR".
    case ColType::Text: return (c.size > 0 ? QString("TEXT(%1)").arg(c.size) : QString("TEXT")) + " COLLATE HR";
    case ColType::Memo: return "LONGTEXT COLLATE HR";
    case ColType::Byte: return "TINYINT";
    case ColType::Integer: return "SMALLINT";
    case ColType::Long: return "INTEGER";
    case ColType::Counter: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case ColType::Single: return "FLOAT";
    case ColType::Double: return "DOUBLE";
    case ColType::Currency: return "CURRENCY";
    case ColType::YesNo: return "YESNO";
    case ColType::Date: return "DATE";
    case ColType::DateTime: return "DATETIME";
    }
    // This is reached only by a value outside the listed types.
    return "TEXT";
}

ColumnInfo columnInfoFromDeclared(const QString& name, const QString& declaredType, const QString& dflt)
{
    ColumnInfo c;
    c.name = name;
    c.defaultSql = dflt;
    const QString t = declaredType.toUpper();
    // The sized form is tried first: "TEXT(40) COLLATE HR" gives Text with size 40. The startsWith
    // test below would take it too, but without a size.
    static const QRegularExpression sized(R"(^TEXT\((\d+)\))");
    if (auto m = sized.match(t); m.hasMatch()) {
        c.type = ColType::Text;
        c.size = m.captured(1).toInt();
    } else if (t.startsWith("LONGTEXT")) c.type = ColType::Memo;
    else if (t.startsWith("TEXT")) c.type = ColType::Text;
    else if (t == "TINYINT") c.type = ColType::Byte;
    else if (t == "SMALLINT") c.type = ColType::Integer;
    else if (t.startsWith("INTEGER")) c.type = ColType::Long;
    else if (t == "FLOAT") c.type = ColType::Single;
    else if (t == "DOUBLE") c.type = ColType::Double;
    else if (t == "CURRENCY") c.type = ColType::Currency;
    else if (t == "YESNO") c.type = ColType::YesNo;
    else if (t == "DATE") c.type = ColType::Date;
    else if (t == "DATETIME") c.type = ColType::DateTime;
    else if (t.contains("INT")) c.type = ColType::Long;
    else if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB")) c.type = ColType::Double;
    else c.type = ColType::Text;
    return c;
}

// ---- Statement ----

Statement::Statement(Database& db, const QString& sql) : db_(&db), sql_(sql)
{
    // The statement is prepared from the rewritten SQL, but errors carry the caller's original
    // text.
    QByteArray u = rewriteForOldEngine(sql).toUtf8();
    int rc = sqlite3_prepare_v2(db.handle(), u.constData(), int(u.size()), &st_, nullptr);
    if (rc != SQLITE_OK) fail(db.handle(), rc, sql);
}

Statement::~Statement()
{
    if (st_) sqlite3_finalize(st_);
}

Statement::Statement(Statement&& o) noexcept : db_(o.db_), st_(o.st_), sql_(std::move(o.sql_)) { o.st_ = nullptr; }

void Statement::bind(int i, const Value& v)
{
    int rc = SQLITE_OK;
    const auto& r = v.raw();
    if (v.isNull()) rc = sqlite3_bind_null(st_, i);
    else if (v.isInt()) rc = sqlite3_bind_int64(st_, i, std::get<qint64>(r));
    else if (v.isReal()) rc = sqlite3_bind_double(st_, i, std::get<double>(r));
    else {
        QByteArray u = std::get<QString>(r).toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, because u is destroyed when this block
        // ends.
        rc = sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(db_->handle(), rc, sql_);
}

void Statement::bindAll(const Params& params)
{
    int expected = sqlite3_bind_parameter_count(st_);
    // A mismatch throws before anything is bound, for example "2 values given for 3 parameters".
    if (int(params.size()) != expected)
        throw Error(SQLITE_RANGE, QString("%1 values given for %2 parameters").arg(params.size()).arg(expected), sql_);
    for (size_t i = 0; i < params.size(); ++i) bind(int(i) + 1, params[i]);
}

bool Statement::step()
{
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    int code = rc;
    // The reset comes before the throw, so the failed statement keeps no engine state and may be
    // stepped again.
    sqlite3_reset(st_);
    fail(db_->handle(), code, sql_);
}

void Statement::reset()
{
    sqlite3_reset(st_);
    // The bound values are cleared to Null as well, so the next run must bind again.
    sqlite3_clear_bindings(st_);
}

int Statement::columnCount() const { return sqlite3_column_count(st_); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(st_, i)); }

Value Statement::column(int i) const
{
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER: return Value(qint64(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(st_, i));
    case SQLITE_NULL: return Value();
    // Text, and any other storage class such as a blob, is read as text through utf8Text, using
    // the engine's byte count.
    default: {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return Value(utf8Text(p, sqlite3_column_bytes(st_, i)));
    }
    }
}

qint64 Statement::columnInt64(int i) const { return sqlite3_column_int64(st_, i); }

QString Statement::columnDeclType(int i) const
{
    const char* t = sqlite3_column_decltype(st_, i);
    return t ? QString::fromUtf8(t) : QString();
}

std::vector<Value> Statement::row() const
{
    std::vector<Value> r;
    const int n = columnCount();
    r.reserve(size_t(n));
    for (int i = 0; i < n; ++i) r.push_back(column(i));
    return r;
}

void Statement::bindRowOf(const Statement& source)
{
    const int n = source.columnCount();
    for (int i = 0; i < n; ++i) {
        // The source must stand on a row: its column i is copied into parameter i+1, and the
        // engine copies the value itself.
        const int rc = sqlite3_bind_value(st_, i + 1, sqlite3_column_value(source.st_, i));
        if (rc != SQLITE_OK) fail(db_->handle(), rc, sql_);
    }
}

// This reports how often the engine had to prepare the statement again after a schema change.
int Statement::reprepares() const { return sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_REPREPARE, 0); }

// ---- Transaction ----

Transaction::Transaction(Database& db, Kind kind) : db_(db)
{
    // IMMEDIATE takes the write lock at once, while plain BEGIN waits until the first access.
    db_.exec(kind == Kind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction()
{
    // This uses sqlite3_exec, not exec, so the destructor never throws. It rolls back when commit
    // was not called or when COMMIT threw.
    if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    // The flag is set only after COMMIT has returned, so a failed commit is still rolled back by
    // the destructor.
    done_ = true;
}

}  // namespace db
