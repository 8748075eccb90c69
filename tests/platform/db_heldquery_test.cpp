// A read-only joined query, short or long, held in memory or copied: its recordset
// must give the query's own rows in its order, move, find and keep bookmarks as the
// copy always did, and read the rows again after another connection wrote.
#include "platform/db/recordset.h"
#include "platform/ui/datacontrol.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::Database;
using db::Recordset;
using db::Value;

namespace {

using Rows = std::vector<std::vector<Value>>;

// Materials and their movements in a practice file; a movement's material names
// differ in case and in Croatian letters, so that finds compare as the tables do.
void makeBook(Database& d, int movements)
{
    d.execScript(
        "CREATE TABLE Mat (ID INTEGER PRIMARY KEY, Naziv TEXT(40) COLLATE HR, Cijena DOUBLE);"
        "CREATE TABLE Mov (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDMat INTEGER, Datum DATE, Kol DOUBLE, "
        "Izdano YESNO DEFAULT 0, Napomena TEXT(50) COLLATE HR);"
        "CREATE INDEX Mov_IDMat ON Mov (IDMat);"
        "INSERT INTO Mat VALUES (1, 'Gips', 2.5), (2, 'čelik', 10), (3, 'Žica', NULL), (4, 'ČELIK', 7.25);");
    db::Transaction tx(d);
    for (int i = 0; i < movements; ++i)
        d.exec("INSERT INTO Mov (IDMat, Datum, Kol, Izdano, Napomena) VALUES (?, ?, ?, ?, ?)",
               {i % 4 + 1, QString("2017-%1-%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg(i % 28 + 1, 2, 10, QChar('0')),
                i % 6 == 0 ? Value() : Value(i * 0.5), i % 3 == 0 ? -1 : 0, i % 5 == 0 ? Value() : Value(QString("n%1").arg(i))});
    tx.commit();
}

const QString kJoin = "SELECT Mov.Datum, Mat.Naziv, Mov.Kol, Mat.Cijena, Mov.Izdano, Mov.Napomena, Mov.ID "
                      "FROM Mov JOIN Mat ON Mov.IDMat = Mat.ID WHERE Mov.IDMat IN (1, 2, 4) "
                      "ORDER BY Mov.Datum, Mov.ID";

Rows walk(Recordset& rs)
{
    Rows out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out.push_back(rs.values());
    return out;
}

Rows readAll(const Recordset& rs, int first, int count)
{
    Rows out;
    rs.readRows(first, count, [&](int, qint64, std::vector<Value>& v) {
        out.push_back(v);
        return true;
    });
    return out;
}

// The positions of the rows whose name is "čelik" in any case, as the query gives them.
std::vector<int> celik(const Rows& rows)
{
    std::vector<int> out;
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)][1].toString().compare(QString("čelik"), Qt::CaseInsensitive) == 0) out.push_back(i);
    return out;
}

}  // namespace

TEST(RecordsetHeldQuery, ShortAndLongJoinsGiveTheQueryRowsMovesFindsAndBookmarks)
{
    struct Case {
        int movements;
        bool held;
    };
    for (const Case c : {Case{12, true}, Case{5000, false}}) {
        SCOPED_TRACE(c.movements);
        Database d = Database::memory();
        makeBook(d, c.movements);
        const Rows expected = d.rows(kJoin);
        ASSERT_EQ(expected.size() > size_t(Recordset::heldRows), !c.held);

        Recordset rs(d, kJoin);
        EXPECT_EQ(rs.heldInMemory(), c.held);
        EXPECT_FALSE(rs.updatable());
        EXPECT_THROW(rs.edit(), db::Error);
        EXPECT_EQ(rs.recordCount(), int(expected.size()));
        EXPECT_EQ(rs.fieldIndex("naziv"), 1);
        EXPECT_EQ(rs.values(), expected.front());
        EXPECT_EQ(rs.lastRowField(6), expected.back()[6]);
        const int mid = int(expected.size()) / 2;
        EXPECT_EQ(rs.valuesAt(mid), expected[size_t(mid)]);
        EXPECT_EQ(readAll(rs, 1, int(expected.size())), Rows(expected.begin() + 1, expected.end()));
        EXPECT_EQ(walk(rs), expected);

        // Backwards from the end, a bookmark taken on the way returns to its row.
        rs.moveLast();
        rs.move(-3);
        const db::Bookmark mark = rs.bookmark();
        EXPECT_EQ(rs.absolutePosition(), int(expected.size()) - 4);
        rs.moveFirst();
        rs.setBookmark(mark);
        EXPECT_EQ(rs.values(), expected[expected.size() - 4]);
        EXPECT_TRUE(rs.hasBookmark(mark));

        // Finds compare texts as the tables do ("ČELIK" and "čelik" alike).
        const std::vector<int> found = celik(expected);
        ASSERT_GE(found.size(), 2u);
        rs.moveFirst();
        ASSERT_TRUE(rs.findFirst("Naziv = ?", {"Čelik"}));
        EXPECT_EQ(rs.absolutePosition(), found.front());
        ASSERT_TRUE(rs.findNext("Naziv = ?", {"Čelik"}));
        EXPECT_EQ(rs.absolutePosition(), found[1]);
        ASSERT_TRUE(rs.findLast("Naziv = ?", {"Čelik"}));
        EXPECT_EQ(rs.absolutePosition(), found.back());
        EXPECT_FALSE(rs.findFirst("Naziv = ?", {"Žica"}));
        EXPECT_EQ(rs.absolutePosition(), found.back());
        EXPECT_FALSE(rs.heldInMemory());  // copied for the finds, the bookmarks still good
        rs.setBookmark(mark);
        EXPECT_EQ(rs.values(), expected[expected.size() - 4]);
        EXPECT_EQ(walk(rs), expected);
        EXPECT_EQ(d.scalar("SELECT count(*) FROM " + rs.tempTable()).toInt(), int(expected.size()));
    }
}

