/*
 * Implements the data control: it owns or borrows a database connection, opens its record source
 * into a recordset, copies the current row into values_ with one changed_ flag per field, and
 * keeps the bound widgets in step with those values. Every move, find, refresh and addNew calls
 * save() first, which converts the changed fields by their column types and writes them as an edit
 * or as a new row; when it refuses, the row stays. loadRow() replaces values_ from the recordset
 * and shows every binding, while showing_ keeps the widgets' change signals from counting as
 * edits. The statement cache and the recordset are dropped whenever the connection they were made
 * on may change.
 */
#include "platform/ui/datacontrol.h"

#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

DataControl::DataControl(QObject* parent, const QString& name) : QObject(parent) { setObjectName(name); }

DataControl::~DataControl()
{
    rs_.reset();  // before the connection it reads
    // The cache goes next, while the connection it was prepared on still exists.
    statements_.reset();
}

db::StatementCache& DataControl::statements()
{
    db::Database& d = database();
    // Comparing addresses finds a cache made on another connection, e.g. after database() opened a
    // new own_ for a changed name; the cache is then rebuilt.
    if (!statements_ || &statements_->database() != &d)
        statements_ = std::make_unique<db::StatementCache>(d);
    return *statements_;
}

void DataControl::setDatabaseName(const QString& fileName)
{
    // The own connection is not reopened here; database() reopens it lazily when its file name no
    // longer matches databaseName_.
    statements_.reset();
    databaseName_ = fileName;
    external_ = nullptr;
}

void DataControl::setConnection(db::Database* connection)
{
    statements_.reset();
    external_ = connection;
    // databaseName_ follows the connection's file so databaseName() reports it; a null connection
    // clears it, and database() then falls back to an own connection.
    databaseName_ = connection ? connection->fileName() : QString();
}

void DataControl::setRecordSource(const QString& source, const db::Params& params)
{
    source_ = source;
    params_ = params;
}

db::Recordset& DataControl::recordset()
{
    if (!rs_)
        throw std::logic_error(("data control " + objectName() + " has no recordset").toStdString());
    return *rs_;
}

db::Database& DataControl::database()
{
    if (external_)
        return *external_;
    // An own connection is opened on first use or after the name changed; the recordset and cache
    // made on the old one are dropped first, since they were made on it.
    if (!own_ || own_->fileName() != databaseName_) {
        rs_.reset();
        statements_.reset();
        own_ = std::make_unique<db::Database>(databaseName_);
    }
    return *own_;
}

bool DataControl::refresh()
{
    // Edits are written only when a recordset is open; when save refuses, nothing is reopened and
    // no signal is sent.
    if (rs_ && !save())
        return false;
    openSource();
    emit refreshed();
    emit repositioned();
    return true;
}

bool DataControl::openSource()
{
    // The old recordset is released before database() is asked for the connection and the new one
    // is made.
    rs_.reset();
    db::Database& db = database();
    rs_ = std::make_unique<db::Recordset>(db, source_, params_, copy_);
    // Every field starts with no type; fields that match no column keep none.
    types_.assign(size_t(rs_->fieldCount()), std::nullopt);
    if (rs_->updatable()) {
        // For an updatable source the types come from its base table's columns, matched by name; a
        // column missing from the recordset gives fieldIndex -1 and is skipped.
        for (const db::ColumnInfo& c : db.columns(rs_->baseTable()))
            if (const int i = rs_->fieldIndex(c.name); i >= 0)
                types_[size_t(i)] = c.type;
    } else {
        // A query's rows show by the types its columns were declared with (a date
        // of a joined table shows as a date).
        const auto columns = rs_->queryColumns();
        // Only the first min(fieldCount, columns) fields get a type; with 5 fields and 3 columns,
        // fields 3 and 4 keep none.
        for (int i = 0; i < rs_->fieldCount() && i < int(columns.size()); ++i) types_[size_t(i)] = columns[size_t(i)].type;
    }
    // Each bound control finds its field once per open.
    for (Binding& b : bindings_)
        if (b.control)
            b.field = rs_->fieldIndex(b.control->property("pelkoDataField").toString());
    // With no first row, loadRow fills empty values so the bound controls clear.
    rs_->moveFirst();
    loadRow();
    return true;
}

