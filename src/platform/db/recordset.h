#pragma once
// A recordset in the shape of the old data-access library: a cursor over a table
// (in the table's stored order) or a query, with moves, bookmarks, finds by a
// criterion, fields by position and by name, and add/edit/update/delete.
//
// A table, or a query of the form "SELECT * FROM Table [WHERE ...]", is read in the
// order of its row keys and positioned by key: the cursor holds the key of its row,
// and each move asks the table's index for the next key, so that open, moves, first
// and last cost a few index steps however large the table grows. The record count
// and the absolute position are counted when first asked and then followed as the
// cursor moves. Rows that another workstation adds after the open are seen after
// requery(); rows it deletes are skipped by the moves.
//
// A query "SELECT * FROM Table [WHERE ...] ORDER BY ..." keeps the keys of its rows
// in memory in the order asked for. Both can be edited. Any other query is read-only
// and read once: a short one (a patient's lines of a joined list) is held in memory
// as it was read, a long one is copied into a private temporary table. A held query
// is copied into its private table only when something needs SQL over its rows (a
// find by a criterion), so that it finds and compares as a copied one does.
//
// A long read-only list shown in a grid need not be read whole before it shows:
// opened with Copy::InPages, the query's first rows are copied at the open and its
// rows counted, and the rest is copied when a row beyond them is first read, when
// a find or the last row needs them, never twice. The rest continues the same
// query, so the rows come in one order; when the database changed in between, the
// whole query is read again instead.
#include "platform/db/database.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

namespace db {

using Bookmark = qint64;
struct QueryColumns;  // the columns of a read-only query, as its statement gives them

// Statements of one connection prepared once and run many times (a look-up run at
// every keystroke). The cache must go before its connection.
class StatementCache {
public:
    explicit StatementCache(Database& db) : db_(&db) {}
    Database& database() { return *db_; }
    // The statement, reset and ready to bind.
    Statement& get(const QString& sql);

private:
    Database* db_;
    QHash<QString, std::shared_ptr<Statement>> stmts_;
};

class Recordset {
public:
    // How the rows of a read-only query are copied into the private table.
    enum class Copy { AtOnce, InPages };
    // The rows copied at the open of a query read in pages.
    static constexpr int firstRows = 500;

    // source: a table name or a SELECT statement; params bind its "?" markers.
    Recordset(Database& db, const QString& source, const Params& params = {}, Copy copy = Copy::AtOnce);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    Database& database() { return *db_; }
    bool updatable() const { return !baseTable_.isEmpty(); }
    const QString& baseTable() const { return baseTable_; }
    // The private table a read-only query was read into (its columns keep the
    // query's declared types); empty for a table. A query held in memory is copied
    // into it when it is asked for. Read in pages, it may hold only the first rows:
    // read the rows through the recordset.
    const QString& tempTable() const;
    // The columns of a read-only query as its private table declares them (the
    // query's declared types); empty for a table.
    std::vector<ColumnInfo> queryColumns() const;
    // The rows of a query at most this long are held in memory.
    static constexpr int heldRows = 1000;
    // The query's rows are held in memory (its private table is not made).
    bool heldInMemory() const { return held_; }
    // All rows of a query read in pages are copied (always true otherwise).
    bool copiedWhole() const { return complete_; }
    // Throws the error of an edit on a read-only recordset unless it is updatable.
    void requireUpdatable() const;

    // Position.
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;
    // A long table in an order of its own is not counted at its open: its first
    // rows are known, and the rest are counted when something needs the count (the
    // last row, a position past the first rows, recordCount()). These tell what is
    // known without counting.
    // A table in key order is counted likewise: up to its first rows at once, the
    // rest when the count is needed.
    bool recordCountKnown() const { return keyed_ ? kcount_.has_value() : keysWhole_ || totalKnown_; }
    int knownRecordCount() const;
    // The current row's position when it is known without counting the rows before
    // it (a row among the first rows, or one reached by steps from a known place).
    std::optional<int> knownPosition() const;
    // The keys of at most count rows that follow (precede, when not forward) the row
    // of a key in the recordset's order, the nearest first; the rows before the key
    // are not counted in a table in key order.
    std::vector<qint64> keysBeside(qint64 key, int count, bool forward) const;
    // The values of the row of a key (Nulls for a row deleted since), without moving
    // the cursor.
    std::vector<Value> valuesOfKey(qint64 key) const;
    // The cursor stands on a row (not at BOF/EOF, not on a deleted row).
    bool onRow() const;
    // Whether a row follows (precedes) the current one, without reading it.
    bool hasNext() const;
    bool hasPrevious() const;
    // 0-based position of the current row; -1 at BOF/EOF or on a deleted row.
    int absolutePosition() const;
    void setAbsolutePosition(int pos);
    // Whether a row stands at a position, and whether it is the current row, without
    // counting the rows before it.
    bool hasPosition(int pos) const;
    // Whether a row stands that many rows after the current one (before it when
    // negative), without counting the rows before the current one.
    bool hasRowAt(int offset) const;
    bool isAt(int pos) const;
    // The current row is read again at its next use (another connection or a
    // statement outside the recordset changed it); the cursor stays.
    void rereadRow() { rowLoaded_ = false; }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);  // relative to the current row; stops at BOF/EOF
    Bookmark bookmark() const;  // the current row's key
    // Throws Error when the row is not in the recordset. A position the caller
    // knows for the row (a grid's line whose place in the list it knows) is kept
    // as the current position, so that it is not counted when asked.
    void setBookmark(Bookmark b, std::optional<int> knownPos = std::nullopt);
    bool hasBookmark(Bookmark b) const;
    Bookmark lastModified() const { return lastModified_; }

