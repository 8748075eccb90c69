// The unbilled total of the drawers as the drawer window reads it: remembered between
// readings, it must equal one pass over the rows after every kind of change, made on
// the reading connection or by another workstation, committed or rolled back, and in
// a file whose drawer table was made again or whose remembered total is missing.
#include "invoices/drawerstore.h"
#include "platform/db/database.h"
#include "support/drawerpractice.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

namespace {

class DrawerTotal : public ::testing::Test {
protected:
    // The unbilled drawers summed row by row.
    double summed()
    {
        return pelko
            .scalar("SELECT ifnull(sum(Cijena * Kol), 0) FROM Ladice WHERE Datum > '2016-12-31' "
                    "AND (RnBr IS NULL OR RnBr = '')")
            .toDouble();
    }
    bool remembered()
    {
        return pelko.scalar("SELECT Vrijedi FROM LadiceNenaplaceno WHERE ID = 1").toInt() == 1;
    }
    testsupport::ProgramFolder folder;
    db::Database pelko{"Pelko.mdb"};
    // Another workstation on the same folder.
    db::Database other{"Pelko.mdb"};
    testsupport::DrawerPractice here{pelko};
    testsupport::DrawerPractice there{other};
};

TEST_F(DrawerTotal, EqualsTheRowsAfterEveryChangeOfEitherWorkstation)
{
    EXPECT_EQ(invoices::unbilledDrawerSum(pelko), 0.0);
    const qint64 a = here.drawerRow(1, {2017, 1, 3}, "DM101", 1, 12.349);
    const qint64 b = here.drawerRow(1, {2017, 2, 1}, "DM101", 3, 0.1);
    const qint64 billed = here.drawerRow(1, {2017, 1, 4}, "DM101", 1, 100, 0, "012017");
    const qint64 early = here.drawerRow(1, {2016, 12, 31}, "DM101", 1, 100);  // before the drawers' time
    here.drawerRow(1, {2017, 3, 1}, "DM101", 2, 0);
    here.drawerRow(1, {2017, 3, 2}, "DM101", 1, 7.5, 0, "");  // an emptied mark is unbilled
    pelko.exec("INSERT INTO Ladice (IDPac, Datum, DTP, Kol) VALUES (1, '2017-03-03', 'DM101', 1)");  // no price
    const struct {
        const char* what;
        db::Database* on;
        QString sql;
        db::Params params;
    } steps[] = {
        {"as added", &pelko, "SELECT 1", {}},
        {"a row added there", &other, "INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena) VALUES (1, '2017-04-01', 'DM101', 2, 1.25)", {}},
        {"a price changed there", &other, "UPDATE Ladice SET Cijena = 12.35 WHERE ID = ?", {a}},
        {"a quantity changed here", &pelko, "UPDATE Ladice SET Kol = 4 WHERE ID = ?", {b}},
        {"a row billed there", &other, "UPDATE Ladice SET RnBr = '022017' WHERE ID = ?", {b}},
        {"a billed row taken back here", &pelko, "UPDATE Ladice SET RnBr = NULL WHERE ID = ?", {billed}},
        {"a row moved before the drawers' time", &other, "UPDATE Ladice SET Datum = '2016-12-30' WHERE ID = ?", {a}},
        {"a row moved into it", &pelko, "UPDATE Ladice SET Datum = '2017-05-05' WHERE ID = ?", {early}},
        {"an unbilled row deleted there", &other, "DELETE FROM Ladice WHERE ID = ?", {billed}},
        {"the last row deleted and another added", &other,
         "DELETE FROM Ladice WHERE ID = (SELECT max(ID) FROM Ladice)", {}},
        {"", &other, "INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena) VALUES (1, '2017-06-01', 'DM101', 1, 3)", {}},
        {"a month marked at once", &pelko, "UPDATE Ladice SET RnBr = '032017' WHERE Datum LIKE '2017-03%'", {}},
        {"everything deleted", &other, "DELETE FROM Ladice", {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.on->exec(s.sql, s.params);
        EXPECT_NEAR(invoices::unbilledDrawerSum(pelko), summed(), 1e-9);
        EXPECT_TRUE(remembered());
        // Read again with nothing changed: the remembered total as it is.
        EXPECT_NEAR(invoices::unbilledDrawerSum(pelko), summed(), 1e-9);
    }
    EXPECT_EQ(invoices::unbilledDrawerSum(pelko), 0.0);
}

TEST_F(DrawerTotal, AWriteRolledBackOrCutShortLeavesTheTotalOfTheRows)
{
    const qint64 a = here.drawerRow(1, {2017, 1, 3}, "DM101", 1, 10);
    here.drawerRow(1, {2017, 1, 4}, "DM101", 2, 2.5);
    ASSERT_DOUBLE_EQ(invoices::unbilledDrawerSum(pelko), 15);
    {
        // Changed, deleted and added, then rolled back.
        db::Transaction tx(other);
        other.exec("UPDATE Ladice SET Cijena = 99 WHERE ID = ?", {a});
        other.exec("DELETE FROM Ladice WHERE ID <> ?", {a});
        there.drawerRow(1, {2017, 1, 5}, "DM101", 1, 1000);
    }
    EXPECT_DOUBLE_EQ(invoices::unbilledDrawerSum(pelko), 15);
    {
        // A workstation that stops in the middle of its write: its connection goes
        // with the transaction still open.
        db::Database cut("Pelko.mdb");
        cut.exec("BEGIN IMMEDIATE");
        cut.exec("UPDATE Ladice SET RnBr = '012017'");
        cut.exec("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena) VALUES (1, '2017-02-01', 'DM101', 1, 7)");
    }
    EXPECT_DOUBLE_EQ(invoices::unbilledDrawerSum(pelko), 15);
    // A change committed after the rolled-back ones still counts.
    other.exec("UPDATE Ladice SET Kol = 3 WHERE ID = ?", {a});
    EXPECT_DOUBLE_EQ(invoices::unbilledDrawerSum(pelko), 35);
}

TEST_F(DrawerTotal, ATotalThatCannotBeTrustedIsCountedAgain)
{
    const qint64 a = here.drawerRow(1, {2017, 1, 3}, "DM101", 2, 12.35);
    here.drawerRow(1, {2017, 1, 4}, "DM101", 1, 100, 0, "012017");
    ASSERT_NEAR(invoices::unbilledDrawerSum(pelko), 24.70, 1e-9);

    // The drawer table made again (its triggers go with it) and changed before the
    // total is read.
    pelko.exec("CREATE TABLE LadiceKopija AS SELECT * FROM Ladice");
    pelko.exec("DROP TABLE Ladice");
    pelko.exec("ALTER TABLE LadiceKopija RENAME TO Ladice");
    pelko.exec("UPDATE Ladice SET Cijena = 1 WHERE ID = ?", {a});
    EXPECT_NEAR(invoices::unbilledDrawerSum(pelko), 2, 1e-9);
    // ... and its triggers are back.
    other.exec("UPDATE Ladice SET Cijena = 3 WHERE ID = ?", {a});
    EXPECT_NEAR(invoices::unbilledDrawerSum(pelko), 6, 1e-9);

    // An installation without the remembered total, or with its row lost.
    pelko.exec("DELETE FROM LadiceNenaplaceno");
    EXPECT_NEAR(invoices::unbilledDrawerSum(pelko), 6, 1e-9);
    EXPECT_TRUE(remembered());
    pelko.exec("DROP TRIGGER LadiceNenaplaceno_Izmjena");
    pelko.exec("DROP TRIGGER LadiceNenaplaceno_Brisanje");
    pelko.exec("DROP TABLE LadiceNenaplaceno");
    here.drawerRow(1, {2017, 1, 5}, "DM101", 1, 0.01);
    EXPECT_NEAR(invoices::unbilledDrawerSum(pelko), 6.01, 1e-9);
}

TEST_F(DrawerTotal, AFileHeldForWritingByAnotherWorkstationIsReadAsCommitted)
{
    here.drawerRow(1, {2017, 1, 3}, "DM101", 1, 10);
    ASSERT_DOUBLE_EQ(invoices::unbilledDrawerSum(pelko), 10);
    here.drawerRow(1, {2017, 1, 4}, "DM101", 1, 5);
    db::Transaction writing(other);
    there.drawerRow(1, {2017, 1, 5}, "DM101", 1, 1000);
    // The newer row counted, the uncommitted one not; nothing could be remembered.
    EXPECT_DOUBLE_EQ(invoices::unbilledDrawerSum(pelko), 15);
    writing.commit();
    EXPECT_DOUBLE_EQ(invoices::unbilledDrawerSum(pelko), 1015);
}

}  // namespace
