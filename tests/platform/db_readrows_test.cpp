// Rows read in one pass from a position on must be the rows the recordset gives
// one position at a time, whatever its shape and whatever was edited since it
// was opened; the cursor does not move.
#include "platform/db/recordset.h"

#include <gtest/gtest.h>
#include <functional>

using db::Database;
using db::Recordset;
using Rows = std::vector<std::vector<db::Value>>;

namespace {

Database people()
{
    Database d = Database::memory();
    d.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, Naziv TEXT COLLATE HR, Grp INTEGER)");
    db::Transaction tx(d);
    const char* names[] = {"Žic", "ana", "Čelik", "ANA", "beta", "cvijet", "Ćup"};
    for (int i = 0; i < 40; ++i)
        d.exec("INSERT INTO T (Naziv, Grp) VALUES (?, ?)", {QString(names[i % 7]) + QString::number(i % 5), i % 3});
    tx.commit();
    return d;
}

Rows onePositionAtATime(const Recordset& rs, int first, int count)
{
    Rows out;
    for (int p = first; p < first + count; ++p) {
        std::vector<db::Value> row = rs.valuesAt(p);
        if (row.empty()) break;
        out.push_back(row);
    }
    return out;
}

Rows inOnePass(const Recordset& rs, int first, int count, int stopAfter = -1)
{
    Rows out;
    int expectedPos = first;
    rs.readRows(first, count, [&](int pos, qint64 key, std::vector<db::Value>& values) {
        EXPECT_EQ(pos, expectedPos++);
        // A table's ID is the row's key (Null: deleted since); a query's rows have keys of their own.
        if (rs.updatable() && !values[0].isNull()) EXPECT_EQ(key, values[0].toInt());
        out.push_back(values);
        return int(out.size()) != stopAfter;
    });
    return out;
}

}  // namespace

TEST(RecordsetReadRows, GivesTheRowsOfEachPositionInOnePass)
{
    struct Shape {
        const char* source;
        db::Params params;
        Recordset::Copy copy = Recordset::Copy::AtOnce;
    };
    const std::vector<Shape> shapes{
        {"T", {}},
        {"SELECT * FROM T WHERE Grp = ?", {1}},
        {"SELECT * FROM T WHERE Grp <> ?1", {2}},  // numbered: keys held in memory
        {"SELECT * FROM T WHERE Grp < 2 ORDER BY Naziv DESC, Grp", {}},
        {"SELECT ID, Naziv FROM T WHERE Grp <> 1 ORDER BY Naziv", {}},
        {"SELECT ID, Naziv FROM T WHERE Grp <> 1 ORDER BY Naziv", {}, Recordset::Copy::InPages},
    };
    // What may have happened to the rows since the open.
    const std::vector<std::pair<const char*, std::function<void(Database&, Recordset&)>>> since{
        {"nothing", [](Database&, Recordset&) {}},
        {"a row edited into another place of the order",
         [](Database&, Recordset& r) {
             if (!r.updatable()) return;
             r.setAbsolutePosition(3);
             r.edit();
             r.setField("Naziv", "aaa");
             r.setField("Grp", 0);
             r.update();
         }},
        {"a row deleted",
         [](Database&, Recordset& r) {
             if (!r.updatable()) return;
             r.setAbsolutePosition(5);
             r.deleteRow();
         }},
        {"a row added outside the condition",
         [](Database&, Recordset& r) {
             if (!r.updatable()) return;
             r.addNew();
             r.setField("Naziv", "dodan");
             r.setField("Grp", 7);
             r.update();
         }},
        {"rows written past the recordset",
         [](Database& d, Recordset&) {
             d.exec("UPDATE T SET Naziv = 'zzz' || Naziv WHERE ID % 4 = 0");
             d.exec("DELETE FROM T WHERE ID = 12");
             d.exec("INSERT INTO T (Naziv, Grp) VALUES ('novi', 1)");
         }},
    };
    for (const Shape& shape : shapes) {
        for (const auto& [what, change] : since) {
            SCOPED_TRACE(std::string(shape.source) + " / " + what);
            Database d = people();
            Recordset rs(d, shape.source, shape.params, shape.copy);
            change(d, rs);
            rs.moveFirst();
            rs.move(2);
            const qint64 at = rs.bookmark();
            const int n = rs.recordCount();
            ASSERT_GT(n, 8);
            EXPECT_EQ(inOnePass(rs, 0, n), onePositionAtATime(rs, 0, n));
            EXPECT_EQ(inOnePass(rs, 4, 3), onePositionAtATime(rs, 4, 3));
            EXPECT_EQ(inOnePass(rs, n - 2, 10), onePositionAtATime(rs, n - 2, 2));  // stops at the end
            EXPECT_EQ(inOnePass(rs, 1, n, 3), onePositionAtATime(rs, 1, 3));        // stopped by the reader
            EXPECT_TRUE(inOnePass(rs, n, 5).empty());
            EXPECT_EQ(rs.bookmark(), at);
            // Nothing is left open: another statement can write at once.
            d.exec("UPDATE T SET Grp = Grp");
        }
    }
}
