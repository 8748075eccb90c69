/*
 * Adds, edits and deletes rows and reads the recordset again. addNew or edit opens a buffer
 * (pending_, with a changed_ flag per column), setField fills it, and update writes only the
 * flagged columns, by INSERT or by UPDATE on rowid. After the write, update brings the held keys
 * or the keyed bookkeeping up to date. cancelUpdate drops the buffer and leaves the database
 * untouched. Each path first settles a position counted from the end.
 */
#include "platform/db/recordset_internal.h"

#include <algorithm>

namespace db {

// ---- editing ----

void Recordset::addNew()
{
    requireUpdatable();
    settle();
    mode_ = EditMode::Add;
    // A new row starts as all Nulls; only columns set afterwards reach the INSERT, so the rest
    // take the table's defaults.
    pending_.assign(names_.size(), Value());
    changed_.assign(names_.size(), false);
}

void Recordset::edit()
{
    requireUpdatable();
    settle();
    loadRow();
    mode_ = EditMode::Edit;
    // The buffer starts as a copy of the row, so field() during the edit also shows the columns
    // left unchanged.
    pending_ = row_;
    changed_.assign(names_.size(), false);
}

void Recordset::setField(int i, const Value& v)
{
    if (mode_ == EditMode::None) throw Error(3020, "Ažuriranje bez Edit ili AddNew.");
    if (i < 0 || i >= fieldCount()) throw Error(3265, QString("Polje %1 ne postoji.").arg(i));
    pending_[size_t(i)] = v;
    changed_[size_t(i)] = true;
}

void Recordset::setField(const QString& name, const Value& v)
{
    int i = fieldIndex(name);
    if (i < 0) throw Error(3265, "Polje " + name + " ne postoji.");
    setField(i, v);
}

void Recordset::update()
{
    if (mode_ == EditMode::None) throw Error(3020, "Ažuriranje bez Edit ili AddNew.");
    QStringList cols;
    Params vals;
    // cols and vals are built in the same order, so the nth placeholder gets the nth changed
    // value.
    for (size_t i = 0; i < names_.size(); ++i)
        if (changed_[i]) {
            cols << quoteName(names_[i]);
            vals.push_back(pending_[i]);
        }
    if (mode_ == EditMode::Add) {
        // The keys held in memory follow the rows added here: all of them.
        if (!keyed_) readAllKeys();
        QString sql = "INSERT INTO " + tableSql_;
        if (cols.isEmpty()) sql += " DEFAULT VALUES";
        else sql += " (" + cols.join(',') + ") VALUES (" + QStringList(cols.size(), "?").join(',') + ")";
        Statement& ins = cached(sql);
        ins.bindAll(vals);
        ins.step();
        ins.reset();
        qint64 key = db_->lastInsertRowId();
        if (keyed_) {
            keepInRecordset(key);
            bound_ = std::max(bound_, key);
            if (kcount_) ++*kcount_;
            kempty_ = false;
            // A new key below the current one moves the current row up by one, so its cached
            // position is dropped; the neighbouring keys and the anchor are dropped too, as the
            // new row may fall between them.
            if (at_ == At::Row && key < cur_) kpos_.reset();
            anchorPos_ = -1;
            nextKey_.reset();
            prevKey_.reset();
        } else {
            // Keys appended out of ascending order turn off the sorted look-up, so positionOf
            // builds its map instead; keys 3, 7 then 5 do this.
            if (!keys_.empty() && key <= keys_.back()) keysRise_ = false;
            keys_.push_back(key);
            mapValid_ = false;
        }
        lastModified_ = key;
    } else {
        const qint64 key = *currentKey();
        // With no column changed no UPDATE runs, but the row still becomes lastModified_.
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols) sets << c + " = ?";
            // The key goes last, to bind the WHERE rowid placeholder after the SET values.
            vals.push_back(key);
            Statement& upd = cached("UPDATE " + tableSql_ + " SET " + sets.join(',') + " WHERE rowid = ?");
            upd.bindAll(vals);
            upd.step();
            upd.reset();
            // An edited row stays in the recordset until requery, whatever its new values.
            if (keyed_) keepInRecordset(key);
        }
        lastModified_ = key;
    }
    mode_ = EditMode::None;
    rowLoaded_ = false;
}

void Recordset::keepInRecordset(qint64 key)
{
    // Only a recordset with a condition can lose a row by its values, and a key already in added_
    // is not checked again.
    if (whereSql_.isEmpty() || std::find(added_.begin(), added_.end(), key) != added_.end()) return;
    Statement& st = cached("SELECT 1 FROM " + tableSql_ + " WHERE rowid = ? AND (" + whereSql_ + ")");
    // The key binds first because its placeholder comes before those of the condition.
    Params p{key};
    p.insert(p.end(), params_.begin(), params_.end());
    st.bindAll(p);
    const bool meets = st.step();
    st.reset();
    // A row that no longer meets the condition is noted in added_.
    if (!meets) added_.push_back(key);
}

void Recordset::cancelUpdate()
{
    mode_ = EditMode::None;
    pending_.clear();
    changed_.clear();
}

void Recordset::deleteRow()
{
    requireUpdatable();
    settle();
    requireRow();
    // The keys held in memory follow the rows deleted and added here: all of them.
    if (!keyed_) readAllKeys();
    const qint64 key = *currentKey();
    Statement& del = cached("DELETE FROM " + tableSql_ + " WHERE rowid = ?");
    del.bind(1, key);
    del.step();
    del.reset();
    if (keyed_) {
        if (kcount_) --*kcount_;
        // Whether the recordset is now empty is unknown, so it is worked out again when asked.
        kempty_.reset();
        anchorPos_ = -1;
        nextKey_.reset();
        prevKey_.reset();
    } else {
        // pos_ stays put: the row that followed the deleted one now stands there, and onDeleted_
        // tells the moves and finds so.
        keys_.erase(keys_.begin() + pos_);
        mapValid_ = false;
    }
    onDeleted_ = true;
    rowLoaded_ = false;
}

void Recordset::requery()
{
    settle();
    // The current row is remembered by key, since its position may change on reading again.
    const std::optional<qint64> current = currentKey();
    if (held_) {
        // A held query is read again into memory (or its table, if it grew long).
        readHeld();
    } else if (!tempTable_.isEmpty()) {
        rowStmt_.reset();
        stmts_.clear();
        db_->exec("DELETE FROM temp." + tempTable_);
        // The rows of a read-only query are read again from its source (in pages:
        // by open()).
        if (copy_ == Copy::AtOnce) db_->exec(fillSql_, sourceParams_);
    }
    open();
    if (keyed_) {
        if (current && keyInRecordset(*current)) standOn(current, std::nullopt, At::Eof);
        return;
    }
    if (current) {
        // If the key is gone, pos_ stays where open() set it.
        int p = positionOf(*current);
        if (p >= 0) pos_ = p;
    }
}

}  // namespace db