    // Finds in the recordset's order. criterion is an SQL condition on the row
    // (e.g. "Prezime LIKE ? AND ID = ?"); values are bound. On no match the
    // current row stays where it was and noMatch() is true.
    bool findFirst(const QString& criterion, const Params& params = {});
    bool findLast(const QString& criterion, const Params& params = {});
    bool findNext(const QString& criterion, const Params& params = {});
    bool findPrevious(const QString& criterion, const Params& params = {});
    bool noMatch() const { return noMatch_; }

    // Fields of the current row (of the row being added, during addNew).
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int i) const { return names_.at(size_t(i)); }
    int fieldIndex(const QString& name) const;  // -1 when missing (case-insensitive)
    Value field(int i) const;
    Value field(const QString& name) const;
    Value operator[](int i) const { return field(i); }
    Value operator[](const QString& name) const { return field(name); }
    std::vector<Value> values() const;
    // The values of the row at a position, without moving the cursor; empty when
    // there is no row there.
    std::vector<Value> valuesAt(int pos) const;
    // The rows from a position on, at most count of them, in the recordset's order,
    // without moving the cursor: each is handed to each(position, key, values) as it
    // is read. One statement is stepped through them (a grid filling all its lines
    // reads the table once, not once per line); the statement is done before this
    // returns, so no read stays open. each returns false to stop early.
    using RowReader = std::function<bool(int pos, qint64 key, std::vector<Value>& values)>;
    void readRows(int first, int count, const RowReader& each) const;
    // A field of the last row, without moving the cursor; Null when there is none.
    Value lastRowField(int i) const;

    // Editing: addNew() or edit(), then setField(), then update(). update() writes
    // only the fields that were set; cancelUpdate() drops them. After addNew +
    // update the cursor stays where it was and lastModified() is the new row.
    void addNew();
    void edit();
    bool editing() const { return mode_ != EditMode::None; }
    bool addingNew() const { return mode_ == EditMode::Add; }
    void setField(int i, const Value& v);
    void setField(const QString& name, const Value& v);
    void update();
    void cancelUpdate();
    // Deletes the current row; the cursor then stands on no row until it moves
    // (moveNext goes to the row that followed the deleted one).
    void deleteRow();
    // The autonumber (row key) of the row added by the last update().
    qint64 lastAutoNumber() const { return lastModified_; }

    // Runs the source again; keeps the current row when it is still there.
    void requery();

