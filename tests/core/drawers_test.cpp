// The automatic fill of the drawers and the one-time price correction.
#include "core/drawers/drawers.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "support/drawerpractice.h"
#include "startup/upgrades.h"
#include "support/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh shared state, a clock fixed at 10 March 2026 09:30 and the same
// catalogue. The clock decides which visit year counts as this year (26) and the timestamp the
// price marker must carry.
class DrawerFill : public ::testing::Test {
protected:
    DrawerFill()
    {
        // The shared state is reset here and again in the destructor, so nothing a test leaves in
        // it reaches the next test.
        core::resetState();
        pclock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        // Each entry is a code, its price and a flag. DM003 carries "0" and is the flagless code
        // of the first test, so it must give no drawer row.
        testsupport::DrawerPractice::catalogue({{"DM001", 10.5, "1"},
                                                {"DM002", 20, "1"},
                                                {"DM003", 7, "0"},
                                                {"DM501", 50, "1"},
                                                {"DM611", 60, "1"},
                                                {"DM101", 12.25, "1"}});
    }
    // Restores the real clock before the state reset, so a test that fails midway still leaves
    // neither behind.
    ~DrawerFill() override
    {
        pclock::reset();
        core::resetState();
    }

    // Members are built in declaration order: the program folder exists before Pelko.mdb is
    // opened, and the practice helper is built on that open database.
    testsupport::ProgramFolder folder;
    db::Database pelko{"Pelko.mdb"};
    testsupport::DrawerPractice practice{pelko};
};

TEST_F(DrawerFill, DrawsTheBillableCodesOfClosedVisitsAndMarksThem)
{
    const qint64 ana = practice.patient("ANIĆ");
    const qint64 convention = practice.patient("KONVENCIJA", "H");
    // Each expected row is written as "code quantity price"; mark is the visit's P9 afterwards,
    // "1" when drawn and null when left undrawn.
    struct Case {
        const char* what;
        qint64 visit;
        QStringList rows;
        db::Value mark;
    };
    // All visits are made before the single fill, so one run has to sort every case. In the first
    // case DM001 sits in slots one and four, so 1 + 2 gives "DM001 3 10.5", and the empty slot
    // adds nothing.
    const std::vector<Case> cases = {
        {"one code in two slots gives one row with the quantities summed",
         practice.visit("02.03.17", ana, {{"DM001", "1"}, {"DM002", "1"}, {"", ""}, {"DM001", "2"}}),
         {"DM001 3 10.5", "DM002 1 20"},
         "1"},
        {"prosthetic and flagless codes give no row, the visit is still drawn",
         practice.visit("03.03.17", ana, {{"DM501", "1"}, {"DM611", "1"}, {"DM003", "1"}}), {}, "1"},
        {"codes not of the form DM### and codes missing from the catalogue are passed over",
         practice.visit("04.03.18", ana, {{"DM01", "1"}, {"XM001", "1"}, {"DM999", "1"}, {"DM101", "2"}}),
         {"DM101 2 12.25"},
         "1"},
        {"a visit of this year is drawn", practice.visit("09.03.26", ana, {{"DM002", "1"}}), {"DM002 1 20"}, "1"},
        {"a visit of 2016 is not", practice.visit("30.12.16", ana, {{"DM002", "1"}}), {}, db::Value()},
        {"an open visit is not", practice.visit("05.03.17", ana, {{"DM002", "1"}}, false), {}, db::Value()},
        {"a convention patient's visit stays undrawn", practice.visit("06.03.17", convention, {{"DM001", "1"}}), {},
         db::Value()},
        {"a patient missing from the register leaves the visit undrawn",
         practice.visit("07.03.17", 99999, {{"DM001", "1"}}), {}, db::Value()},
    };
    // An empty stoppedAtMessage means no visit date halted the fill.
    const core::DrawerFillResult r = core::fillDrawers(pelko);
    EXPECT_TRUE(r.stoppedAtMessage.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(practice.rowsOf(c.visit), c.rows);
        EXPECT_EQ(practice.drawnMark(c.visit), c.mark);
    }
    // The row carries the visit's patient, date and number, and the catalogue's value.
    const auto row = pelko.rows("SELECT IDPac, Datum, BrPosjete, RnBr, Rezerva8 FROM Ladice WHERE DTP = 'DM002' "
                                "ORDER BY ID LIMIT 1")[0];
    // The first DM002 row by ID is case one's. Its stored date 2017-03-02 is the visit's 02.03.17
    // turned into ISO order, and RnBr stays null.
    EXPECT_EQ(row[0].toInt(), ana);
    EXPECT_EQ(row[1].toString(), "2017-03-02");
    EXPECT_EQ(row[2].toInt(), cases[0].visit);
    EXPECT_TRUE(row[3].isNull());
    EXPECT_EQ(row[4].toString(), "V002");

    // A second fill draws nothing again; the undrawn visits are looked at once more.
    const qint64 rows = practice.drawerCount();
    EXPECT_EQ(core::fillDrawers(pelko).visitsDrawn, 0);
    EXPECT_EQ(practice.drawerCount(), rows);
}

