#include "platform/db/recordset_internal.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {
[[noreturn]] void noCurrentRecord() { throw Error(3021, "Nema tekućeg zapisa."); }
}  // namespace

// ---- position ----

bool Recordset::isEmpty() const
{
    if (!keyed_) return keys_.empty() && keyCount() == 0;
    if (!kempty_) kempty_ = !keyAfter(kBeforeAll, 0).has_value();
    return *kempty_;
}

int Recordset::recordCount() const
{
    if (!keyed_) return keyCount();
    if (!kcount_) {
        // A whole table that no other workstation has added to since the open is
        // counted by the database's own count of the table, which reads its
        // narrowest index page by page rather than row by row.
        bool whole = false;
        if (whereSql_.isEmpty() && added_.empty()) {
            Statement& top = cached("SELECT max(rowid) FROM " + tableSql_);
            whole = !top.step() || top.column(0).isNull() || top.columnInt64(0) <= bound_;
            top.reset();
        }
        Statement& st = whole ? cached("SELECT count(*) FROM " + tableSql_)
                              : cached("SELECT count(*) FROM " + tableSql_ + " WHERE " + keyFilter());
        if (!whole) st.bindAll(keyFilterParams());
        kcount_ = st.step() ? int(st.columnInt64(0)) : 0;
        st.reset();
    }
    return *kcount_;
}

int Recordset::knownRecordCount() const
{
    if (!keyed_) return recordCountKnown() ? recordCount() : int(keys_.size());
    if (!kcount_) {
        // The first rows are counted, no further: a short table is then counted whole.
        Statement& st = cached("SELECT count(*) FROM (SELECT 1 FROM " + tableSql_ + " WHERE " + keyFilter() +
                               " LIMIT " + QString::number(endKeys + 1) + ")");
        st.bindAll(keyFilterParams());
        const int first = st.step() ? int(st.columnInt64(0)) : 0;
        st.reset();
        if (first <= endKeys) kcount_ = first;
        else return endKeys;
    }
    return *kcount_;
}

std::optional<int> Recordset::knownPosition() const
{
    if (keyed_) {
        if (at_ != At::Row || onDeleted_) return std::nullopt;
        return kpos_;
    }
    if (endOffset_ >= 0 || onDeleted_ || pos_ < 0) return std::nullopt;
    if (pos_ < int(keys_.size())) return pos_;
    if ((keysWhole_ || totalKnown_) && within(pos_)) return pos_;
    return std::nullopt;
}

std::vector<qint64> Recordset::keysBeside(qint64 key, int count, bool forward) const
{
    std::vector<qint64> keys;
    if (count <= 0) return keys;
    if (keyed_) {
        Statement& st = cached("SELECT rowid FROM " + tableSql_ + " WHERE rowid " + (forward ? ">" : "<") + " ? AND " +
                               keyFilter() + " ORDER BY rowid" + (forward ? "" : " DESC") + " LIMIT ?");
        Params p{key};
        const Params f = keyFilterParams();
        p.insert(p.end(), f.begin(), f.end());
        p.emplace_back(count);
        st.bindAll(p);
        while (st.step()) keys.push_back(st.columnInt64(0));
        st.reset();
        return keys;
    }
    if (!keysWhole_ && !totalKnown_ && tailRead_) {
        // Beside a row of the last keys, before the rows are counted: the rows after
        // it and those before it that the last keys hold.
        const auto it = std::find(tail_.begin(), tail_.end(), key);
        if (it != tail_.end()) {
            const int at = int(it - tail_.begin());
            if (forward) {
                for (int i = at - 1; i >= 0 && int(keys.size()) < count; --i) keys.push_back(tail_[size_t(i)]);
                return keys;
            }
            if (at + count < int(tail_.size())) {
                keys.assign(tail_.begin() + at + 1, tail_.begin() + at + 1 + count);
                return keys;
            }
        }
    }
    const int at = positionOf(key);
    if (at < 0) return keys;
    for (int i = 1; i <= count; ++i) {
        const int pos = forward ? at + i : at - i;
        if (pos < 0 || !within(pos)) break;
        const std::optional<qint64> k = keyAt(pos);
        if (!k) break;
        keys.push_back(*k);
    }
    return keys;
}