bool DataControl::hasRow() const { return rs_ && rs_->onRow(); }
bool DataControl::hasNext() const { return rs_ && rs_->hasNext(); }
bool DataControl::hasPrevious() const { return rs_ && rs_->hasPrevious(); }

db::Value DataControl::lastRowValue(int field) const
{
    return rs_ ? rs_->lastRowField(field) : db::Value();
}
int DataControl::position() const { return rs_ ? rs_->absolutePosition() : -1; }
int DataControl::rowCount() const { return rs_ ? rs_->recordCount() : 0; }
int DataControl::fieldCount() const { return rs_ ? rs_->fieldCount() : 0; }
int DataControl::fieldIndex(const QString& field) const { return rs_ ? rs_->fieldIndex(field) : -1; }
QString DataControl::fieldName(int i) const { return rs_ ? rs_->fieldName(i) : QString(); }
FieldType DataControl::fieldType(int i) const
{
    // An index out of range gives no type instead of throwing, unlike value().
    return i >= 0 && i < int(types_.size()) ? types_[size_t(i)] : std::nullopt;
}

db::Value DataControl::value(int field) const
{
    // Both value() overloads read values_, the row as shown with its edits, not the stored row.
    if (field < 0 || field >= int(values_.size()))
        throw db::Error(3265, QString("Polje %1 ne postoji.").arg(field));
    return values_[size_t(field)];
}

db::Value DataControl::value(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw db::Error(3265, "Polje " + field + " ne postoji.");
    return values_[size_t(i)];
}

void DataControl::setValue(int field, const db::Value& v)
{
    if (field < 0 || field >= int(values_.size()))
        throw db::Error(3265, QString("Polje %1 ne postoji.").arg(field));
    values_[size_t(field)] = v;
    // Marking the field changed is what makes save() write it; every binding of the field is
    // refreshed, none skipped.
    changed_[size_t(field)] = true;
    showField(field);
    emit valueChanged(field);
}

void DataControl::setValue(const QString& field, const db::Value& v)
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw db::Error(3265, "Polje " + field + " ne postoji.");
    setValue(i, v);
}

bool DataControl::isChanged() const
{
    return std::find(changed_.begin(), changed_.end(), true) != changed_.end();
}

bool DataControl::isChanged(int field) const
{
    return field >= 0 && field < int(changed_.size()) && changed_[size_t(field)];
}

bool DataControl::updateRecord() { return save(); }

bool DataControl::save()
{
    // With no recordset there is nothing to write, which counts as success.
    if (!rs_)
        return true;
    if (!isChanged()) {
        adding_ = false;  // a new row nobody filled in is not added
        return true;
    }
    // Every changed field is converted before any is written, so one bad value leaves the whole
    // row unwritten.
    std::vector<std::pair<int, db::Value>> writes;
    for (int i = 0; i < int(values_.size()); ++i) {
        if (!changed_[size_t(i)])
            continue;
        // An empty result means the typed text does not fit the field's type, e.g. a mistyped
        // date.
        const auto v = columnValue(values_[size_t(i)], types_[size_t(i)]);
        if (!v) {
            msg(badValueMessage(values_[size_t(i)].toString(), types_[size_t(i)]));
            // Focus goes to the first visible control bound to the refused field, so the user can
            // correct it there.
            for (const Binding& b : bindings_)
                if (b.field == i && b.control && b.control->isVisible()) {
                    b.control->setFocus();
                    break;
                }
            return false;
        }
        writes.emplace_back(i, *v);
    }
    try {
        if (adding_ || !hasRow()) {
            // Typed into an empty recordset: the edits make a new row rather than vanish.
            rs_->addNew();
            for (const auto& [i, v] : writes)
                rs_->setField(i, v);
            rs_->update();
            adding_ = false;
            // The recordset is placed on the row just added, so loadRow reads it back as the
            // current row.
            rs_->setBookmark(rs_->lastModified());
            loadRow();
            emit rowsChanged();
            emit repositioned();
        } else {
            rs_->edit();
            for (const auto& [i, v] : writes)
                rs_->setField(i, v);
            rs_->update();
            // The position is given only where it is known without counting: a grid
            // finds the written row, the current one, by its key.
            const int pos = rs_->knownPosition().value_or(-1);
            loadRow();
            emit rowWritten(pos);
        }
    } catch (const db::Error& e) {
        // An edit or add left open by the failure is cancelled; values_ and changed_ keep the
        // edits, so a later save tries them again.
        if (rs_->editing())
            rs_->cancelUpdate();
        msg("Promjene nisu spremljene.\n" + e.message());
        return false;
    }
    return true;
}

