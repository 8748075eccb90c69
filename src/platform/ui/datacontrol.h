#pragma once
// The data control of a window: a record source (a table or a query of a database
// file of the program folder), its recordset, the current row, and the controls
// bound to the row's fields.
//
// It keeps one value per field of the current row, so that two controls bound to
// the same field always show the same value. It knows which fields were changed,
// by the user or by code, and writes back exactly those: before the current row
// changes, before a refresh, and when code asks for it (updateRecord). An edit is
// never dropped silently: when it cannot be written (a mistyped date, a database
// error) the user is told and the row does not change.
//
// Moves go through the data control (moveNext, findFirst, setPosition ...), never
// straight through its recordset, so that edits are written first; the recordset
// may be read freely. Other windows read and position a data control the same way
// ("ID = ?" with findFirst), also while its window is hidden.
#include "platform/db/recordset.h"
#include "platform/ui/fieldtext.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr, const QString& name = {});
    ~DataControl() override;

    // The database file, by name relative to the program folder ("Pelko.mdb"),
    // opened at the next refresh and kept open; or a connection kept elsewhere.
    void setDatabaseName(const QString& fileName);
    const QString& databaseName() const { return databaseName_; }
    void setConnection(db::Database* connection);
    // A table name or a SELECT; values bind its "?" markers. Takes effect at refresh.
    void setRecordSource(const QString& source, const db::Params& params = {});
    const QString& recordSource() const { return source_; }
    // A read-only query's rows are read as they are shown: the first rows at the
    // refresh, the rest when a row beyond them is needed (a long list in a grid).
    void setReadInPages(bool on) { copy_ = on ? db::Recordset::Copy::InPages : db::Recordset::Copy::AtOnce; }

    // Writes the edits, then runs the record source again and stands on its first
    // row. False, with nothing changed, when the edits could not be written.
    bool refresh();
    bool isOpen() const { return rs_ != nullptr; }
    // The recordset, for reading (throws when the control was never refreshed).
    db::Recordset& recordset();
    db::Database& database();
    // Statements prepared once on the control's connection, for look-ups that run
    // many times.
    db::StatementCache& statements();

    // The current row.
    bool hasRow() const;
    int position() const;  // 0-based; -1 with no current row
    int rowCount() const;
    // The rows known without counting them: all of them once counted; otherwise the
    // first rows of a long list in an order of its own (its length is learnt when
    // something needs it, e.g. rowCount() or a move past them).
    bool rowCountKnown() const { return !rs_ || rs_->recordCountKnown(); }
    int knownRowCount() const { return rs_ ? rs_->knownRecordCount() : 0; }
    // The current row's position when known without counting the rows before it.
    std::optional<int> knownPosition() const { return rs_ ? rs_->knownPosition() : std::nullopt; }
    // The current row's key; none with no current row or while a new row is typed.
    std::optional<db::Bookmark> currentKey() const
    {
        return rs_ && !adding_ && rs_->onRow() ? std::optional<db::Bookmark>(rs_->bookmark()) : std::nullopt;
    }
    // The keys of at most count rows after (before) the row of a key, the nearest first.
    std::vector<db::Bookmark> keysBeside(db::Bookmark key, int count, bool forward) const
    {
        return rs_ ? rs_->keysBeside(key, count, forward) : std::vector<db::Bookmark>{};
    }
    // The values of the row of a key without moving; the current row as typed.
    std::vector<db::Value> rowOfKey(db::Bookmark key) const;
    int fieldCount() const;
    int fieldIndex(const QString& field) const;  // -1 when missing
    QString fieldName(int i) const;
    FieldType fieldType(int i) const;
    db::Value value(int field) const;
    db::Value value(const QString& field) const;
    // Sets a field of the current row from code; the bound controls follow and the
    // field is written with the row.
    void setValue(int field, const db::Value& v);
    void setValue(const QString& field, const db::Value& v);
    bool isChanged() const;
    bool isChanged(int field) const;
    // Writes the changed fields into the current row now. True when there was
    // nothing to write or it was written; false when refused (the user was told).
    bool updateRecord();
    // Drops the edits; the controls show the stored row again.
    void cancelChanges();
    // Reads the current row again (after code wrote it through SQL), keeping edits.
    void reloadRow();

    // Moves. Each writes the edits first; false when they could not be written (the
    // row stays) or, for finds, when no row matched (the row stays).
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool setPosition(int position);
    // A grid that knows the row's position tells it, so that it is not counted later.
    bool setBookmark(db::Bookmark b, std::optional<int> knownPosition = std::nullopt);
    bool findFirst(const QString& criterion, const db::Params& params = {});
    bool findLast(const QString& criterion, const db::Params& params = {});
    bool findNext(const QString& criterion, const db::Params& params = {});
    bool findPrevious(const QString& criterion, const db::Params& params = {});
    bool noMatch() const { return noMatch_; }
    // Moves that many rows on (back when negative), stopping at the last (first) row.
    bool move(int rows);
    // Whether a row follows (precedes) the current one; nothing is read.
    bool hasNext() const;
    bool hasPrevious() const;
    // Whether a row stands that many rows after the current one (before it when
    // negative); nothing is counted.
    bool hasRowAt(int offset) const { return rs_ && rs_->hasRowAt(offset); }
    // A field of the last row, read without moving.
    db::Value lastRowValue(int field) const;

    // A new row: the edits are written, the fields go empty, and the row is added
    // when it is written (updateRecord, a move, a refresh); it is then the current row.
    bool addNew();
    bool addingNew() const { return adding_; }
    // Deletes the current row and stands on the next one (or the last).
    bool deleteCurrent();

    // The values of the row at a position, without moving (for grids).
    std::vector<db::Value> rowAt(int position);
    // The rows from a position on, at most count, read in one pass in order (a grid
    // filling all its lines), the current row as shown with its edits; each returns
    // false to stop.
    void readRows(int first, int count, const std::function<bool(int position, std::vector<db::Value>& values)>& each);

    // Binds a control to a field: a line edit, a text edit, a combo box (its text),
    // a check box (-1 checked, 0 not) or a label (shows only).
    void bind(QWidget* control, const QString& field);
    void unbind(QWidget* control);

