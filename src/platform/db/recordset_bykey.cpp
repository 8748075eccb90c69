#include "platform/db/recordset_internal.h"

#include <cstdlib>

namespace db {

// ---- positioned by key ----

Statement& Recordset::cached(const QString& sql) const { return cachedStatement(stmts_, *db_, sql); }

QString Recordset::keyFilter() const
{
    QString f = "rowid <= ?";
    if (!whereSql_.isEmpty()) f += " AND (" + whereSql_ + ")";
    if (!added_.empty()) {
        // Rows added through this recordset stay in it even when they do not meet its condition.
        QStringList keys;
        for (qint64 k : added_) keys << QString::number(k);
        f = "(" + f + " OR rowid IN (" + keys.join(',') + "))";
    }
    return f;
}

Params Recordset::keyFilterParams() const
{
    Params p{bound_};
    p.insert(p.end(), params_.begin(), params_.end());
    return p;
}

std::optional<qint64> Recordset::keyStep(qint64 key, int skip, bool forward, bool withRow) const
{
    // With the row: the move reads the row it lands on in the same statement.
    QString sql = QString("SELECT rowid") + (withRow ? ", *" : "") + " FROM " + tableSql_ + " WHERE rowid " +
                  (forward ? ">" : "<") + " ? AND " + keyFilter() + " ORDER BY rowid" + (forward ? "" : " DESC") +
                  " LIMIT 1";
    if (skip > 0) sql += " OFFSET " + QString::number(skip);
    Statement& st = cached(sql);
    Params p{key};
    const Params f = keyFilterParams();
    p.insert(p.end(), f.begin(), f.end());
    st.bindAll(p);
    std::optional<qint64> found;
    if (st.step()) {
        found = st.columnInt64(0);
        if (withRow) {
            fetched_ = st.row();
            fetched_.erase(fetched_.begin());
        }
    }
    st.reset();
    return found;
}

std::optional<qint64> Recordset::keyAfter(qint64 key, int skip) const { return keyStep(key, skip, true, false); }
std::optional<qint64> Recordset::keyBefore(qint64 key, int skip) const { return keyStep(key, skip, false, false); }

void Recordset::stepOn(qint64 from, int skip, bool forward, std::optional<int> pos, At otherwise)
{
    // The neighbour that hasNext() or hasPrevious() found is taken without a search.
    std::optional<qint64> key;
    bool withRow = false;
    if (skip == 0 && at_ == At::Row && !onDeleted_ && from == cur_ && (forward ? nextKey_ : prevKey_)) {
        key = forward ? nextKey_ : prevKey_;
    } else {
        key = keyStep(from, skip, forward, true);
        withRow = true;
    }
    standOn(key, pos, otherwise);
    if (key && withRow) {
        row_ = std::move(fetched_);
        rowLoaded_ = true;
    }
}

bool Recordset::keyInRecordset(qint64 key) const
{
    Statement& st = cached("SELECT 1 FROM " + tableSql_ + " WHERE rowid = ? AND " + keyFilter());
    Params p{key};
    const Params f = keyFilterParams();
    p.insert(p.end(), f.begin(), f.end());
    st.bindAll(p);
    const bool found = st.step();
    st.reset();
    return found;
}

std::optional<qint64> Recordset::keyAtPosition(int pos) const
{
    if (pos < 0 || (kcount_ && pos >= *kcount_)) return std::nullopt;
    // Steps from the nearest row whose position is known: the first, the last (when
    // the rows were counted), the current one or the one read last by position (a
    // grid reads rows in turn). The table is never counted for a move.
    struct From {
        qint64 key;
        int pos;
    };
    std::vector<From> from{{kBeforeAll, -1}};
    if (kcount_) from.push_back({kAfterAll, *kcount_});
    if (at_ == At::Row && !onDeleted_ && kpos_) from.push_back({cur_, *kpos_});
    if (anchorPos_ >= 0) from.push_back({anchorKey_, anchorPos_});
    const From* best = nullptr;
    for (const From& f : from)
        if (!best || std::abs(f.pos - pos) < std::abs(best->pos - pos)) best = &f;
    const int d = pos - best->pos;
    std::optional<qint64> key = d == 0 ? std::optional<qint64>(best->key)
                                : d > 0 ? keyAfter(best->key, d - 1)
                                        : keyBefore(best->key, -d - 1);
    if (key) {
        anchorKey_ = *key;
        anchorPos_ = pos;
    }
    return key;
}

void Recordset::standOn(std::optional<qint64> key, std::optional<int> pos, At otherwise)
{
    nextKey_.reset();
    prevKey_.reset();
    onDeleted_ = false;
    rowLoaded_ = false;
    if (key) {
        at_ = At::Row;
        cur_ = *key;
        kpos_ = pos;
    } else {
        at_ = otherwise;
        kpos_.reset();
    }
}

std::optional<qint64> Recordset::currentKey() const
{
    if (keyed_) {
        if (at_ != At::Row || onDeleted_) return std::nullopt;
        return cur_;
    }
    if (endOffset_ >= 0) return tail_[size_t(endOffset_)];
    if (onDeleted_ || !within(pos_)) return std::nullopt;
    return keyAt(pos_);
}

}  // namespace db
