// A read-only query read in pages must give the rows, the count and the finds of
// the same query copied at once.
#include "platform/db/recordset.h"

#include <gtest/gtest.h>
#include <functional>

using db::Database;
using db::Recordset;

namespace {

constexpr int kRows = 1203;  // more than two pages of first rows

// Movements of seven materials, two of them of one name in other case, with a
// year of only three values: the order has long runs of equal keys, so that a
// page boundary falls inside one.
Database book()
{
    Database d = Database::memory();
    d.exec("CREATE TABLE Mat (ID INTEGER PRIMARY KEY, Naziv TEXT COLLATE HR)");
    d.exec("CREATE TABLE Mov (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDMat INTEGER, Datum TEXT COLLATE HR, Kol DOUBLE)");
    d.exec("CREATE INDEX Mat_Naziv ON Mat (Naziv)");
    d.exec("CREATE INDEX Mov_IDMat ON Mov (IDMat)");
    const char* names[] = {"Gips", "alginat", "Čelik", "GIPS", "Kompozit", "cement", "Žica"};
    for (int i = 0; i < 7; ++i) d.exec("INSERT INTO Mat (ID, Naziv) VALUES (?, ?)", {i + 1, names[i]});
    db::Transaction tx(d);
    for (int i = 0; i < kRows; ++i)
        d.exec("INSERT INTO Mov (IDMat, Datum, Kol) VALUES (?, ?, ?)",
               {i % 7 + 1, QString("%1.03.%2").arg(i % 28 + 1, 2, 10, QChar('0')).arg(QString("99|17|05").split('|')[i % 3]),
                i % 5 == 0 ? db::Value() : db::Value(i * 0.5)});
    tx.commit();
    return d;
}

const QString kQuery = "SELECT Mov.ID, Mat.Naziv, Datum, Kol FROM Mat CROSS JOIN Mov WHERE Mov.IDMat = Mat.ID "
                       "ORDER BY Mat.Naziv, right(Datum, 2)";

std::vector<std::vector<db::Value>> walk(Recordset& rs)
{
    std::vector<std::vector<db::Value>> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out.push_back(rs.values());
    return out;
}

}  // namespace

