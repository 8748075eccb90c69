/*
 * Finds rows that meet an SQL criterion and moves to them. A keyed recordset asks the database for
 * the nearest rowid past a key. Otherwise scan() finds a position, by a rowid-ordered query when
 * the order is by rowid, or else from the set of matching rowids. When nothing is found, land and
 * landOnKey set noMatch_ and leave the position as it was.
 */
#include "platform/db/recordset_internal.h"

#include <algorithm>
#include <unordered_set>

namespace db {

// ---- finds ----

std::optional<int> Recordset::scan(const QString& criterion, const Params& params, int from, int step)
{
    if (!within(from)) return std::nullopt;
    // A criterion is SQL over the rows: they are found in the private table.
    materialize();
    copyRest();
    if (orderIsRowid_) {
        // Keys rise with the position: let the database find the next key in the direction.
        QString sql = "SELECT rowid FROM " + tableSql_ + " WHERE (" + criterion + ")";
        if (!whereSql_.isEmpty()) sql += " AND (" + whereSql_ + ")";
        sql += step > 0 ? " AND rowid >= ? ORDER BY rowid LIMIT 1" : " AND rowid <= ? ORDER BY rowid DESC LIMIT 1";
        Statement st(*db_, sql);
        // Parameters follow the placeholders' order: the criterion's, the condition's, then the
        // key bound.
        Params all = params;
        all.insert(all.end(), params_.begin(), params_.end());
        all.push_back(keys_[size_t(from)]);
        for (;;) {
            st.reset();
            st.bindAll(all);
            if (!st.step()) return std::nullopt;
            qint64 key = st.column(0).toInt();
            int p = positionOf(key);
            if (p >= 0) return p;
            // A row added by another workstation after the open is not part of this recordset.
            all.back() = step > 0 ? key + 1 : key - 1;
        }
    }
    std::unordered_set<qint64> matching;
    Statement st(*db_, "SELECT rowid FROM " + tableSql_ + " WHERE (" + criterion + ")");
    st.bindAll(params);
    while (st.step()) matching.insert(st.column(0).toInt());
    if (matching.size() < 256) {
        // A few matches (a look-up by a number): their positions, not a walk over
        // every key from the current row on. A single match is looked for in the
        // keys as they stand, without building their map.
        std::optional<int> best;
        for (qint64 key : matching) {
            int p = -1;
            // For up to four matches, with keys unsorted and no map built, a linear search costs
            // less than building the map.
            if (matching.size() <= 4 && keysWhole_ && !keysRise_ && !mapValid_) {
                const auto it = std::find(keys_.begin(), keys_.end(), key);
                if (it != keys_.end()) p = int(it - keys_.begin());
            } else {
                p = positionOf(key);
            }
            // Matches behind the start in the search direction are skipped and the nearest of the
            // rest wins: going forward from 5, positions 3, 9 and 7 give 7.
            if (p < 0 || (step > 0 ? p < from : p > from)) continue;
            if (!best || (step > 0 ? p < *best : p > *best)) best = p;
        }
        return best;
    }
    readAllKeys();
    for (int i = from; i >= 0 && i < int(keys_.size()); i += step)
        if (matching.count(keys_[size_t(i)])) return i;
    return std::nullopt;
}

std::optional<qint64> Recordset::keyFind(const QString& criterion, const Params& params, qint64 from, bool forward)
{
    // The bound is strict, so a search from the current key skips that key; kBeforeAll and
    // kAfterAll cover the whole range.
    const QString sql = "SELECT rowid FROM " + tableSql_ + " WHERE (" + criterion + ") AND " + keyFilter() +
                        (forward ? " AND rowid > ? ORDER BY rowid LIMIT 1" : " AND rowid < ? ORDER BY rowid DESC LIMIT 1");
    Statement& st = cached(sql);
    Params all = params;
    const Params f = keyFilterParams();
    all.insert(all.end(), f.begin(), f.end());
    all.push_back(from);
    st.bindAll(all);
    std::optional<qint64> found;
    if (st.step()) found = st.columnInt64(0);
    st.reset();
    return found;
}

bool Recordset::landOnKey(std::optional<qint64> found)
{
    noMatch_ = !found;
    if (found) standOn(found, std::nullopt, At::Eof);
    return !noMatch_;
}

bool Recordset::land(std::optional<int> found)
{
    noMatch_ = !found;
    if (found) setAbsolutePosition(*found);
    return !noMatch_;
}

bool Recordset::findFirst(const QString& criterion, const Params& params)
{
    if (keyed_) return landOnKey(keyFind(criterion, params, kBeforeAll, true));
    settle();
    return land(scan(criterion, params, 0, 1));
}

bool Recordset::findLast(const QString& criterion, const Params& params)
{
    if (keyed_) return landOnKey(keyFind(criterion, params, kAfterAll, false));
    settle();
    return land(scan(criterion, params, keyCount() - 1, -1));
}

bool Recordset::findNext(const QString& criterion, const Params& params)
{
    if (keyed_) {
        if (at_ == At::Eof) return landOnKey(std::nullopt);
        // From Eof nothing lies ahead; from Bof the search covers every key.
        return landOnKey(keyFind(criterion, params, at_ == At::Bof ? kBeforeAll : cur_, true));
    }
    settle();
    // After a delete, pos_ already holds the row that followed, so the search starts there: pos_ 5
    // gives 5, otherwise 6.
    int from = onDeleted_ ? pos_ : pos_ + 1;
    if (pos_ < 0) from = 0;
    return land(scan(criterion, params, from, 1));
}

bool Recordset::findPrevious(const QString& criterion, const Params& params)
{
    if (keyed_) {
        if (at_ == At::Bof) return landOnKey(std::nullopt);
        return landOnKey(keyFind(criterion, params, at_ == At::Eof ? kAfterAll : cur_, false));
    }
    settle();
    int from = pos_ - 1;
    // Past the last row, the search starts at the last one.
    if (pos_ >= 0 && !within(pos_)) from = keyCount() - 1;
    return land(scan(criterion, params, from, -1));
}

}  // namespace db
