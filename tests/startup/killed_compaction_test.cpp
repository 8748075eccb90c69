// A requested compaction killed at random moments: the database stays whole, and the
// request stays until a compaction has succeeded.
#include "platform/db/database.h"
#include "startup/compaction.h"
#include "support/killrun.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString integrity(const QString& file)
{
    db::Database d(file);
    return d.scalar("PRAGMA integrity_check").toString();
}

TEST(KilledCompaction, TheDatabaseStaysWholeAndTheRequestRunsAtTheNextStart)
{
    testsupport::ProgramFolder folder;
    {
        // Enough pages that the copy and the rewrite take a while.
        db::Database k("kovradb.mdb");
        db::Transaction tx(k);
        k.exec("CREATE TABLE Balast (ID INTEGER PRIMARY KEY, Tekst TEXT)");
        for (int i = 0; i < 3000; ++i) k.exec("INSERT INTO Balast (Tekst) VALUES (?)", {QString(400, QChar('a' + i % 26))});
        k.exec("DELETE FROM Balast WHERE ID % 2 = 0");
        tx.commit();
    }
    const int kept = 1500;
    const auto summary = testsupport::killRepeatedly(
        PELKO_KILLWORKER, {folder.path(), "compaction"}, 20,
        [&] { folder.write("Kompkovradb", "x"); },
        [&](int i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(integrity("kovradb.mdb"), "ok");
            EXPECT_EQ(db::Database("kovradb.mdb").scalar("SELECT count(*) FROM Balast").toInt(), kept);
            // A copy under the kept name is whole.
            for (const QString& copy : QDir().entryList({"kovra*0.mdb"}, QDir::Files))
                if (copy != "kovradb.mdb") EXPECT_EQ(integrity(copy), "ok") << copy.toStdString();
            // The next start: a request left by the kill is done now, then removed.
            if (QFile::exists("Kompkovradb")) {
                EXPECT_EQ(startup::runRequestedCompaction(QDateTime(QDate(2026, 12, 14), QTime(8, 0))),
                          startup::CompactionResult::Done);
                EXPECT_FALSE(QFile::exists("Kompkovradb"));
                EXPECT_EQ(integrity("kovradb.mdb"), "ok");
            }
        });
    EXPECT_EQ(summary.killed, 20);
}

}  // namespace