std::vector<Value> Recordset::valuesOfKey(qint64 key) const
{
    if (held_)
        return key >= 1 && key <= qint64(heldRows_.size()) ? heldRow(key) : std::vector<Value>(names_.size());
    copyRestFor(key);
    Statement& st = cached("SELECT * FROM " + tableSql_ + " WHERE rowid = ?");
    st.bind(1, key);
    std::vector<Value> row = st.step() ? st.row() : std::vector<Value>(names_.size());
    st.reset();
    return row;
}

bool Recordset::onRow() const { return currentKey().has_value(); }

bool Recordset::hasNext() const
{
    if (endOffset_ >= 0) return endOffset_ > 0;
    if (!keyed_) {
        const int next = onDeleted_ ? pos_ : pos_ + 1;
        return next < 0 || within(next);
    }
    switch (at_) {
    case At::Bof: return !isEmpty();
    case At::Eof: return false;
    case At::Row:
        if (onDeleted_) return keyAfter(cur_, 0).has_value();
        if (!nextKey_) nextKey_ = keyAfter(cur_, 0);
        return nextKey_.has_value();
    }
    return false;
}

bool Recordset::hasPrevious() const
{
    if (endOffset_ >= 0 && endOffset_ + 1 < int(tail_.size())) return true;
    settle();
    if (!keyed_) return within(pos_ - 1);
    switch (at_) {
    case At::Bof: return false;
    case At::Eof: return !isEmpty();
    case At::Row:
        if (onDeleted_) return keyBefore(cur_, 0).has_value();
        if (!prevKey_) prevKey_ = keyBefore(cur_, 0);
        return prevKey_.has_value();
    }
    return false;
}

bool Recordset::eof() const
{
    if (endOffset_ >= 0) return false;
    if (keyed_) return at_ == At::Eof || isEmpty();
    return isEmpty() || (pos_ >= 0 && !within(pos_));
}

bool Recordset::bof() const
{
    if (endOffset_ >= 0) return false;
    if (keyed_) return at_ == At::Bof || isEmpty();
    return isEmpty() || pos_ < 0;
}

int Recordset::absolutePosition() const
{
    if (keyed_) {
        if (at_ != At::Row || onDeleted_) return -1;
        if (!kpos_) {
            // The rows are counted on the shorter side of the current one: a row near
            // the end (a new visit, the last entry) counts the few rows after it.
            const bool fromEnd = kcount_ && bound_ - cur_ < cur_;
            Statement& st = cached("SELECT count(*) FROM " + tableSql_ + " WHERE rowid " + (fromEnd ? ">" : "<") +
                                   " ? AND " + keyFilter());
            Params p{cur_};
            const Params f = keyFilterParams();
            p.insert(p.end(), f.begin(), f.end());
            st.bindAll(p);
            const int counted = st.step() ? int(st.columnInt64(0)) : 0;
            st.reset();
            kpos_ = fromEnd ? *kcount_ - 1 - counted : counted;
        }
        return *kpos_;
    }
    settle();
    if (onDeleted_ || !within(pos_)) return -1;
    return pos_;
}

void Recordset::setAbsolutePosition(int pos)
{
    if (keyed_) {
        if (at_ == At::Row && !onDeleted_ && kpos_ && *kpos_ == pos) {
            rowLoaded_ = false;  // read again
            return;
        }
        const std::optional<qint64> key = keyAtPosition(pos);
        if (!key) throw Error(3001, "Neispravan položaj zapisa.");
        standOn(key, pos, At::Eof);
        return;
    }
    settle();
    if (!within(pos)) throw Error(3001, "Neispravan položaj zapisa.");
    pos_ = pos;
    onDeleted_ = false;
    rowLoaded_ = false;
}

bool Recordset::hasPosition(int pos) const
{
    if (!keyed_) return within(pos);
    return keyAtPosition(pos).has_value();
}

