#pragma once
// The insurer's DTP catalogue as loaded from table DTP of Lista.mdb: row r holds
// the r-th record (counted from 1; row 0 stays empty), column c the record's field
// c + 1 (the key is not loaded). The catalogue is meant to hold up to 186 records;
// a longer one grows the table rather than being cut.
#include "platform/db/value.h"

#include <QString>
#include <array>
#include <vector>

namespace core {

class DtpTable {
public:
    static constexpr int nominalRecords = 186;
    static constexpr int columns = 9;
    enum Column : int {
        Code = 0,         // five characters, "DM012"
        Name = 1,
        Factor1 = 2,      // shown "0.00", then " × " and Factor2
        Factor2 = 3,
        Amount = 4,       // kuna for quantity 1
        ClassMark = 5,    // one letter, "P" for preventive
        DrawerValue = 6,  // copied into each drawer item
        Unused = 7,       // loaded, not read
        DrawerFlag = 8,   // "1": billed through the drawers of the group invoice
    };
    using Row = std::array<db::Value, columns>;

    DtpTable() { clear(); }
    // Empties every row (row 0 and the nominal 186 rows stay addressable).
    void clear();
    void append(const Row& row);

    // Number of loaded records: rows 1 to recordCount() hold them.
    int recordCount() const { return int(rows_.size()) - 1; }
    // A cell; rows and columns outside the table read as empty text.
    const db::Value& operator()(int row, int column) const;
    QString code(int row) const { return (*this)(row, Code).toString(); }
    QString name(int row) const { return (*this)(row, Name).toString(); }

    // The first loaded row whose code equals the given code exactly (letter case
    // counts), or 0 when none does. Every loaded row is searched; an empty code
    // never matches.
    int find(const QString& code) const;

private:
    std::vector<Row> rows_;
};

}  // namespace core