TEST(RecordsetInPages, ReadsAsTheCopyAtOnceWhateverReadsTheRest)
{
    Database d = book();
    // The query's own rows, as a statement steps through them.
    const auto expected = d.rows(kQuery);
    ASSERT_EQ(int(expected.size()), kRows);

    // Each way of reaching beyond the first rows copies the rest exactly once and
    // in the order of the query, equal keys at the page boundary included.
    const std::vector<std::pair<const char*, std::function<void(Recordset&)>>> reads{
        {"a row beyond the first rows", [](Recordset& r) { r.setAbsolutePosition(900); (void)r.field(0); }},
        {"the values at a position", [](Recordset& r) { (void)r.valuesAt(Recordset::firstRows); }},
        {"the last row", [](Recordset& r) { r.moveLast(); (void)r.field(0); }},
        {"a field of the last row", [](Recordset& r) { (void)r.lastRowField(0); }},
        {"a find", [](Recordset& r) { r.findFirst("Kol IS NULL AND Naziv = ?", {"žica"}); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        Recordset paged(d, kQuery, {}, Recordset::Copy::InPages);
        EXPECT_FALSE(paged.copiedWhole());
        EXPECT_EQ(paged.recordCount(), kRows);  // counted without reading the rows
        EXPECT_EQ(paged.values(), expected[0]);
        EXPECT_EQ(paged.valuesAt(Recordset::firstRows - 1), expected[Recordset::firstRows - 1]);
        EXPECT_FALSE(paged.copiedWhole());
        read(paged);
        EXPECT_TRUE(paged.copiedWhole());
        EXPECT_EQ(walk(paged), expected);
        EXPECT_EQ(d.scalar("SELECT count(*) FROM " + paged.tempTable()).toInt(), kRows);
    }

    Recordset paged(d, kQuery, {}, Recordset::Copy::InPages);
    ASSERT_TRUE(paged.findFirst("Kol IS NULL AND Naziv = ?", {"žica"}));
    Recordset atOnce(d, kQuery);
    ASSERT_TRUE(atOnce.findFirst("Kol IS NULL AND Naziv = ?", {"žica"}));
    EXPECT_EQ(paged.absolutePosition(), atOnce.absolutePosition());
    EXPECT_GT(paged.absolutePosition(), Recordset::firstRows);
}

TEST(RecordsetInPages, ShortQueriesAndQueriesWithALimitAreCopiedAtTheOpen)
{
    Database d = book();
    struct Case {
        const char* sql;
        int rows;
    };
    const Case cases[] = {
        {"SELECT Naziv FROM Mat ORDER BY Naziv", 7},
        {"SELECT Mov.ID FROM Mov JOIN Mat ON Mov.IDMat = Mat.ID WHERE Naziv = 'x'", 0},
        {"SELECT ID FROM Mov ORDER BY ID LIMIT 600", 600},
        {"SELECT ID FROM Mov ORDER BY ID DESC LIMIT 10 OFFSET 5", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        Recordset rs(d, c.sql, {}, Recordset::Copy::InPages);
        EXPECT_TRUE(rs.copiedWhole());
        EXPECT_EQ(rs.recordCount(), c.rows);
        EXPECT_EQ(d.scalar("SELECT count(*) FROM " + rs.tempTable()).toInt(), c.rows);
    }
}

TEST(RecordsetInPages, CountsQueriesWhoseOrderWordsAreNotTheClosingOrder)
{
    Database d = book();
    // Words "order by" inside texts, names, a window and a subquery stay; the count
    // matches the rows of each query and the rows come in its order.
    const QString queries[] = {
        "SELECT Mov.ID, 'x) order by (' AS t, row_number() OVER (ORDER BY Datum) AS n FROM Mov "
        "WHERE IDMat IN (SELECT ID FROM Mat ORDER BY Naziv) ORDER BY n DESC",
        "SELECT Mov.ID AS \"order by\", Kol FROM Mov JOIN Mat ON Mov.IDMat = Mat.ID WHERE Kol > ? ORDER BY Kol, Mov.ID",
        "SELECT ID FROM Mov WHERE Datum LIKE ? UNION ALL SELECT ID FROM Mov WHERE IDMat = 3 ORDER BY 1",
        "SELECT Mov.ID, Naziv FROM Mov, Mat WHERE Mov.IDMat = Mat.ID AND Naziv <> 'order by x'",
    };
    const db::Params params[] = {{}, {10}, {"*.99"}, {}};
    for (size_t i = 0; i < std::size(queries); ++i) {
        SCOPED_TRACE(queries[i].toStdString());
        Recordset whole(d, queries[i], params[i]);
        Recordset paged(d, queries[i], params[i], Recordset::Copy::InPages);
        ASSERT_GT(whole.recordCount(), Recordset::firstRows);
        EXPECT_FALSE(paged.copiedWhole());
        EXPECT_EQ(paged.recordCount(), whole.recordCount());
        EXPECT_EQ(walk(paged), walk(whole));
    }
}

TEST(RecordsetInPages, AChangeBeforeTheRestIsReadGivesTheRowsAsTheyAreThen)
{
    Database d = book();
    Recordset paged(d, kQuery, {}, Recordset::Copy::InPages);
    ASSERT_FALSE(paged.copiedWhole());
    // Rows of the first page go: passing over the copied rows in the new result
    // would lose rows, so the whole query is read again.
    d.exec("DELETE FROM Mov WHERE IDMat IN (SELECT ID FROM Mat WHERE Naziv = 'alginat')");
    const int left = d.scalar("SELECT count(*) FROM Mov").toInt();
    paged.setAbsolutePosition(kRows - 1);
    (void)paged.field(0);
    EXPECT_TRUE(paged.copiedWhole());
    EXPECT_EQ(paged.recordCount(), kRows);  // the count of the open, as the row keys
    Recordset now(d, kQuery);
    const auto current = walk(now);
    const auto seen = walk(paged);
    ASSERT_EQ(int(current.size()), left);
    for (int i = 0; i < left; ++i) ASSERT_EQ(seen[size_t(i)], current[size_t(i)]) << i;
    // The rows beyond those of the query read as Nulls, as deleted rows do.
    EXPECT_TRUE(seen.back()[0].isNull());

    // A requery counts and copies afresh.
    paged.requery();
    EXPECT_EQ(paged.recordCount(), left);
    EXPECT_FALSE(paged.copiedWhole());
    EXPECT_EQ(walk(paged), current);
}
