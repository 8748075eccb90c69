// Two workstations on one program folder, each a real program entering co-payments
// at the same time: every entry is stored once, whole, in a row of its own.
#include "platform/db/database.h"
#include "reception/visitstore.h"
#include "support/programfolder.h"
#include "support/workstations.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Two workstations tagged A and B each run the "copayments" scenario perWorkstation times against
// the one visit seeded below. Every stored row is then read back and matched to what its own
// workstation printed.
TEST(CoPaymentTwoWorkstations, BothStoreEveryEntry)
{
    testsupport::ProgramFolder folder;
    // With 150 entries per workstation, the counts below expect 2 × 150 = 300: one reported entry
    // and one stored row for each run.
    constexpr int perWorkstation = 150;
    {
        db::Database pelko("Pelko.mdb");
        // The patient and visit are committed together before either workstation starts.
        db::Transaction tx(pelko);
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, MB) VALUES (7, 'HORVAT', 'IVAN', '123456789')");
        reception::appendEmptyVisitRows(pelko, 2);
        // Row 1 is the visit both workstations use, so every stored row below must carry patient 7
        // and this date.
        reception::writeVisitFields(pelko, 1, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"ID", "7"},
                                               {"Datum", "30.08.17"}, {"D00", "OA001"}});
        tx.commit();
    }
    const testsupport::WorkstationRun run =
        testsupport::runWorkstations(QStringLiteral("copayments"), folder.path(), {"A", "B"}, perWorkstation);
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    const QHash<QString, QString>& reported = run.printed;  // "<tag>-<i>" to the ID the workstation saw
    // Hash keys are unique, so a size of 300 means each of the 300 "<tag>-<i>" keys was reported
    // once.
    ASSERT_EQ(reported.size(), 2 * perWorkstation);

    db::Database pelko("Pelko.mdb");
    const auto rows = pelko.rows("SELECT ID, Prezime, Postupak, IDPac, Datum, MB, Iznos FROM SudjelovanjePacijenata");
    // A lost or doubled insert on either workstation changes this count.
    ASSERT_EQ(rows.size(), size_t(2 * perWorkstation));
    for (const auto& r : rows) {
        // Postupak holds the entry key, for example "B-42".
        const QString entry = r[2].toString();
        SCOPED_TRACE(qPrintable(entry));
        // For "B-42" the surname must be "WB", so a row carrying the other workstation's surname
        // fails here.
        EXPECT_EQ(r[1].toString(), "W" + entry.section('-', 0, 0));
        // value() returns an empty string, and so 0, for a key that was never reported, so an
        // unreported row cannot match.
        EXPECT_EQ(reported.value(entry).toInt(), r[0].toInt());
        EXPECT_EQ(r[3].toInt(), 7);
        // The visit's date "30.08.17" is stored as "2017-08-30".
        EXPECT_EQ(r[4].toString(), "2017-08-30");
        EXPECT_EQ(r[5].toString(), "123456789");
        EXPECT_EQ(r[6].toDouble(), 10.0);
    }
}

}  // namespace

#include "support/companionstandin.h"

namespace {

// Two workstations asking for policies at the same moments, each for its own
// patient: each shows the answer to its own request, never the other's.
TEST(CoPaymentTwoWorkstations, EachShowsItsOwnPolicy)
{
    testsupport::ProgramFolder folder;
    testsupport::CompanionChannels channels{folder};
    // Ten rounds per workstation gives 2 × 10 = 20 policy requests, which the count at the end
    // checks.
    constexpr int rounds = 10;
    {
        db::Database pelko("Pelko.mdb");
        db::Transaction tx(pelko);
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, MB, OIB) VALUES (7, 'HORVAT', 'IVAN', '123456789', "
                   "'11111111119')");
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, MB, OIB) VALUES (8, 'KOVAČ', 'ANA', '987654321', "
                   "'22222222228')");
        reception::appendEmptyVisitRows(pelko, 3);
        reception::writeVisitFields(pelko, 1, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"ID", "7"},
                                               {"Datum", "30.08.17"}});
        reception::writeVisitFields(pelko, 2, {{"Prezime", "KOVAČ"}, {"Ime", "ANA"}, {"ID", "8"},
                                               {"Datum", "30.08.17"}});
        tx.commit();
    }
    // The policy number names the OIB the request was asked for.
    testsupport::CompanionStandIn companion(folder, R"({"rules": [{
        "type": "*", "requestId": "R-{ID}",
        "answers": [
          {"table": "IO_O_DohvatiOthers",
           "values": {"ID": "{IdentifikatorPoruke}", "ID_Poruke": "{IdentifikatorPoruke}", "PolicaValjana": true}},
          {"table": "IO_O_DohvatiOthers_Police",
           "values": {"IDOdgovora": "{IdentifikatorPoruke}", "BrojPolice": "P-{request:2}"}}]}]})",
                                            {.pollMs = 20, .heartbeatMs = 0});
    ASSERT_TRUE(companion.isReady());
    // A gets the argument "1" and B gets "2", matching visit rows 1 and 2 written above. The
    // callback reads companion.lines() during the run.
    const testsupport::WorkstationRun run =
        testsupport::runWorkstations(QStringLiteral("copaypolicies"), folder.path(), {"A", "B"}, rounds, {{"1"}, {"2"}},
                                     [&companion] { companion.lines(); });
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    // expected[0] belongs to A (OIB 11111111119) and expected[1] to B.
    const QStringList expected{"Broj police: P-11111111119", "Broj police: P-22222222228"};
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < rounds; ++i)
            EXPECT_EQ(run.printed.value(QStringList{"A", "B"}[k] + '-' + QString::number(i)), expected[k]) << i;
    db::Database kovra("kovradb.mdb");
    // There must be 20 rows, one per request, with none lost or merged.
    EXPECT_EQ(kovra.scalar("SELECT count(*) FROM IO_DohvatiOthers").toInt(), 2 * rounds);
}

}  // namespace
