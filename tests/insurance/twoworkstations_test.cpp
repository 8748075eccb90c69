// Two workstations on one program folder, each a real program entering co-payments
// at the same time: every entry is stored once, whole, in a row of its own.
#include "platform/db/database.h"
#include "reception/visitstore.h"
#include "support/programfolder.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(CoPaymentTwoWorkstations, BothStoreEveryEntry)
{
    testsupport::ProgramFolder folder;
    constexpr int perWorkstation = 150;
    {
        db::Database pelko("Pelko.mdb");
        db::Transaction tx(pelko);
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, MB) VALUES (7, 'HORVAT', 'IVAN', '123456789')");
        reception::appendEmptyVisitRows(pelko, 2);
        reception::writeVisitFields(pelko, 1, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"ID", "7"},
                                               {"Datum", "30.08.17"}, {"D00", "OA001"}});
        tx.commit();
    }
    const QStringList tags{"A", "B"};
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const QString& tag : tags) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral(PELKO_COPAYWORKER));
        p->setArguments({folder.path(), tag, QString::number(perWorkstation)});
        p->start();
        ASSERT_TRUE(p->waitForStarted(60000));
        workers.push_back(std::move(p));
    }
    QHash<QString, qint64> reported;  // "<tag>-<i>" to the ID the workstation saw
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
    const auto rows = pelko.rows("SELECT ID, Prezime, Postupak, IDPac, Datum, MB, Iznos FROM SudjelovanjePacijenata");
    ASSERT_EQ(rows.size(), size_t(2 * perWorkstation));
    for (const auto& r : rows) {
        const QString entry = r[2].toString();
        SCOPED_TRACE(qPrintable(entry));
        EXPECT_EQ(r[1].toString(), "W" + entry.section('-', 0, 0));
        EXPECT_EQ(reported.value(entry), r[0].toInt());
        EXPECT_EQ(r[3].toInt(), 7);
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
    const std::vector<std::pair<QString, QString>> workstations{{"A", "1"}, {"B", "2"}};
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const auto& [tag, visit] : workstations) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral(PELKO_COPAYWORKER));
        p->setArguments({folder.path(), tag, QString::number(rounds), "policy", visit});
        p->start();
        ASSERT_TRUE(p->waitForStarted(60000));
        workers.push_back(std::move(p));
    }
    const QStringList expected{"Broj police: P-11111111119", "Broj police: P-22222222228"};
    for (size_t k = 0; k < workers.size(); ++k) {
        QProcess& p = *workers[k];
        QElapsedTimer waited;
        waited.start();
        // The stand-in's output is read meanwhile.
        while (p.state() != QProcess::NotRunning && waited.elapsed() < 10 * 60 * 1000)
            if (!p.waitForFinished(100)) companion.lines();
        ASSERT_EQ(p.state(), QProcess::NotRunning) << "workstation " << k << " never ended";
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QStringList shown;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty()) shown << QString::fromUtf8(line.trimmed()).section(' ', 1);
        EXPECT_EQ(shown, QStringList(rounds, expected[int(k)]));
    }
    db::Database kovra("kovradb.mdb");
    EXPECT_EQ(kovra.scalar("SELECT count(*) FROM IO_DohvatiOthers").toInt(), 2 * rounds);
}

}  // namespace