TEST_F(DrawerFill, AMalformedVisitDateStopsTheFillAndKeepsWhatWasDrawnBeforeIt)
{
    const qint64 ana = practice.patient("ANIĆ");
    const qint64 before = practice.visit("02.03.17", ana, {{"DM001", "1"}});
    // "2.3.2017" breaks the two-digit day.month.year form. "31.02.17" has the form but names no
    // real day.
    const qint64 bad = practice.visit("2.3.2017", ana, {{"DM001", "1"}});
    const qint64 impossible = practice.visit("31.02.17", ana, {{"DM001", "1"}});
    const qint64 after = practice.visit("04.03.17", ana, {{"DM001", "1"}});
    const core::DrawerFillResult r = core::fillDrawers(pelko);
    EXPECT_EQ(r.stoppedAtMessage, QString("Datum posjete u neispravnom formatu: \n2.3.2017\nkod posjete broj %1, "
                                          "pacijent IME PREZIME.\nMolim ispravite na početnoj stranici!")
                                      .arg(bad));
    // The fill stops at the bad date without undoing the visit drawn before it. Visits after the
    // stop stay unmarked.
    EXPECT_EQ(practice.drawnMark(before), db::Value("1"));
    EXPECT_EQ(practice.rowsOf(before), QStringList{"DM001 1 10.5"});
    for (qint64 v : {bad, impossible, after})
        EXPECT_TRUE(practice.drawnMark(v).isNull()) << v;

    // Once the date is mended, the next date that is no day stops it in its turn.
    pelko.exec("UPDATE Pelko SET Datum = '02.03.17' WHERE Br = ?", {bad});
    EXPECT_TRUE(core::fillDrawers(pelko).stoppedAtMessage.contains("31.02.17"));
    EXPECT_EQ(practice.drawnMark(bad), db::Value("1"));
    EXPECT_TRUE(practice.drawnMark(after).isNull());
}

// The trigger marks visit BrPosjete + 1 as drawn when a row for the visit before it is inserted.
// This works only because w gets the number right after v.
TEST_F(DrawerFill, AVisitDrawnMeanwhileByAnotherWorkstationIsNotDrawnAgain)
{
    // The mark is read again inside the transaction that writes the rows: a visit
    // marked after the list was read gets no second set of rows.
    const qint64 ana = practice.patient("ANIĆ");
    const qint64 v = practice.visit("02.03.17", ana, {{"DM001", "1"}});
    pelko.exec("CREATE TRIGGER drawnElsewhere AFTER INSERT ON Ladice BEGIN "
               "UPDATE Pelko SET P9 = '1' WHERE Br = NEW.BrPosjete + 1; END");
    const qint64 w = practice.visit("03.03.17", ana, {{"DM002", "1"}});
    core::fillDrawers(pelko);
    EXPECT_EQ(practice.rowsOf(v), QStringList{"DM001 1 10.5"});
    EXPECT_TRUE(practice.rowsOf(w).isEmpty());
}

