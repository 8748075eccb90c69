#include "platform/db/recordset_internal.h"

#include <algorithm>

namespace db {

// ---- keys read from both ends ----

int Recordset::keyCount() const
{
    if (!keysWhole_ && !totalKnown_) countKeys();
    return keysWhole_ ? int(keys_.size()) : total_;
}

void Recordset::settle() const
{
    if (endOffset_ < 0) return;
    const qint64 key = tail_[size_t(endOffset_)];
    const int fromEnd = endOffset_;
    endOffset_ = -1;
    pos_ = -1;
    const bool changed = databaseChanged();
    countKeys();
    if (changed) {
        // The keys were read afresh: the row keeps its place by its key.
        const auto it = std::find(keys_.begin(), keys_.end(), key);
        pos_ = it != keys_.end() ? int(it - keys_.begin()) : std::clamp(keyCount() - 1 - fromEnd, 0, keyCount());
    } else {
        pos_ = keyCount() - 1 - fromEnd;
    }
}

void Recordset::countKeys() const
{
    settle();
    if (keysWhole_ || totalKnown_) return;
    if (databaseChanged()) {
        // Rows may have come or gone since the first keys were read: all the keys
        // as they stand now, the current row keeping its place by key.
        readAllKeys();
    } else {
        QString count = "SELECT count(*) FROM " + tableSql_;
        if (!whereSql_.isEmpty()) count += " WHERE " + whereSql_;
        if (const std::optional<qint64> kept = db_->keptCount(count, params_)) {
            total_ = int(*kept);
        } else {
            total_ = db_->scalar(count, params_).toInt();
            db_->keepCount(count, params_, total_);
        }
        keysWhole_ = int(keys_.size()) >= total_;
    }
    totalKnown_ = true;
}

std::optional<qint64> Recordset::keyAt(int pos) const
{
    if (pos < 0) return std::nullopt;
    if (pos < int(keys_.size())) return keys_[size_t(pos)];
    if (keysWhole_) return std::nullopt;
    if (pos >= keyCount()) return std::nullopt;
    if (keysWhole_) return keyAt(pos);
    if (!tailRead_ && pos >= total_ - endKeys) readTail();
    if (!keysWhole_ && pos >= total_ - int(tail_.size())) return tail_[size_t(total_ - 1 - pos)];
    readAllKeys();
    return keyAt(pos);
}

void Recordset::readTail() const
{
    settle();
    countKeys();
    if (keysWhole_ || tailRead_) return;
    if (databaseChanged()) {
        readAllKeys();
        return;
    }
    const int want = std::min(endKeys, total_ - int(keys_.size()));
    Statement st(*db_, keysSql(reverseOrder_) + " LIMIT " + QString::number(want));
    st.bindAll(params_);
    while (st.step()) tail_.push_back(st.columnInt64(0));
    st.reset();
    tailRead_ = true;
    if (int(keys_.size() + tail_.size()) >= total_) {
        // The two ends meet: the keys are whole.
        for (auto it = tail_.rbegin(); it != tail_.rend(); ++it) keys_.push_back(*it);
        tail_.clear();
        keysWhole_ = true;
        mapValid_ = false;
    }
}

void Recordset::readAllKeys() const
{
    settle();
    if (keysWhole_) return;
    // The current row's key, when known, keeps its place if rows came or went.
    std::optional<qint64> current;
    if (!onDeleted_ && pos_ >= 0 && pos_ < int(keys_.size())) current = keys_[size_t(pos_)];
    else if (!onDeleted_ && tailRead_ && pos_ < total_ && pos_ >= total_ - int(tail_.size()))
        current = tail_[size_t(total_ - 1 - pos_)];
    const bool changed = databaseChanged();
    std::vector<qint64> all;
    all.reserve(size_t(total_));
    Statement st(*db_, keysSql(orderByKeys_));
    st.bindAll(params_);
    while (st.step()) all.push_back(st.columnInt64(0));
    st.reset();
    keys_ = std::move(all);
    tail_.clear();
    keysWhole_ = true;
    totalKnown_ = true;
    mapValid_ = false;
    if (changed && current) {
        const auto it = std::find(keys_.begin(), keys_.end(), *current);
        if (it != keys_.end()) pos_ = int(it - keys_.begin());
    }
    pos_ = std::min(pos_, int(keys_.size()));
}

}  // namespace db
