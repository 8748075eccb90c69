#pragma once
// A recordset in the shape of the old data-access library: a cursor over a table
// (in the table's stored order) or a query, with moves, bookmarks, finds by a
// criterion, fields by position and by name, and add/edit/update/delete.
//
// A table, or a query of the form "SELECT * FROM Table [WHERE ...] [ORDER BY ...]",
// is opened as a keyset over the table's rows: the row keys are read at open, each
// row's values when the cursor stands on it, so that a recordset of 200,000 visits
// opens at once. Such a recordset can be edited. Any other query is read once into a
// private temporary table and is read-only.
#include "platform/db/database.h"

#include <QHash>
#include <memory>
#include <optional>

namespace db {

using Bookmark = qint64;

class Recordset {
public:
    // source: a table name or a SELECT statement; params bind its "?" markers.
    Recordset(Database& db, const QString& source, const Params& params = {});
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    Database& database() { return *db_; }
    bool updatable() const { return !baseTable_.isEmpty(); }
    const QString& baseTable() const { return baseTable_; }
    // Throws the error of an edit on a read-only recordset unless it is updatable.
    void requireUpdatable() const;

    // Position.
    bool eof() const;
    bool bof() const;
    bool isEmpty() const { return keys_.empty(); }
    int recordCount() const { return int(keys_.size()); }
    // 0-based position of the current row; -1 at BOF/EOF or on a deleted row.
    int absolutePosition() const;
    void setAbsolutePosition(int pos);
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);  // relative to the current row; stops at BOF/EOF
    Bookmark bookmark() const;  // the current row's key
    void setBookmark(Bookmark b);  // throws Error when the row is not in the recordset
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
    void open();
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
    QString tempTable_;   // set when the query was read into a temporary table
    QString fillSql_;     // reads the query's rows into the temporary table
    std::vector<QString> names_;
    std::vector<qint64> keys_;
    // Position of a key: by binary search while the keys rise (a table in its stored
    // order), otherwise through a map built when first needed.
    int positionOf(qint64 key) const;
    bool keysRise_ = true;
    mutable bool mapValid_ = false;
    mutable QHash<qint64, int> posOfKey_;
    int pos_ = -1;        // -1 BOF, size() EOF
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