TEST_F(DrawerFill, TheVisitsNotDrawnAreFoundThroughTheirIndexByYear)
{
    // The years before the drawers' time stay out of the range read, and each year's
    // visits are read a page at a time in the index's own order (no sort of all of
    // them). The fill's queries as the data layer hands them to SQLite (an EXPLAIN
    // is passed on as written).
    const QString drawable = "FROM Pelko WHERE CezihKrajPregleda <> 0 AND (P9 IS NULL OR P9 <> '1') AND ";
    // EXPLAIN QUERY PLAN puts the step text in the last column. The steps are joined by newlines
    // so the test can search them.
    auto plan = [this](const QString& sql, const db::Params& params) {
        QStringList steps;
        for (const auto& r : pelko.rows("EXPLAIN QUERY PLAN " + sql, params)) steps << r.back().toString();
        return steps.join('\n');
    };
    // The year query is bounded on both sides ('17' up to '27' here) and must be answered as a
    // range search on PelkoZaLadice.
    const QString years = plan("SELECT DISTINCT substr(Datum, -2) COLLATE HR " + drawable +
                                   "substr(Datum, -2) COLLATE HR >= '17' AND substr(Datum, -2) COLLATE HR <= ?",
                               {"27"});
    // Both forms are accepted because the index may or may not cover every column the query reads.
    EXPECT_TRUE(years.contains("SEARCH Pelko USING COVERING INDEX PelkoZaLadice (<expr>>? AND <expr><?)") ||
                years.contains("SEARCH Pelko USING INDEX PelkoZaLadice (<expr>>? AND <expr><?)"))
        << qPrintable(years);
    // Each page asks for one year and for numbers above the last one seen, 1000 at a time, as
    // keyset paging.
    const QString page =
        plan("SELECT Br, Datum " + drawable + "substr(Datum, -2) COLLATE HR = ? AND Br > ? ORDER BY Br LIMIT 1000",
             {"17", 0});
    // Br may appear in the plan as rowid, so either name is accepted.
    EXPECT_TRUE(page.contains(QRegularExpression("SEARCH Pelko USING INDEX PelkoZaLadice \\(<expr>=\\? AND (Br|rowid)>\\?\\)")))
        << qPrintable(page);
    // A TEMP B-TREE step would mean SQLite sorts the rows itself instead of reading them in index
    // order.
    EXPECT_FALSE(page.contains("TEMP B-TREE")) << qPrintable(page);

    // Visits of two years, numbered across each other, are drawn in number order.
    const qint64 ana = practice.patient("ANIĆ");
    std::vector<qint64> visits;
    // The 2018 and 2017 visits are made in interleaved order. The rows must follow creation
    // (number) order, not year order.
    for (const char* day : {"02.01.18", "03.03.17", "04.02.18", "05.03.17", "06.05.17"})
        visits.push_back(practice.visit(day, ana, {{"DM001", "1"}}));
    core::fillDrawers(pelko);
    std::vector<qint64> drawn;
    for (const auto& r : pelko.rows("SELECT BrPosjete FROM Ladice ORDER BY ID")) drawn.push_back(r[0].toInt());
    EXPECT_EQ(drawn, visits);
}

