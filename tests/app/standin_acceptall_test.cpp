// The stand-in's script for trying the program by hand (accept-all.json) answers
// every kind of message the program sends as the network accepts it, so that each
// list of answers shows the message accepted: the daily overview's visit report and
// e-prescription, the e-referral with its finding, the confirmed cancellation and the
// co-payment authorization.
#include "core/companion/cancellation.h"
#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "reception/dailyoverview.h"
#include "support/companionstandin.h"
#include "support/programfolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray acceptAllScript()
{
    QFile f(PELKO_TEST_DATA "/../tools/kovrastandin/accept-all.json");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AcceptAllScript, EveryMessageKindIsAcknowledgedWhereItsListLooks)
{
    testsupport::ProgramFolder folder;
    testsupport::CompanionChannels channels(folder);
    const QByteArray script = acceptAllScript();
    ASSERT_FALSE(script.isEmpty());
    const QDateTime visit(pclock::today(), QTime(9, 30));

    core::QueuedMessage report, prescription, referral, authorization;
    {
        db::Database pelko("Pelko.mdb");
        pelko.exec("INSERT INTO Recepti (Sifra, NazivLijeka, Oblik) VALUES ('L001', 'AMOKSICILIN', 'kaps.')");
        db::Database k(core::kovraDatabaseName);
        db::Transaction tx(k);
        core::insertByPosition(k, "StomEncounterReport", {{0, 501}},
                               {{"DatumVrijemePosjeta", visit}, {"Prezime", "KOVAČIĆ"}, {"Ime", "ŽELJKA"}});
        report = core::addQueueRow(k, "StomIzvjesceOPosjetu", 501);
        core::insertByPosition(k, "ReceptHRV", {{0, 502}},
                               {{"DatumVrijemePropisivanja", visit}, {"PrezimePacijenta", "KOVAČIĆ"},
                                {"ImePacijenta", "ŽELJKA"}});
        core::insertByPosition(k, "ReceptHRVLijekovi", {{0, 503}, {1, 502}}, {{"SifraLijekaSupstance", "L001"}});
        prescription = core::addQueueRow(k, "ReceptHRV", 502);
        core::insertByPosition(k, "SKZZIBOLUputnica2", {{0, 504}, {1, "U-504"}},
                               {{"PrezimePacijenta", "KOVAČIĆ"}, {"ImePacijenta", "ŽELJKA"}});
        referral = core::addQueueRow(k, "SKZZIBOLUputnica2", 504);
        k.exec("INSERT INTO IO_Autorizacija (SifraOsiguravatelja, PacijentOIB, BrojPolice, DatumTroska) "
               "VALUES ('12345678', '12345678903', '87654321', ?)",
               {pclock::today()});
        const qint64 asked = k.lastInsertRowId();
        authorization = core::addQueueRow(k, "IO_Autorizacija", asked);
        tx.commit();
    }

    testsupport::CompanionStandIn kovra(folder, script, {.pollMs = 50, .heartbeatMs = 0});
    ASSERT_TRUE(kovra.isReady());
    ASSERT_TRUE(kovra.waitForLine(QString("taken %1 ").arg(authorization.queueId)));

    // The daily overview: the report and the prescription's drug line, both green.
    const reception::DailyOverview overview = reception::readDailyOverview(pclock::today());
    ASSERT_EQ(overview.sections[2].size(), 1u);
    EXPECT_TRUE(overview.sections[2][0].accepted) << overview.sections[2][0].text.toStdString();
    ASSERT_EQ(overview.sections[0].size(), 1u);
    EXPECT_TRUE(overview.sections[0][0].accepted) << overview.sections[0][0].text.toStdString();

    db::Database k(core::kovraDatabaseName);
    for (const core::QueuedMessage& m : {prescription, referral}) {
        const core::Answer a = core::findAnswer(k, "StatusPoruka", m.requestId, m.type);
        ASSERT_TRUE(a.answered()) << m.type.toStdString();
        EXPECT_TRUE(core::readAcknowledgement(a.rows[0]).accepted) << m.type.toStdString();
    }
    // The e-referral's finding comes back under the referral's identifier.
    EXPECT_EQ(k.scalar("SELECT count(*) FROM OSKZZIBOLUputnica2 WHERE IdentifikatorUputnice = 'U-504'"), db::Value(1));

    const core::Answer authorized = core::findAnswer(k, "IO_O_Autorizacija", authorization.requestId, "IO_Autorizacija");
    ASSERT_TRUE(authorized.answered());
    EXPECT_TRUE(authorized.rows[0]["Autoriziran"].toBool());
    EXPECT_FALSE(authorized.rows[0]["AutorizacijskiKod"].toString().isEmpty());

    // The prescription is cancelled: the cancellation names the request id the network
    // gave the prescription, and the confirmation comes back under it.
    const QString sentAs = core::readQueueRow(k, prescription.requestId, prescription.type).requestId;
    ASSERT_FALSE(sentAs.isEmpty());
    EXPECT_FALSE(core::cancellationConfirmed(k, sentAs));
    core::QueuedMessage cancellation;
    {
        db::Transaction tx(k);
        core::insertByPosition(k, "Storno", {{0, 505}, {1, "S-505"}, {3, sentAs}, {4, "ReceptHRV"}}, {});
        cancellation = core::addQueueRow(k, "Storno_NMW", 505);
        tx.commit();
    }
    ASSERT_TRUE(kovra.waitForLine(QString("taken %1 ").arg(cancellation.queueId)));
    EXPECT_TRUE(core::cancellationConfirmed(k, sentAs));
    EXPECT_TRUE(kovra.lines().filter("error").isEmpty()) << kovra.lines().join('\n').toStdString();
}

}  // namespace