private:
    enum class EditMode { None, Edit, Add };
    enum class At { Bof, Row, Eof };
    void open();
    // ---- positioned by key ----
    // The condition that selects the recordset's rows, and its values.
    QString keyFilter() const;
    Params keyFilterParams() const;
    Statement& cached(const QString& sql) const;
    // The key that many rows after (before) a key, in key order.
    std::optional<qint64> keyStep(qint64 key, int skip, bool forward, bool withRow) const;
    // Moves that many rows on from a key and reads the row it lands on.
    void stepOn(qint64 from, int skip, bool forward, std::optional<int> pos, At otherwise);
    std::optional<qint64> keyAfter(qint64 key, int skip) const;
    std::optional<qint64> keyBefore(qint64 key, int skip) const;
    std::optional<qint64> keyAtPosition(int pos) const;
    bool keyInRecordset(qint64 key) const;
    // Keeps a row written here in the recordset although it may not meet the condition.
    void keepInRecordset(qint64 key);
    std::optional<qint64> keyFind(const QString& criterion, const Params& params, qint64 from, bool forward);
    bool landOnKey(std::optional<qint64> found);
    void standOn(std::optional<qint64> key, std::optional<int> pos, At otherwise);
    std::optional<qint64> currentKey() const;
    bool keyed_ = false;   // positioned by key (else by the keys held in keys_)
    At at_ = At::Bof;
    qint64 cur_ = 0;
    qint64 bound_ = 0;     // the greatest key at the open
    std::vector<qint64> added_;  // added here, outside the WHERE condition
    mutable std::optional<int> kpos_;
    mutable std::optional<qint64> nextKey_, prevKey_;  // the neighbours of the current row, once asked
    mutable std::vector<Value> fetched_;
    mutable std::optional<int> kcount_;
    mutable std::optional<bool> kempty_;
    mutable qint64 anchorKey_ = 0;  // the last row read by position, to step on from
    mutable int anchorPos_ = -1;
    mutable QHash<QString, std::shared_ptr<Statement>> stmts_;
    QHash<QString, int> fieldIndex_;
    void loadRow() const;
    void requireRow() const;
    std::optional<int> scan(const QString& criterion, const Params& params, int from, int step);
    // Stands on the row a find found; noMatch() tells when it found none.
    bool land(std::optional<int> found);

    Database* db_;
    QString source_;
    Params params_;
    Params sourceParams_;  // the query's own values, for a read-only query
    QString baseTable_;   // table edited through this recordset; empty when read-only
    QString tableSql_;    // table or temporary table holding the rows
    QString whereSql_, orderSql_;
    bool orderIsRowid_ = true;
    QString orderByKeys_;  // the order, ties broken by the row key
    // ---- the keys of a table in an order of its own, read from both ends ----
    // keys_ holds the first keys and tail_ the last ones, the last first, until a
    // key in between is needed or the rows are changed here: then keys_ is whole.
    static constexpr int endKeys = 500;
    QString reverseOrder_;  // empty: the keys are always read whole
    QString keysSql(const QString& order) const;
    // An index gives the rows in the order asked for and, within equal values, in
    // the order of their keys, so that no sort is needed.
    bool indexHoldsTheTies() const;
    int keyCount() const;
    // Counts the rows when the open did not (the keys are read whole instead when
    // another connection wrote since the first keys were read).
    void countKeys() const;
    // A row stands at the position; counts only past the first keys.
    bool within(int pos) const { return pos >= 0 && (pos < int(keys_.size()) || pos < keyCount()); }
    std::optional<qint64> keyAt(int pos) const;
    void readTail() const;
    void readAllKeys() const;
    // The last row stood on before the rows are counted: the cursor stands on
    // tail_[endOffset_] (0 the last row) and its position is not known. Anything
    // that needs the position counts the rows first (settle).
    mutable int endOffset_ = -1;
    void settle() const;
    mutable bool keysWhole_ = true;
    mutable bool totalKnown_ = true;
    mutable bool tailRead_ = false;
    mutable int total_ = 0;
    mutable std::vector<qint64> tail_;
    QString tempTable_;   // set when the query was read into a temporary table
    QString fillSql_;     // reads the query's rows into the temporary table
    // ---- a query held in memory ----
    void takeColumns(const QueryColumns& columns);
    // Runs the query through its statement kept prepared on the connection and
    // holds its rows (or copies them, see readQuery).
    void readHeld();
    // Holds the query's rows from the one it stands on (onRow) on, or copies them
    // into the private table when there are too many or a value must take the
    // type of its column there.
    void readQuery(Statement& query, bool onRow);
    // Drops the rows held and copies the query into the private table from its
    // start, in one statement (faster than rows handed over one by one).
    void spill(Statement& query);
    // Makes the private table of a held query, holding its rows under their keys.
    void materialize() const;
    QString createSql() const;
    // A row's values as the private table would give them back; false when only
    // the table can tell (a text that reads as a number in a numeric column).
    bool asStored(std::vector<Value>& row) const;
    const std::vector<Value>& heldRow(qint64 key) const { return heldRows_[size_t(key - 1)]; }
    std::vector<QString> declTypes_;
    std::vector<char> affinities_;
    std::vector<ColumnInfo> columnInfos_;
    mutable bool held_ = false;
    mutable bool made_ = false;  // the private table exists
    mutable std::vector<std::vector<Value>> heldRows_;
    // ---- a query read in pages ----
    int copyFirstRows();  // copies the first rows and gives the count of all
    void copyRest() const;
    void copyRestFor(qint64 key) const
    {
        if (!complete_ && key > copied_) copyRest();
    }
    // The database as the first rows were copied: this connection's changes and
    // the commits of other connections.
    void noteDatabaseState() const;
    bool databaseChanged() const;
    Copy copy_ = Copy::AtOnce;
    QString querySql_, countSql_, insertSql_;
    mutable qint64 copied_ = 0;
    mutable bool complete_ = true;
    mutable qint64 changesAtCopy_ = 0, versionAtCopy_ = 0;
    std::vector<QString> names_;
    mutable std::vector<qint64> keys_;
    // Position of a key: by binary search while the keys rise (a table in its stored
    // order), otherwise through a map built when first needed.
    int positionOf(qint64 key) const;
    bool keysRise_ = true;
    mutable bool mapValid_ = false;
    mutable QHash<qint64, int> posOfKey_;
    mutable int pos_ = -1;  // -1 BOF, size() EOF
    bool onDeleted_ = false;
    bool noMatch_ = false;
    Bookmark lastModified_ = 0;
    mutable bool rowLoaded_ = false;
    mutable std::vector<Value> row_;
    mutable std::unique_ptr<Statement> rowStmt_;
    EditMode mode_ = EditMode::None;
    std::vector<Value> pending_;
    std::vector<bool> changed_;
};

}  // namespace db