void DataControl::cancelChanges()
{
    // loadRow rereads the stored row and clears every changed flag.
    adding_ = false;
    if (rs_)
        loadRow();
}

void DataControl::reloadRow()
{
    // Nothing to reread with no row or while a new row exists only in values_.
    if (!hasRow() || adding_)
        return;
    rs_->rereadRow();
    const std::vector<db::Value> fresh = rs_->values();
    // Only unchanged fields take the fresh value; fields the user or code edited keep theirs.
    for (size_t i = 0; i < values_.size(); ++i)
        if (!changed_[i])
            values_[i] = fresh[i];
    showAll();
    emit valueChanged(-1);
}

void DataControl::loadRow()
{
    const size_t n = size_t(rs_->fieldCount());
    // With no current row, values_ still gets fieldCount empty values, so typing into a bound
    // control has a place to go and save() then adds a row.
    values_ = hasRow() ? rs_->values() : std::vector<db::Value>(n);
    changed_.assign(n, false);
    adding_ = false;
    showAll();
    emit valueChanged(-1);
}

template <class Move>
bool DataControl::moveBy(Move move)
{
    // Shared order of every move: write edits, move, reload the row, signal; a refused save leaves
    // the row and returns false.
    if (!rs_ || !save())
        return false;
    move(*rs_);
    loadRow();
    emit repositioned();
    return true;
}

bool DataControl::moveFirst() { return moveBy([](db::Recordset& r) { r.moveFirst(); }); }
bool DataControl::moveLast() { return moveBy([](db::Recordset& r) { r.moveLast(); }); }
bool DataControl::moveNext() { return moveBy([](db::Recordset& r) { r.moveNext(); }); }
bool DataControl::movePrevious() { return moveBy([](db::Recordset& r) { r.movePrevious(); }); }

bool DataControl::move(int rows)
{
    // Zero rows or no current row returns false without writing anything.
    if (!rs_ || rows == 0 || !hasRow())
        return false;
    return moveBy([rows](db::Recordset& r) {
        r.move(rows);
        // Overshooting stops at the end: on row 3 of 5, move(10) passes the last row, eof is set,
        // and moveLast puts it on row 5.
        if (r.eof())
            r.moveLast();
        else if (r.bof())
            r.moveFirst();
    });
}

bool DataControl::setPosition(int p)
{
    if (!rs_ || !rs_->hasPosition(p))
        return false;
    // Already there and not adding: true without writing. While adding, the same position still
    // goes through moveBy, so the new row is written.
    if (!adding_ && rs_->isAt(p))
        return true;
    return moveBy([p](db::Recordset& r) { r.setAbsolutePosition(p); });
}

bool DataControl::setBookmark(db::Bookmark b, std::optional<int> knownPosition)
{
    if (!rs_ || !rs_->hasBookmark(b))
        return false;
    return moveBy([b, knownPosition](db::Recordset& r) { r.setBookmark(b, knownPosition); });
}

template <class Find>
bool DataControl::findBy(Find find)
{
    // Set before save, so a refused save also reads as no match; on no match the row is not
    // reloaded.
    noMatch_ = true;
    if (!rs_ || !save())
        return false;
    noMatch_ = !find(*rs_);
    if (noMatch_)
        return false;
    loadRow();
    emit repositioned();
    return true;
}

bool DataControl::findFirst(const QString& c, const db::Params& p)
{
    // The criterion and params are captured by reference; the lambda runs within this call.
    return findBy([&](db::Recordset& r) { return r.findFirst(c, p); });
}
bool DataControl::findLast(const QString& c, const db::Params& p)
{
    return findBy([&](db::Recordset& r) { return r.findLast(c, p); });
}
bool DataControl::findNext(const QString& c, const db::Params& p)
{
    return findBy([&](db::Recordset& r) { return r.findNext(c, p); });
}
bool DataControl::findPrevious(const QString& c, const db::Params& p)
{
    return findBy([&](db::Recordset& r) { return r.findPrevious(c, p); });
}