bool Recordset::hasRowAt(int offset) const
{
    if (offset == 0) return onRow();
    settle();
    if (!keyed_) {
        const qint64 p = qint64(pos_) + offset - (onDeleted_ && offset > 0 ? 1 : 0);
        return p >= 0 && p <= std::numeric_limits<int>::max() && within(int(p));
    }
    // On a deleted row the row that followed it is one row after.
    switch (at_) {
    case At::Row:
        if (offset > 0) return keyStep(cur_, offset - 1, true, false).has_value();
        return keyStep(cur_, -offset - 1, false, false).has_value();
    case At::Bof: return offset > 0 && keyStep(kBeforeAll, offset - 1, true, false).has_value();
    case At::Eof: return offset < 0 && keyStep(kAfterAll, -offset - 1, false, false).has_value();
    }
    return false;
}

bool Recordset::isAt(int pos) const
{
    settle();
    if (!keyed_) return !onDeleted_ && pos == pos_ && within(pos);
    if (at_ != At::Row || onDeleted_) return false;
    if (kpos_) return *kpos_ == pos;
    const std::optional<qint64> key = keyAtPosition(pos);
    if (key && *key == cur_) kpos_ = pos;
    return kpos_.has_value();
}

void Recordset::moveFirst()
{
    if (keyed_) {
        stepOn(kBeforeAll, 0, true, 0, At::Eof);
        return;
    }
    endOffset_ = -1;
    pos_ = 0;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::moveLast()
{
    if (keyed_) {
        std::optional<int> last;
        if (kcount_) last = *kcount_ - 1;
        stepOn(kAfterAll, 0, false, last, At::Eof);
        return;
    }
    if (!keysWhole_ && !totalKnown_ && !reverseOrder_.isEmpty() && (tailRead_ || !databaseChanged())) {
        // The last row is read from the end of the order, the rows not counted.
        if (!tailRead_) {
            Statement st(*db_, keysSql(reverseOrder_) + " LIMIT " + QString::number(endKeys));
            st.bindAll(params_);
            while (st.step()) tail_.push_back(st.columnInt64(0));
            st.reset();
            tailRead_ = true;
        }
        if (!tail_.empty()) {
            endOffset_ = 0;
            onDeleted_ = false;
            rowLoaded_ = false;
            return;
        }
    }
    settle();
    pos_ = keyCount() == 0 ? 0 : keyCount() - 1;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::moveNext()
{
    if (keyed_) {
        if (at_ == At::Bof) moveFirst();
        else if (at_ == At::Row) move(1);
        rowLoaded_ = false;
        return;
    }
    if (endOffset_ > 0) {
        --endOffset_;
        rowLoaded_ = false;
        return;
    }
    settle();
    if (onDeleted_) onDeleted_ = false;  // the row that followed the deleted one now stands at pos_
    else if (pos_ < 0 || within(pos_)) ++pos_;
    rowLoaded_ = false;
}

void Recordset::movePrevious()
{
    if (keyed_) {
        if (at_ == At::Eof) moveLast();
        else if (at_ == At::Row) move(-1);
        rowLoaded_ = false;
        return;
    }
    if (endOffset_ >= 0 && endOffset_ + 1 < int(tail_.size())) {
        ++endOffset_;
        rowLoaded_ = false;
        return;
    }
    settle();
    onDeleted_ = false;
    if (pos_ >= 0) --pos_;
    rowLoaded_ = false;
}

void Recordset::move(int rows)
{
    if (keyed_) {
        // On a deleted row the row that followed it takes its position.
        std::optional<int> pos;
        switch (at_) {
        case At::Row:
            if (kpos_) pos = *kpos_ + rows - (onDeleted_ && rows > 0 ? 1 : 0);
            if (rows > 0 || (rows == 0 && onDeleted_)) {
                const int skip = onDeleted_ ? std::max(rows - 1, 0) : rows - 1;
                stepOn(cur_, skip, true, pos, At::Eof);
            } else if (rows < 0) {
                stepOn(cur_, -rows - 1, false, pos, At::Bof);
            } else {
                rowLoaded_ = false;
            }
            break;
        case At::Bof:
            if (rows > 0) stepOn(kBeforeAll, rows - 1, true, rows - 1, At::Eof);
            break;
        case At::Eof:
            if (rows < 0) {
                if (kcount_) pos = *kcount_ + rows;
                stepOn(kAfterAll, -rows - 1, false, pos, At::Bof);
            }
            break;
        }
        return;
    }
    settle();
    if (onDeleted_ && rows > 0) --rows;
    onDeleted_ = false;
    long p = long(pos_) + rows;
    pos_ = p >= -1 && p < long(keys_.size()) ? int(p) : int(std::clamp(p, -1L, long(keyCount())));
    rowLoaded_ = false;
}

Bookmark Recordset::bookmark() const
{
    requireRow();
    return *currentKey();
}

int Recordset::positionOf(qint64 key) const
{
    if (!keysWhole_) {
        // The first and the last keys are looked at before all are read.
        if (const auto it = std::find(keys_.begin(), keys_.end(), key); it != keys_.end()) return int(it - keys_.begin());
        readTail();
        if (!keysWhole_) {
            if (const auto it = std::find(tail_.begin(), tail_.end(), key); it != tail_.end())
                return total_ - 1 - int(it - tail_.begin());
            readAllKeys();
        }
    }
    if (keysRise_) {
        auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
        return it != keys_.end() && *it == key ? int(it - keys_.begin()) : -1;
    }
    if (!mapValid_) {
        posOfKey_.clear();
        posOfKey_.reserve(qsizetype(keys_.size()));
        for (size_t i = 0; i < keys_.size(); ++i) posOfKey_.insert(keys_[i], int(i));
        mapValid_ = true;
    }
    return posOfKey_.value(key, -1);
}

bool Recordset::hasBookmark(Bookmark b) const
{
    if (keyed_) return keyInRecordset(b);
    return positionOf(b) >= 0;
}

void Recordset::setBookmark(Bookmark b, std::optional<int> knownPos)
{
    if (keyed_) {
        if (!keyInRecordset(b)) throw Error(3159, "Neispravna oznaka zapisa.");
        std::optional<int> pos = knownPos;
        if (at_ == At::Row && !onDeleted_ && cur_ == b && kpos_) pos = kpos_;
        standOn(b, pos, At::Eof);
        return;
    }
    if (endOffset_ >= 0 || (!keysWhole_ && !totalKnown_ && tailRead_ && !keys_.empty() &&
                            std::find(keys_.begin(), keys_.end(), b) == keys_.end())) {
        // A row of the last keys before the rows are counted is stood on from the end.
        if (const auto it = std::find(tail_.begin(), tail_.end(), b); it != tail_.end()) {
            endOffset_ = int(it - tail_.begin());
            onDeleted_ = false;
            rowLoaded_ = false;
            return;
        }
    }
    settle();
    int p = positionOf(b);
    if (p < 0) throw Error(3159, "Neispravna oznaka zapisa.");
    pos_ = p;
    onDeleted_ = false;
    rowLoaded_ = false;
}

void Recordset::requireRow() const
{
    if (!currentKey()) noCurrentRecord();
}

void Recordset::loadRow() const
{
    if (rowLoaded_) return;
    requireRow();
    if (held_) {
        row_ = heldRow(*currentKey());
        rowLoaded_ = true;
        return;
    }
    copyRestFor(*currentKey());
    if (!rowStmt_) rowStmt_ = std::make_unique<Statement>(*db_, "SELECT * FROM " + tableSql_ + " WHERE rowid = ?");
    rowStmt_->reset();
    rowStmt_->bind(1, *currentKey());
    if (rowStmt_->step()) {
        row_ = rowStmt_->row();
    } else {
        // Another workstation deleted the row: it reads as Nulls, as a deleted row did.
        row_.assign(names_.size(), Value());
    }
    rowStmt_->reset();
    rowLoaded_ = true;
}

int Recordset::fieldIndex(const QString& name) const
{
    auto it = fieldIndex_.constFind(name.toLower());
    if (it != fieldIndex_.cend()) return *it;
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

Value Recordset::field(int i) const
{
    if (i < 0 || i >= fieldCount()) throw Error(3265, QString("Polje %1 ne postoji.").arg(i));
    if (mode_ != EditMode::None) return pending_[size_t(i)];
    loadRow();
    return row_[size_t(i)];
}

Value Recordset::field(const QString& name) const
{
    int i = fieldIndex(name);
    if (i < 0) throw Error(3265, "Polje " + name + " ne postoji.");
    return field(i);
}

std::vector<Value> Recordset::values() const
{
    if (mode_ != EditMode::None) return pending_;
    loadRow();
    return row_;
}

std::vector<Value> Recordset::valuesAt(int pos) const
{
    std::optional<qint64> key;
    if (keyed_) key = keyAtPosition(pos);
    else key = keyAt(pos);
    if (!key) return {};
    if (held_) return heldRow(*key);
    copyRestFor(*key);
    Statement& st = cached("SELECT * FROM " + tableSql_ + " WHERE rowid = ?");
    st.bind(1, *key);
    std::vector<Value> row = st.step() ? st.row() : std::vector<Value>(names_.size());
    st.reset();
    return row;
}

namespace {
// Resets a statement however the read that stepped it ends.
struct ResetOnExit {
    Statement& st;
    ~ResetOnExit()
    {
        try {
            st.reset();
        } catch (...) {
        }
    }
};

std::vector<Value> withoutKey(const Statement& st)
{
    std::vector<Value> row = st.row();
    row.erase(row.begin());
    return row;
}

bool hasNumberedParams(const QString& sql)
{
    static const QRegularExpression numbered(R"(\?\d|[:@$][A-Za-z_])");
    return sql.contains(numbered);
}
}  // namespace

void Recordset::readRows(int first, int count, const RowReader& each) const
{
    if (first < 0 || count <= 0) return;
    if (keyed_) {
        const std::optional<qint64> start = keyAtPosition(first);
        if (!start) return;
        // Held here, so that a look-up made by each() cannot drop it from the cache.
        const QString sql = "SELECT rowid, * FROM " + tableSql_ + " WHERE rowid >= ? AND " + keyFilter() + " ORDER BY rowid";
        cached(sql);
        const std::shared_ptr<Statement> st = stmts_.value(sql);
        Params p{*start};
        const Params f = keyFilterParams();
        p.insert(p.end(), f.begin(), f.end());
        st->bindAll(p);
        ResetOnExit done{*st};
        for (int pos = first; pos - first < count && st->step(); ++pos) {
            const qint64 key = st->columnInt64(0);
            std::vector<Value> row = withoutKey(*st);
            // A look-up by position after this read steps on from the row read last.
            anchorKey_ = key;
            anchorPos_ = pos;
            if (!each(pos, key, row)) break;
        }
        return;
    }
    // Rows among the first keys are read without counting the rest.
    int end = 0;
    if (qint64(first) + count <= qint64(keys_.size())) {
        end = first + count;
    } else {
        const int n = keyCount();
        if (first >= n) return;
        end = int(std::min<qint64>(qint64(first) + count, n));
    }
    if (held_) {
        for (int pos = first; pos < end; ++pos) {
            const qint64 key = keys_[size_t(pos)];
            std::vector<Value> row = heldRow(key);
            if (!each(pos, key, row)) break;
        }
        return;
    }
    // Many rows from the first on: all the keys at once rather than from both ends.
    if (end - first > endKeys && first < endKeys) readAllKeys();
    if (const std::optional<qint64> last = keyAt(end - 1)) copyRestFor(*last);
    else return;
    // The rows come from one statement in the recordset's order and are matched to
    // the keys held; a row the statement does not give where it is wanted (written
    // since the open, or added here outside the condition) is read by its key.
    const bool byKey = orderIsRowid_ && keysRise_;
    // In an order of its own the statement sorts the whole list before its first row:
    // it is worth it only for a good part of the list; a screen of a long list is
    // read row by row by key.
    const auto manyOfAll = [&] {
        const qint64 wanted = end - first;
        return recordCountKnown() && wanted * 8 >= keyCount();
    };
    const bool streamed = end - first > 1 && (byKey || (first <= 4 * (end - first) && manyOfAll()));
    std::shared_ptr<Statement> stream;
    if (streamed) {
        const bool withWhere = !whereSql_.isEmpty() && !hasNumberedParams(whereSql_);
        QString sql = "SELECT rowid, * FROM " + tableSql_;
        QStringList conditions;
        if (byKey) conditions << "rowid >= ?";
        if (withWhere) conditions << "(" + whereSql_ + ")";
        if (!conditions.isEmpty()) sql += " WHERE " + conditions.join(" AND ");
        sql += " ORDER BY " + (byKey ? QString("rowid") : orderByKeys_);
        cached(sql);
        stream = stmts_.value(sql);
        Params p;
        if (byKey) p.push_back(*keyAt(first));
        if (withWhere) p.insert(p.end(), params_.begin(), params_.end());
        stream->bindAll(p);
        // In the query's own order the rows before the first are passed over.
        if (!byKey)
            for (int skip = first; skip > 0 && stream->step(); --skip) {
            }
    }
    std::optional<ResetOnExit> done;
    if (stream) done.emplace(ResetOnExit{*stream});
    QHash<qint64, std::vector<Value>> ahead;  // rows the statement gave before they were wanted
    constexpr int maxAhead = 256;
    bool streaming = stream != nullptr;
    for (int pos = first; pos < end; ++pos) {
        const std::optional<qint64> wanted = keyAt(pos);
        if (!wanted) break;
        const qint64 key = *wanted;
        std::vector<Value> row;
        bool found = false;
        if (streaming) {
            if (auto it = ahead.find(key); it != ahead.end()) {
                row = std::move(*it);
                ahead.erase(it);
                found = true;
            }
            while (!found && streaming) {
                if (!stream->step()) {
                    streaming = false;
                    break;
                }
                const qint64 got = stream->columnInt64(0);
                if (got == key) {
                    row = withoutKey(*stream);
                    found = true;
                } else if (!(byKey && got < key)) {
                    ahead.insert(got, withoutKey(*stream));
                    // Far out of step (rows edited into other places since the open):
                    // the rest is read row by row.
                    if (ahead.size() > maxAhead) streaming = false;
                    if (byKey) break;  // the wanted row is not among the statement's
                }
            }
            if (!streaming) ahead.clear();
        }
        if (!found) {
            Statement& st = cached("SELECT * FROM " + tableSql_ + " WHERE rowid = ?");
            st.bind(1, key);
            row = st.step() ? st.row() : std::vector<Value>(names_.size());
            st.reset();
        }
        if (!each(pos, key, row)) break;
    }
}

Value Recordset::lastRowField(int i) const
{
    if (i < 0 || i >= fieldCount()) throw Error(3265, QString("Polje %1 ne postoji.").arg(i));
    if (keyed_) {
        Statement& st = cached("SELECT " + quoteName(names_[size_t(i)]) + " FROM " + tableSql_ + " WHERE " + keyFilter() +
                               " ORDER BY rowid DESC LIMIT 1");
        st.bindAll(keyFilterParams());
        Value v = st.step() ? st.column(0) : Value();
        st.reset();
        return v;
    }
    const std::optional<qint64> last = keyAt(keyCount() - 1);
    if (!last) return {};
    if (held_) return heldRow(*last)[size_t(i)];
    copyRestFor(*last);
    Statement& st = cached("SELECT " + quoteName(names_[size_t(i)]) + " FROM " + tableSql_ + " WHERE rowid = ?");
    st.bind(1, *last);
    Value v = st.step() ? st.column(0) : Value();
    st.reset();
    return v;
}

}  // namespace db
