// Two workstations on one program folder, each a real program starting visits at
// the same time, across the appending of a new block of empty rows: every visit
// lands whole in a row of its own.
#include "reception/visitstore.h"
#include "support/programfolder.h"
#include "support/workstations.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

TEST(TwoWorkstations, EveryVisitLandsWholeInItsOwnRow)
{
    testsupport::ProgramFolder folder;
    constexpr int used = 100, free = 150, perWorkstation = 300;
    {
        db::Database pelko("Pelko.mdb");
        db::Transaction tx(pelko);
        reception::appendEmptyVisitRows(pelko, used + free);
        pelko.exec("UPDATE Pelko SET Prezime = 'HORVAT', ID = 'H' || Br WHERE Br <= ?", {used});
        tx.commit();
    }
    const testsupport::WorkstationRun run =
        testsupport::runWorkstations(QStringLiteral("visits"), folder.path(), {"A", "B"}, perWorkstation);
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    // Each workstation's own account of the Br of each of its visits.
    const QHash<QString, QString>& reported = run.printed;
    ASSERT_EQ(reported.size(), 2 * perWorkstation);

    db::Database pelko("Pelko.mdb");
    // The register grew by at least one block while the two worked.
    EXPECT_GT(pelko.scalar("SELECT max(Br) FROM Pelko").toInt(), used + free + reception::visitRowBlock - 1);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Pelko WHERE Prezime = 'HORVAT'").toInt(), used);
    int whole = 0;
    for (const std::vector<db::Value>& r :
         pelko.rows("SELECT Br, Prezime, ID, Dg, Ime, DatRodj, Datum, Vrijeme FROM Pelko WHERE Prezime LIKE 'W*'")) {
        const QString id = r[2].toString();
        SCOPED_TRACE(qPrintable("row " + r[0].toString() + " " + id));
        const QString tag = id.section('-', 0, 0);
        EXPECT_EQ(r[1].toString(), "W" + tag);
        EXPECT_EQ(r[3].toString(), id);
        EXPECT_EQ(r[4].toString(), "IVAN");
        EXPECT_EQ(r[5].toString(), "04.05.1980");
        EXPECT_EQ(r[6].toString(), "07.03.17");
        EXPECT_EQ(r[7].toString(), "10:15:00");
        EXPECT_EQ(reported.value(id).toInt(), r[0].toInt());
        ++whole;
    }
    // One row for each visit: none was written over by the other workstation.
    EXPECT_EQ(whole, 2 * perWorkstation);
}

}  // namespace