bool DataControl::addNew()
{
    if (!rs_)
        return false;
    rs_->requireUpdatable();
    if (!save())
        return false;
    // The new row lives only in values_; the recordset keeps its position until save adds it.
    values_.assign(size_t(rs_->fieldCount()), db::Value());
    changed_.assign(values_.size(), false);
    adding_ = true;
    showAll();
    emit valueChanged(-1);
    emit repositioned();
    return true;
}

bool DataControl::deleteCurrent()
{
    // A row still being typed is just dropped; nothing reaches the database.
    if (adding_) {
        cancelChanges();
        emit repositioned();
        return true;
    }
    if (!hasRow())
        return false;
    // No save first: the deleted row's pending edits are discarded by the loadRow below.
    rs_->deleteRow();
    rs_->moveNext();  // the row that followed the deleted one
    // Deleting the last row leaves the recordset past the end, so it steps back to the new last
    // row.
    if (rs_->eof())
        rs_->moveLast();
    loadRow();
    emit rowsChanged();
    emit repositioned();
    return true;
}

std::vector<db::Value> DataControl::rowOfKey(db::Bookmark key) const
{
    if (!rs_)
        return {};
    // The current row comes from values_ so edits show; currentKey is none while adding, so then
    // every key reads from the recordset.
    if (currentKey() == key)
        return values_;
    return rs_->valuesOfKey(key);
}

std::vector<db::Value> DataControl::rowAt(int p)
{
    if (!rs_ || !rs_->hasPosition(p))
        return {};
    // The same rule by position: the current row as typed, any other as stored.
    if (!adding_ && rs_->isAt(p))
        return values_;
    return rs_->valuesAt(p);
}

void DataControl::readRows(int first, int count,
                           const std::function<bool(int position, std::vector<db::Value>& values)>& each)
{
    if (!rs_)
        return;
    // The current row's key is taken once before reading; while adding there is none, and every
    // row comes as stored.
    const std::optional<qint64> current =
        !adding_ && rs_->onRow() ? std::optional<qint64>(rs_->bookmark()) : std::nullopt;
    rs_->readRows(first, count, [&](int pos, qint64 key, std::vector<db::Value>& values) {
        if (current && key == *current) {
            // A copy of values_ is passed, so the callback may change its vector without touching
            // the control's values.
            std::vector<db::Value> shown = values_;
            return each(pos, shown);
        }
        return each(pos, values);
    });
}

// ---- bound controls ----

void DataControl::bind(QWidget* control, const QString& field)
{
    // Rebinding first removes the control's old binding and connections, so a control is bound to
    // one field at a time.
    unbind(control);
    control->setProperty("pelkoDataField", field);
    Kind kind = Kind::Other;
    if (qobject_cast<QLineEdit*>(control))
        kind = Kind::LineEdit;
    else if (qobject_cast<QTextEdit*>(control))
        kind = Kind::TextEdit;
    else if (qobject_cast<QPlainTextEdit*>(control))
        kind = Kind::PlainTextEdit;
    else if (qobject_cast<QComboBox*>(control))
        kind = Kind::ComboBox;
    else if (qobject_cast<QCheckBox*>(control))
        kind = Kind::CheckBox;
    else if (qobject_cast<QLabel*>(control))
        kind = Kind::Label;
    // The field index is -1 before the first open or for a missing field; openSource finds it
    // again from the property at each open.
    bindings_.push_back({control, fieldIndex(field), kind});
    // Labels and other controls get no connection: they only show.
    auto edited = [this, control] { controlEdited(control); };
    if (auto* le = qobject_cast<QLineEdit*>(control))
        connect(le, &QLineEdit::textChanged, this, edited);
    else if (auto* te = qobject_cast<QTextEdit*>(control))
        connect(te, &QTextEdit::textChanged, this, edited);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(control))
        connect(pe, &QPlainTextEdit::textChanged, this, edited);
    else if (auto* cb = qobject_cast<QComboBox*>(control))
        connect(cb, &QComboBox::currentTextChanged, this, edited);
    else if (auto* ch = qobject_cast<QCheckBox*>(control))
        connect(ch, &QCheckBox::stateChanged, this, edited);
    // showField ignores -1, so a missing field shows nothing.
    if (rs_)
        showField(bindings_.back().field);
}

