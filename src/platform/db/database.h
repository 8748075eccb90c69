#pragma once
// One connection to one database file of the program folder. The files keep the
// old names (Pelko.mdb, Lista.mdb ...) and hold SQLite. Every connection installs
// the old engine's behaviour at open: case-insensitive Croatian collation "HR",
// LIKE with the old patterns (* ? # [a-z] [!x]) and the old SQL functions.
#include "platform/db/error.h"
#include "platform/db/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

enum class ColType { Text, Memo, Byte, Integer, Long, Counter, Single, Double, Currency, YesNo, Date, DateTime };

// A column as a table definition shows it: name, position, type and text size.
struct ColumnInfo {
    QString name;
    ColType type = ColType::Text;
    int size = 0;  // characters, for Text; 0 when not given
    QString defaultSql;  // SQL literal of the default value, empty when none
};

class Statement;

class Database {
public:
    enum class Mode { Existing, Create, ReadOnly };
    // Opens a database file by name, relative to the program folder (the current
    // folder). Mode::Existing never creates an empty file: a missing file is an error.
    // A connection that its last owner left idle on the same file is taken again: a
    // fresh connection reads the file's whole schema at its first statement, which
    // costs more than most look-ups; an idle one has it and is told by the engine
    // when another connection or workstation changed it.
    explicit Database(const QString& fileName, Mode mode = Mode::Existing);
    // An in-memory database for tests.
    static Database memory();
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& fileName() const { return fileName_; }

    // Runs a statement that returns no rows (or whose rows are ignored).
    void exec(const QString& sql, const Params& params = {});
    // Runs several statements separated by semicolons, with no parameters.
    void execScript(const QString& sql);
    // The first column of the first row, Null when there is no row.
    Value scalar(const QString& sql, const Params& params = {});
    // All rows of a query, each a vector of values by position.
    std::vector<std::vector<Value>> rows(const QString& sql, const Params& params = {});
    Statement prepare(const QString& sql);

    qint64 lastInsertRowId() const;
    int changes() const;

    // Table definitions.
    QStringList tables() const;  // user tables, in creation order
    bool hasTable(const QString& table) const;
    std::vector<ColumnInfo> columns(const QString& table) const;  // in position order
    void addColumn(const QString& table, const ColumnInfo& column);

    // Opens another database file of the program folder under an alias, so that a
    // query can name "alias.Table".
    void attach(const QString& fileName, const QString& alias);
    void detach(const QString& alias);

    // How long a statement waits for a lock held by another process.
    void setBusyTimeout(int ms);
    static constexpr int defaultBusyTimeoutMs = 10000;

    sqlite3* handle() const { return db_; }

    // A count of rows taken on this connection, given again while nothing has been
    // written to the file since (by this connection or another): a long list opened
    // again over unchanged rows has as many rows as before. Counts taken inside a
    // transaction are not kept.
    std::optional<qint64> keptCount(const QString& sql, const Params& params);
    void keepCount(const QString& sql, const Params& params, qint64 count);

    // An object that a layer above keeps with this connection (statements it
    // prepares once), named by its kind; empty until set. Kept objects go before
    // the connection closes, and when it is moved (a statement knows its connection).
    std::shared_ptr<void>& kept(const char* kind);

    // Rewrites a database file compactly. The file keeps its name; on any failure
    // the old file stays as it was.
    static void compact(const QString& fileName);

private:
    Database() = default;
    void openFile(const QString& path, int flags);
    // Hands the connection back: to the idle connections of its file when nothing of
    // this use is left on it, closed otherwise.
    void release();
    sqlite3* db_ = nullptr;
    QString fileName_;
    // The file the connection reads, as the system names it (device and inode), for
    // the idle connections; 0 when the connection is not to be kept idle.
    quint64 device_ = 0, inode_ = 0;
    bool readOnly_ = false;
    struct KeptCount {
        qint64 count, changes, version;
    };
    std::unique_ptr<QHash<QString, KeptCount>> counts_;
    std::unique_ptr<QHash<QByteArray, std::shared_ptr<void>>> kept_;
};

// The device and inode a file name leads to now; false when it leads to no file. Two
// names lead to the same file when both answer the same.
bool fileIdentity(const QString& fileName, quint64& device, quint64& inode);

// A table or column name as an SQL identifier in double quotes.
QString quoteName(const QString& name);

// SQL text of a column's declared type and the type read back from it.
QString sqlTypeOf(const ColumnInfo& c);
ColumnInfo columnInfoFromDeclared(const QString& name, const QString& declaredType, const QString& dflt);

// A prepared statement; finalised when it goes out of scope.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index1, const Value& v);  // 1-based, as SQLite counts
    void bindAll(const Params& params);
    // Steps once; true while a row is there.
    bool step();
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    Value column(int i) const;
    qint64 columnInt64(int i) const;
    // The declared type of a result column that comes straight from a table column.
    QString columnDeclType(int i) const;
    std::vector<Value> row() const;
    // Binds the current row of another statement to this one's markers 1..n, each
    // value exactly as stored (copying rows from a query into a table).
    void bindRowOf(const Statement& source);
    // How often the engine prepared the statement again (after a change of a schema).
    int reprepares() const;
    const QString& sql() const { return sql_; }

private:
    Database* db_;
    sqlite3_stmt* st_ = nullptr;
    QString sql_;
};

// A transaction that rolls back unless committed. Immediate transactions take the
// write lock at once; read-modify-write sequences (counters, numbering) use them so
// that two workstations never read the same value.
class Transaction {
public:
    enum class Kind { Deferred, Immediate };
    explicit Transaction(Database& db, Kind kind = Kind::Immediate);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace db
