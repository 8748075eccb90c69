// Two workstations on one program folder, each a real program starting visits at
// the same time, across the appending of a new block of empty rows: every visit
// lands whole in a row of its own.
#include "reception/visitstore.h"
#include "support/programfolder.h"

#include <QHash>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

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
    const QStringList tags{"A", "B"};
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const QString& tag : tags) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral(PELKO_VISITWORKER));
        p->setArguments({folder.path(), tag, QString::number(perWorkstation)});
        p->start();
        ASSERT_TRUE(p->waitForStarted(60000));
        workers.push_back(std::move(p));
    }
    // Each workstation's own account of the Br of each of its visits.
    QHash<QString, qint64> reported;
    for (size_t k = 0; k < workers.size(); ++k) {
        QProcess& p = *workers[k];
        ASSERT_TRUE(p.waitForFinished(15 * 60 * 1000)) << "workstation " << qPrintable(tags[int(k)]) << " never ended";
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 2) reported.insert(tags[int(k)] + '-' + parts[0], parts[1].toLongLong());
        }
    }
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
        EXPECT_EQ(reported.value(id), r[0].toInt());
        ++whole;
    }
    // One row for each visit: none was written over by the other workstation.
    EXPECT_EQ(whole, 2 * perWorkstation);
}

}  // namespace