void DataControl::unbind(QWidget* control)
{
    // Bindings whose widget was destroyed are removed in the same pass.
    bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                   [control](const Binding& b) { return !b.control || b.control == control; }),
                    bindings_.end());
    // Drops every connection from the control to this data control.
    disconnect(control, nullptr, this, nullptr);
}

void DataControl::controlEdited(QWidget* control)
{
    // Changes caused by filling the controls are not edits.
    if (showing_)
        return;
    for (const Binding& b : bindings_) {
        if (b.control != control || b.field < 0 || b.field >= int(values_.size()))
            continue;
        db::Value v;
        // Only the first binding of this control with a valid field is used; a control of another
        // type returns without storing anything.
        if (auto* le = qobject_cast<QLineEdit*>(control))
            v = le->text();
        else if (auto* te = qobject_cast<QTextEdit*>(control))
            v = te->toPlainText();
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(control))
            v = pe->toPlainText();
        else if (auto* cb = qobject_cast<QComboBox*>(control))
            v = cb->currentText();
        else if (auto* ch = qobject_cast<QCheckBox*>(control))
            v = db::Value(ch->isChecked());
        else
            return;
        values_[size_t(b.field)] = v;
        changed_[size_t(b.field)] = true;
        // Other controls bound to the same field follow; the edited control is skipped so its text
        // is not set again while the user types.
        showField(b.field, control);
        emit valueChanged(b.field);
        return;
    }
}

void DataControl::showField(int field, QWidget* except)
{
    if (field < 0 || field >= int(values_.size()))
        return;
    const db::Value& v = values_[size_t(field)];
    const QString text = displayText(v, types_[size_t(field)]);
    // showing_ spans the writes so the controls' change signals are ignored by controlEdited.
    showing_ = true;
    for (const Binding& b : bindings_)
        if (b.field == field && b.control && b.control != except)
            showBinding(b, text, v);
    showing_ = false;
}

void DataControl::showBinding(const Binding& b, const QString& text, const db::Value& v)
{
    QWidget* c = b.control;
    switch (b.kind) {
    case Kind::LineEdit: {
        auto* le = static_cast<QLineEdit*>(c);
        // Setting only a different text avoids a change signal and keeps the cursor where it is.
        if (le->text() != text)
            le->setText(text);
        break;
    }
    case Kind::TextEdit: {
        auto* te = static_cast<QTextEdit*>(c);
        if (te->toPlainText() != text)
            te->setPlainText(text);
        break;
    }
    case Kind::PlainTextEdit: {
        auto* pe = static_cast<QPlainTextEdit*>(c);
        if (pe->toPlainText() != text)
            pe->setPlainText(text);
        break;
    }
    case Kind::ComboBox: {
        auto* cb = static_cast<QComboBox*>(c);
        // An editable combo shows the text; otherwise the matching item is selected, and
        // findText's -1 for no match leaves none selected.
        if (cb->isEditable())
            cb->setEditText(text);
        else
            cb->setCurrentIndex(cb->findText(text));
        break;
    }
    case Kind::CheckBox:
        // A check box shows the value as a bool, not the display text.
        static_cast<QCheckBox*>(c)->setChecked(v.toBool());
        break;
    case Kind::Label: {
        auto* lb = static_cast<QLabel*>(c);
        if (lb->text() != text)
            lb->setText(text);
        break;
    }
    case Kind::Other:
        break;
    }
}

void DataControl::showAll()
{
    // One pass over the bound controls, each showing its own field.
    showing_ = true;
    // Each binding formats its own field, so bindings of one field all get the same text from the
    // same value.
    for (const Binding& b : bindings_) {
        if (!b.control || b.field < 0 || b.field >= int(values_.size()))
            continue;
        const db::Value& v = values_[size_t(b.field)];
        showBinding(b, displayText(v, types_[size_t(b.field)]), v);
    }
    showing_ = false;
}

}  // namespace ui
