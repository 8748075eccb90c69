// The numbers of numbered documents: the next number of a year, renumbering with the
// refusal of a number in use, and the business years accepted.
#include "core/numbering/numbering.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own in-memory database with a bare Racuni table, so the numbers start from
// the rows the test adds.
class Numbering : public ::testing::Test {
protected:
    void SetUp() override
    {
        d.execScript("CREATE TABLE Racuni (ID INTEGER PRIMARY KEY, Broj INTEGER, God INTEGER, Oznaka TEXT)");
    }
    // Only the business-year test sets the clock, but resetting it on every teardown keeps it from
    // reaching other tests.
    void TearDown() override { pclock::reset(); }
    // Inserts a row with a chosen number directly, bypassing numbering, to set up the highest
    // number of a year.
    qint64 row(int number, int year)
    {
        d.exec("INSERT INTO Racuni (Broj, God) VALUES (?, ?)", {number, year});
        return d.lastInsertRowId();
    }
    // The callback inserts the row with the number chosen by addNumberedRow and returns its id,
    // which comes back in NumberedRow.
    core::NumberedRow add(int year, const core::NumberSequence& s)
    {
        return core::addNumberedRow(d, s, year, [&](qint64 number) {
            d.exec("INSERT INTO Racuni (Broj, God) VALUES (?, ?)", {number, year});
            return d.lastInsertRowId();
        });
    }
    qint64 count() { return d.scalar("SELECT count(*) FROM Racuni").toInt(); }
    db::Database d = db::Database::memory();
    const core::NumberSequence racuni{.table = "Racuni"};
};

}  // namespace

// Number 1 is added after 7, yet 2017 continues from 8. The second 2017 call gives 9 because the
// first one's row now counts. 2016 continues from 40, and 2018, which has no rows, starts at 1.
TEST_F(Numbering, TheNextNumberOfAYearFollowsItsHighest)
{
    row(7, 2017);
    row(1, 2017);  // added later, lower: the highest counts, not the last
    row(40, 2016);
    const struct {
        int year;
        qint64 number;
    } cases[] = {{2017, 8}, {2017, 9}, {2016, 41}, {2018, 1}};
    for (const auto& c : cases) {
        const core::NumberedRow made = add(c.year, racuni);
        EXPECT_EQ(made.number, c.number) << c.year;
        EXPECT_EQ(d.scalar("SELECT Broj FROM Racuni WHERE ID = ? AND God = ?", {made.id, c.year}).toInt(), c.number);
    }
}

TEST_F(Numbering, AFullSequenceOrAFailedInsertAddsNothing)
{
    row(5, 2017);
    // With .last = 5 and 5 already used, the next number would be 6, past the limit. No row is
    // added and the id is 0.
    const core::NumberedRow full = add(2017, core::NumberSequence{.table = "Racuni", .last = 5});
    EXPECT_EQ(full.id, 0);
    EXPECT_EQ(count(), 1);
    // Another year of the same register still has its numbers.
    EXPECT_EQ(add(2018, core::NumberSequence{.table = "Racuni", .last = 5}).number, 1);

    // The second statement fails on the missing table Nema. The error propagates as db::Error, and
    // the first insert is rolled back with the transaction.
    EXPECT_THROW(core::addNumberedRow(d, racuni, 2017,
                                      [&](qint64 number) {
                                          d.exec("INSERT INTO Racuni (Broj, God) VALUES (?, 2017)", {number});
                                          d.exec("INSERT INTO Nema VALUES (1)");
                                          return d.lastInsertRowId();
                                      }),
                 db::Error);
    // The two rows are the original 5 of 2017 and the 2018 row numbered 1.
    EXPECT_EQ(count(), 2);  // the row of the failed insert went with its transaction
}

TEST_F(Numbering, RenumberingRefusesANumberInUse)
{
    // Row b holds number 2 of 2017, and the 2016 row holds 3, so the cases can test a clash within
    // a year and a free number in another year.
    const qint64 a = row(1, 2017), b = row(2, 2017);
    row(3, 2016);
    const struct {
        const char* what;
        qint64 number;
        int year;
        core::Renumbering result;
        qint64 broj, god;  // row a afterwards
    } cases[] = {
        {"another invoice's number", 2, 2017, core::Renumbering::Taken, 1, 2017},
        {"its own number", 1, 2017, core::Renumbering::Taken, 1, 2017},
        {"a number of another year", 2, 2016, core::Renumbering::Done, 2, 2016},
        {"0 when free", 0, 2017, core::Renumbering::Done, 0, 2017},
    };
    for (const auto& c : cases) {
        bool alongside = false;
        // The callback must run only when the renumbering is Done. On Taken, row a stays at 1 of
        // 2017.
        EXPECT_EQ(core::renumberRow(d, racuni, a, c.number, c.year, [&] {
                      alongside = true;
                      d.exec("UPDATE Racuni SET Oznaka = 'novi' WHERE ID = ?", {a});
                  }),
                  c.result)
            << c.what;
        EXPECT_EQ(alongside, c.result == core::Renumbering::Done) << c.what;
        EXPECT_EQ(d.scalar("SELECT Broj FROM Racuni WHERE ID = ?", {a}).toInt(), c.broj) << c.what;
        EXPECT_EQ(d.scalar("SELECT God FROM Racuni WHERE ID = ?", {a}).toInt(), c.god) << c.what;
        // Row a is put back after each case, so every case starts from number 1 of 2017.
        d.exec("UPDATE Racuni SET Broj = 1, God = 2017, Oznaka = NULL WHERE ID = ?", {a});
    }
    EXPECT_EQ(d.scalar("SELECT Broj FROM Racuni WHERE ID = ?", {b}).toInt(), 2);
    // An unknown id gives NoSuchRow and must not create a row numbered 9.
    EXPECT_EQ(core::renumberRow(d, racuni, 999, 9, 2017), core::Renumbering::NoSuchRow);
    EXPECT_EQ(d.scalar("SELECT count(*) FROM Racuni WHERE Broj = 9").toInt(), 0);
    EXPECT_EQ(core::numberTakenText(2, 2017), "Postupak se odbija jer već postoji račun broj 2 iz 2017. godine!");
}

// The cases show accepted years run from the lowest bound to the year after today: 2007 is refused
// and 2008 accepted with firstBusinessYear. On 14 December 2026, 2028 is refused, but on 1 January
// 2027 it is accepted.
TEST_F(Numbering, BusinessYearsRunFromTheLowerBoundToNextYear)
{
    const struct {
        QDate today;
        int year, lowest;
        bool accepted;
    } cases[] = {
        {QDate(2026, 12, 14), 2007, core::firstBusinessYear, false},
        {QDate(2026, 12, 14), 2008, core::firstBusinessYear, true},
        {QDate(2026, 12, 14), 2021, core::firstBusinessYear, true},  // past the old limit of 2020
        {QDate(2026, 12, 14), 2027, core::firstBusinessYear, true},
        {QDate(2026, 12, 14), 2028, core::firstBusinessYear, false},
        {QDate(2027, 1, 1), 2028, core::firstBusinessYear, true},
        {QDate(2026, 12, 14), 2012, 2013, false},
        {QDate(2026, 12, 14), 2013, 2013, true},
    };
    for (const auto& c : cases) {
        // The clock is set per case because the upper bound of accepted years depends on the
        // current year.
        pclock::set(QDateTime(c.today, QTime(9, 0)));
        EXPECT_EQ(core::businessYearAccepted(c.year, c.lowest), c.accepted) << c.year << " " << c.lowest;
    }
}
