/*
 * Keeps DTP records in a vector whose row 0 is a blank placeholder, so records start at row 1;
 * reads and lookups outside the loaded rows fall back to empty text or row 0.
 */
#include "core/state/dtptable.h"

namespace core {

namespace {
const db::Value& emptyValue()
{
    // One shared empty value, so out-of-range reads can return a reference that outlives the call.
    static const db::Value empty{QString()};
    return empty;
}

DtpTable::Row emptyRow()
{
    DtpTable::Row r;
    r.fill(db::Value(QString()));
    return r;
}
}  // namespace

void DtpTable::clear()
{
    rows_.assign(1, emptyRow());
}

void DtpTable::append(const Row& row)
{
    rows_.push_back(row);
}

const db::Value& DtpTable::operator()(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= columns)
        return emptyValue();
    return rows_[size_t(row)][size_t(column)];
}

int DtpTable::find(const QString& code) const
{
    if (code.isEmpty())
        return 0;
    // Starts at 1 so the blank row 0 never matches; Null code cells are skipped rather than
    // compared.
    for (int r = 1; r < int(rows_.size()); ++r) {
        const db::Value& v = rows_[size_t(r)][Code];
        if (!v.isNull() && v.toString() == code)
            return r;
    }
    return 0;
}

}  // namespace core
