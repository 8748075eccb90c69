#pragma once
// The practice's four procedure catalogues behind the main window's 153 procedure
// links al1(0) to al1(152), and the captions and hints those links show.
#include "platform/db/value.h"

#include <QString>
#include <array>
#include <vector>

namespace core {

struct ProcedureCatalogue {
    enum Column : int { Code = 0, Points = 1, Minutes = 2, Description = 3 };
    using Row = std::array<db::Value, 4>;

    QString table;     // table of Pelko.mdb
    QString pattern;   // what a code must look like ("#####", "PZZ##")
    int linkOffset;    // index of the first main-window link
    std::vector<Row> rows;

    ProcedureCatalogue(QString t, QString p, int offset, int capacity)
        : table(std::move(t)), pattern(std::move(p)), linkOffset(offset)
    {
        Row empty;
        empty.fill(db::Value(QString()));
        rows.assign(size_t(capacity), empty);
    }
    int capacity() const { return int(rows.size()); }
    QString code(int k) const { return rows.at(size_t(k))[Code].toString(); }
};

struct ProcedureLink {
    QString caption;
    QString hint;
};

constexpr int procedureLinkCount = 153;

}  // namespace core