// The price-correction tests reuse the fill fixture and add an upgrade database plus a way to read
// the marker file.
class DrawerPriceCorrection : public DrawerFill {
protected:
    void upgradeDatabase()
    {
        db::Database upg("upg180717.mdb", db::Database::Mode::Create);
        upg.exec("CREATE TABLE DTP (ID INTEGER PRIMARY KEY, DTP TEXT, Stara DOUBLE, Nova DOUBLE)");
        // DM001 has two rows. The expected prices 9 and 11 come from the 9/11 row, and the 1/1 row
        // must not apply.
        upg.exec("INSERT INTO DTP (DTP, Stara, Nova) VALUES ('DM001', 9, 11), ('DM001', 1, 1), ('DM002', 18, 22)");
    }
    QByteArray marker()
    {
        QFile f(core::drawerPriceMarkerFile());
        // A missing marker reads as an empty array, so a test can compare it without first
        // checking whether the file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(DrawerPriceCorrection, UnbilledRowsOf2017TakeTheOldOrNewPriceAndTheMarkerIsWritten)
{
    upgradeDatabase();
    const qint64 june = practice.drawerRow(1, {2017, 6, 30}, "DM001", 1, 10);
    const qint64 july = practice.drawerRow(1, {2017, 7, 1}, "DM001", 1, 10);
    const qint64 emptyMark = practice.drawerRow(1, {2017, 8, 1}, "DM002", 1, 10, 0, "");
    const qint64 billed = practice.drawerRow(1, {2017, 8, 1}, "DM002", 1, 10, 0, "082017");
    const qint64 newYear = practice.drawerRow(1, {2017, 1, 1}, "DM001", 1, 10);
    const qint64 unknown = practice.drawerRow(1, {2017, 8, 1}, "DM003", 1, 10);
    core::fillDrawers(pelko);
    auto price = [&](qint64 id) { return pelko.scalar("SELECT Cijena FROM Ladice WHERE ID = ?", {id}).toDouble(); };
    // 30 June takes the old price 9 and 1 July the new price 11. An empty billing mark still
    // counts as unbilled (22), and a billed row, a 1 January row and a code absent from the table
    // keep 10.
    EXPECT_EQ(price(june), 9);
    EXPECT_EQ(price(july), 11);
    EXPECT_EQ(price(emptyMark), 22);
    EXPECT_EQ(price(billed), 10);
    EXPECT_EQ(price(newYear), 10);  // only rows after the first day of 2017
    EXPECT_EQ(price(unknown), 10);
    // The whole marker is the fixed clock as ddMMyyhhmmss (100326093000), the text, then CRLF, and
    // nothing more.
    EXPECT_TRUE(QRegularExpression("\\A100326093000: Ispravak cijene DTP-a\r\n\\z")
                    .match(QString::fromLatin1(marker()))
                    .hasMatch())
        << marker().constData();

    // Never again while the marker stays.
    pelko.exec("UPDATE Ladice SET Cijena = 10");
    core::fillDrawers(pelko);
    EXPECT_EQ(price(june), 10);
}

// Without upg180717.mdb nothing is corrected and no marker file appears.
TEST_F(DrawerPriceCorrection, WithoutTheUpgradeDatabaseNothingIsSaidAndNoMarkerIsWritten)
{
    const qint64 june = practice.drawerRow(1, {2017, 6, 30}, "DM001", 1, 10);
    core::fillDrawers(pelko);
    EXPECT_FALSE(QFileInfo::exists(core::drawerPriceMarkerFile()));
    EXPECT_EQ(pelko.scalar("SELECT Cijena FROM Ladice WHERE ID = ?", {june}).toDouble(), 10);
}

TEST_F(DrawerPriceCorrection, ANewInstallationHasItDoneAlready)
{
    // Writing the marker first makes a later fill skip the correction, even with the upgrade
    // database present.
    startup::recordUpgradesDone();
    EXPECT_TRUE(marker().endsWith(": Ispravak cijene DTP-a\r\n"));
    upgradeDatabase();
    const qint64 june = practice.drawerRow(1, {2017, 6, 30}, "DM001", 1, 10);
    core::fillDrawers(pelko);
    EXPECT_EQ(pelko.scalar("SELECT Cijena FROM Ladice WHERE ID = ?", {june}).toDouble(), 10);
}

}  // namespace
