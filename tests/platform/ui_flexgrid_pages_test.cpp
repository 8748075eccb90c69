// A grid showing a long data control reads its lines as they are needed: every line
// still shows its row, its number pattern and its colours, and a text written into
// a line before it was read stays. A screen of a long list in an order of its own
// comes in the list's order whether its length is known or not.
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/flexgrid.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// 2,000 drugs whose names sort apart from their keys (Croatian letters among them).
void makeDrugs(const QString& file, int n)
{
    db::Database d(file, db::Database::Mode::Create);
    d.execScript("CREATE TABLE Lijek (ID INTEGER PRIMARY KEY, Naziv TEXT COLLATE HR, Cijena DOUBLE, Rp TEXT)");
    const QString starts[] = {"Č", "A", "Ž", "c", "Š", "B", "s", "Z"};
    d.exec("BEGIN");
    for (int i = 0; i < n; ++i)
        d.exec("INSERT INTO Lijek VALUES (?, ?, ?, ?)",
               {i + 1, starts[i % 8] + QString::number((i * 7919) % n).rightJustified(5, '0'), i * 0.5,
                i % 3 == 0 ? QString("R") : QString()});
    d.exec("COMMIT");
}

std::vector<std::pair<qint64, QString>> ordered(db::Database& d)
{
    std::vector<std::pair<qint64, QString>> rows;
    for (const auto& r : d.rows("SELECT ID, Naziv FROM Lijek ORDER BY Naziv, rowid"))
        rows.emplace_back(qint64(r[0].toDouble()), r[1].toString());
    return rows;
}

TEST(FlexGridPages, EveryLineShowsItsRowWithItsPatternAndColoursAsItIsRead)
{
    ProgramFolder folder(false);
    const int n = 2000;
    makeDrugs("Lijekovi.mdb", n);
    db::Database check("Lijekovi.mdb");
    const auto expected = ordered(check);

    ui::DataControl data;
    data.setDatabaseName("Lijekovi.mdb");
    data.setRecordSource("SELECT * FROM Lijek ORDER BY Naziv");
    ui::FlexGrid g;
    g.setDataControl(&data);
    ASSERT_TRUE(data.refresh());
    EXPECT_LT(g.model()->rowCount(), n + 1);  // the first lines, not counted yet
    g.setColFormat(3, "#,##0.00");
    g.setLineColours([](const std::vector<ui::FlexGridModel::Cell>& line, QColor& fore, QColor&) {
        if (line.size() > 4 && line[4].text == "R") fore = Qt::red;
    });
    // A text written into a line far below the first screen, before the line was read.
    g.setTextMatrix(1500, 2, "ručno");
    g.setCellBackColor(1700, 2, Qt::yellow);
    ASSERT_EQ(g.rows(), n + 1);

    for (int r = n; r >= 1; --r) {  // from the end, so the pages come out of order
        const auto& [id, name] = expected[size_t(r - 1)];
        ASSERT_EQ(g.textMatrix(r, 1), QString::number(id)) << r;
        EXPECT_EQ(g.textMatrix(r, 2), r == 1500 ? QString("ručno") : name) << r;
        EXPECT_EQ(g.textMatrix(r, 3), QString::number((id - 1) * 0.5, 'f', 2).replace('.', ',')) << r;
        EXPECT_EQ(g.cellForeColor(r, 2), (id - 1) % 3 == 0 ? QColor(Qt::red) : QColor()) << r;
    }
    EXPECT_EQ(g.cellBackColor(1700, 2), QColor(Qt::yellow));
    EXPECT_EQ(g.textMatrix(0, 2), "Naziv");

    // Read again after the rows changed: the new row in its place, nothing kept from before.
    check.exec("INSERT INTO Lijek VALUES (?, ?, ?, ?)", {n + 1, "0 PRVI", 1.0, "R"});
    ASSERT_TRUE(data.refresh());
    ASSERT_EQ(g.rows(), n + 2);
    EXPECT_EQ(g.textMatrix(1, 2), "0 PRVI");
    EXPECT_EQ(g.cellForeColor(1, 2), QColor(Qt::red));
    EXPECT_EQ(g.textMatrix(1501, 2), expected[1499].second);
}

TEST(RecordsetScreens, AScreenOfALongOrderedListIsInTheListsOrderCountedOrNot)
{
    ProgramFolder folder(false);
    const int n = 3000;
    makeDrugs("Lijekovi.mdb", n);
    db::Database d("Lijekovi.mdb");
    const auto expected = ordered(d);
    for (bool counted : {false, true}) {
        db::Recordset rs(d, "SELECT * FROM Lijek ORDER BY Naziv");
        if (counted) ASSERT_EQ(rs.recordCount(), n);
        for (const auto& [first, count] : {std::pair{0, 64}, {100, 64}, {480, 64}, {1500, 64}, {2990, 64}, {0, n}}) {
            std::vector<qint64> got;
            rs.readRows(first, count, [&](int pos, qint64 key, std::vector<db::Value>& values) {
                EXPECT_EQ(values[1].toString(), expected[size_t(pos)].second);
                got.push_back(key);
                return true;
            });
            ASSERT_EQ(int(got.size()), std::min(count, n - first)) << first << (counted ? " counted" : "");
            for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[size_t(first) + i].first);
        }
    }
}

}  // namespace
