// The total of the unbilled drawers that the database keeps as drawer rows come, change
// and go: after every kind of change it equals the sum over the rows themselves, and
// an older installation gets it from the rows it already has.
#include "invoices/drawerstore.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"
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
    qint64 row(const char* date, double quantity, const db::Value& price, const db::Value& mark = {})
    {
        pelko.exec("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, RnBr) VALUES (1, ?, 'DM101', ?, ?, ?)",
                   {QString::fromLatin1(date), quantity, price, mark});
        return pelko.lastInsertRowId();
    }
    testsupport::ProgramFolder folder;
    db::Database pelko{"Pelko.mdb"};
};

TEST_F(DrawerTotal, FollowsEveryChangeOfTheDrawers)
{
    EXPECT_EQ(invoices::unbilledDrawerSum(pelko), 0.0);
    const qint64 a = row("2017-01-03", 1, 12.349);
    const qint64 b = row("2017-02-01", 3, 0.1);
    const qint64 billed = row("2017-01-04", 1, 100, "012017");
    const qint64 early = row("2016-12-31", 1, 100);  // before the drawers' time
    row("2017-03-01", 2, db::Value());               // no price
    row("2017-03-02", 1, 7.5, "");                   // an emptied mark is unbilled
    const struct {
        const char* what;
        QString sql;
        db::Params params;
    } steps[] = {
        {"as added", "SELECT 1", {}},
        {"a price changed", "UPDATE Ladice SET Cijena = 12.35 WHERE ID = ?", {a}},
        {"a quantity changed", "UPDATE Ladice SET Kol = 4 WHERE ID = ?", {b}},
        {"a row billed", "UPDATE Ladice SET RnBr = '022017' WHERE ID = ?", {b}},
        {"a billed row taken back", "UPDATE Ladice SET RnBr = NULL WHERE ID = ?", {billed}},
        {"a row moved before the drawers' time", "UPDATE Ladice SET Datum = '2016-12-30' WHERE ID = ?", {a}},
        {"a row moved into it", "UPDATE Ladice SET Datum = '2017-05-05' WHERE ID = ?", {early}},
        {"an unbilled row deleted", "DELETE FROM Ladice WHERE ID = ?", {billed}},
        {"a billed row deleted", "DELETE FROM Ladice WHERE ID = ?", {b}},
        {"a month marked at once", "UPDATE Ladice SET RnBr = '032017' WHERE Datum LIKE '2017-03%'", {}},
        {"everything deleted", "DELETE FROM Ladice", {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        pelko.exec(s.sql, s.params);
        EXPECT_NEAR(invoices::unbilledDrawerSum(pelko), summed(), 1e-9);
    }
    EXPECT_EQ(invoices::unbilledDrawerSum(pelko), 0.0);
}

TEST_F(DrawerTotal, AnOlderInstallationTakesItFromItsRows)
{
    pelko.exec("DROP TABLE LadiceNenaplaceno");
    for (const char* trigger : {"LadiceNenaplaceno_Unos", "LadiceNenaplaceno_Brisanje", "LadiceNenaplaceno_Izmjena"})
        pelko.exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger)));
    row("2017-01-03", 2, 12.35);
    row("2017-01-04", 1, 100, "012017");
    row("2018-06-30", 1, 0.01);
    schema::ensureAll();
    EXPECT_NEAR(invoices::unbilledDrawerSum(pelko), 24.71, 1e-9);
    row("2018-07-01", 1, 1);  // and follows from then on
    EXPECT_NEAR(invoices::unbilledDrawerSum(pelko), 25.71, 1e-9);
}

}  // namespace