TEST(RecordsetHeldQuery, RequeryReadsWhatAnotherConnectionWroteAndKeepsThePlace)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Pelko.mdb");
    {
        Database d(file, Database::Mode::Create);
        makeBook(d, 20);
    }
    Database d(file);
    Database other(file);
    Recordset rs(d, kJoin);
    ASSERT_TRUE(rs.heldInMemory());
    const Rows before = d.rows(kJoin);
    rs.setAbsolutePosition(4);

    // Another workstation adds a movement at the start of the order and deletes one.
    other.exec("INSERT INTO Mov (IDMat, Datum, Kol) VALUES (2, '2016-01-01', 1)");
    other.exec("DELETE FROM Mov WHERE ID = ?", {before[7][6]});
    EXPECT_EQ(walk(rs), before);  // not before the refresh
    rs.setAbsolutePosition(4);
    rs.requery();
    const Rows after = d.rows(kJoin);
    EXPECT_EQ(rs.absolutePosition(), 4);  // the place in the list stays
    EXPECT_EQ(rs.values(), after[4]);
    EXPECT_EQ(walk(rs), after);

    // Grown past what is held: read again into its private table.
    {
        db::Transaction tx(other);
        for (int i = 0; i < Recordset::heldRows; ++i)
            other.exec("INSERT INTO Mov (IDMat, Datum, Kol) VALUES (1, '2018-05-05', ?)", {i});
        tx.commit();
    }
    rs.requery();
    EXPECT_FALSE(rs.heldInMemory());
    const Rows grown = d.rows(kJoin);
    EXPECT_EQ(rs.recordCount(), int(grown.size()));
    EXPECT_EQ(walk(rs), grown);
    other.exec("DELETE FROM Mov WHERE Datum = '2018-05-05'");
    rs.requery();
    EXPECT_EQ(walk(rs), after);
}

TEST(RecordsetHeldQuery, ValuesTakeTheTypeTheirColumnDeclares)
{
    // The columns of a compound query are declared by its first part; the rows of
    // the other parts read back in those types, as the private table stores them.
    Database d = Database::memory();
    makeBook(d, 3);
    struct Case {
        const char* second;  // the second part's value for Mat.Cijena (DOUBLE) and Mat.Naziv (TEXT)
        Value price, name;
    };
    const Case cases[] = {
        {"3, 5", Value(3.0), Value("5")},            // held: exact conversions
        {"'12', 'x'", Value(12.0), Value("x")},      // a number as text: read through the table
        {"'1.5e1', 2.5", Value(15.0), Value("2.5")}, // a real into text: the table's own form
        {"'12 kn', NULL", Value("12 kn"), Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        Recordset rs(d, QString("SELECT Cijena, Naziv FROM Mat WHERE ID = 1 UNION ALL SELECT %1").arg(c.second));
        ASSERT_EQ(rs.recordCount(), 2);
        rs.moveLast();
        EXPECT_EQ(rs.field(0), c.price);
        EXPECT_EQ(rs.field(1), c.name);
        rs.moveFirst();
        EXPECT_EQ(rs.values(), (std::vector<Value>{2.5, "Gips"}));
    }
}

TEST(RecordsetHeldQuery, TheDataControlShowsAJoinedColumnByItsDeclaredType)
{
    Database d = Database::memory();
    makeBook(d, 5);
    ui::DataControl data(nullptr, "Data1");
    data.setConnection(&d);
    data.setRecordSource(kJoin);
    data.refresh();
    EXPECT_TRUE(data.recordset().heldInMemory());
    EXPECT_EQ(data.fieldType(0), db::ColType::Date);
    EXPECT_EQ(data.fieldType(1), db::ColType::Text);
    EXPECT_EQ(data.fieldType(2), db::ColType::Double);
    EXPECT_EQ(data.fieldType(4), db::ColType::YesNo);
}