signals:
    // The current row changed, or the source was refreshed.
    void repositioned();
    // The record source was run again (the rows may differ).
    void refreshed();
    // A field of the current row took a new value (from a control, from code, or a
    // newly read row: then field is -1).
    void valueChanged(int field);
    // The row at that position was written.
    void rowWritten(int position);
    // Rows were added or deleted.
    void rowsChanged();

private:
    enum class Kind { LineEdit, TextEdit, PlainTextEdit, ComboBox, CheckBox, Label, Other };
    struct Binding {
        QPointer<QWidget> control;
        int field;
        Kind kind;  // found once, at bind
    };
    bool openSource();
    bool save();  // writes edits; tells the user and returns false when refused
    void loadRow();
    void showField(int field, QWidget* except = nullptr);
    void showBinding(const Binding& b, const QString& text, const db::Value& v);
    void showAll();
    void controlEdited(QWidget* control);
    template <class Move>
    bool moveBy(Move move);
    template <class Find>
    bool findBy(Find find);

    QString databaseName_;
    db::Database* external_ = nullptr;
    std::unique_ptr<db::Database> own_;
    std::unique_ptr<db::StatementCache> statements_;  // goes before the connection
    QString source_;
    db::Params params_;
    db::Recordset::Copy copy_ = db::Recordset::Copy::AtOnce;
    std::unique_ptr<db::Recordset> rs_;
    std::vector<FieldType> types_;
    std::vector<db::Value> values_;
    std::vector<bool> changed_;
    bool adding_ = false;
    bool noMatch_ = false;
    bool showing_ = false;  // the control is filling its controls
    std::vector<Binding> bindings_;
};

}  // namespace ui
