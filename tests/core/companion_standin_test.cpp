// The whole round with the companion stand-in in its own process: a request is
// queued and announced, the stand-in answers with rows and a reply text, the
// receiver hands the reply to the waiting window, and the window reads its answer
// by the answer rule.
#include "core/companion/agent.h"
#include "core/companion/kovrareceive.h"
#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/paths.h"
#include "platform/ui/registry.h"
#include "support/companionstandin.h"
#include "support/companionwindows.h"
#include "support/programfolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace core;

namespace {

class StandInTest : public testsupport::WaitingWindowsTest {
protected:

    testsupport::ProgramFolder folder;
    testsupport::CompanionChannels channels{folder};
};

TEST_F(StandInTest, TheCompanionGetsTheTextWithItsZeroAndDataKind)
{
    testsupport::CompanionStandIn kovra(folder, R"({"rules": []})");
    ASSERT_TRUE(kovra.isReady());
    posaljikovra("   ");
    posaljikovra(QString(255, 'x'));
    posaljikovra("12|CWS_Echo|11|1");
    ASSERT_TRUE(kovra.waitForLine("received "));
    const QStringList received = kovra.lines().filter("received ");
    ASSERT_EQ(received.size(), 1);  // the blank and the too long text were not sent
    EXPECT_EQ(received[0], "received 3 17 " + QByteArray("12|CWS_Echo|11|1\0", 17).toHex() + " 12|CWS_Echo|11|1");
}

TEST_F(StandInTest, AReplyIsHandledWhileTheSenderStillWaitsInItsSend)
{
    testsupport::CompanionStandIn kovra(folder, R"({"rules": [{
        "type": "CWS_Echo", "requestId": "uzeto",
        "answers": [{"table": "CWS_O_Echo", "values": {"IdZahtjeva": "{IdentifikatorPoruke}", "Odgovor": "OK"}}],
        "reply": "{ID}|{IdentifikatorPoruke}|CWS_Echo"}]})");
    ASSERT_TRUE(kovra.isReady());

    // The portal window's echo: request row, queue row, then the window message.
    QueuedMessage m;
    {
        db::Database k(kovraDatabaseName);
        nextCounterValue(GlobalOnly);
        const qint64 request = state().lastCounterValue;
        insertByPosition(k, "CWS_Echo", {{0, request}, {1, 1}});
        m = addQueueRow(k, "CWS_Echo", request);
    }

    bool inSend = false;
    bool answeredInSend = false;
    portal->onCall = [&](const QString&) {
        db::Database k(kovraDatabaseName);
        const Answer a = findAnswer(k, "CWS_O_Echo", m.requestId);
        answeredInSend = inSend && a.answered() && a.requestId == "uzeto" && a.rows[0]["Odgovor"] == db::Value("OK");
    };
    inSend = true;
    announceQueued(m);
    inSend = false;

    EXPECT_TRUE(answeredInSend) << kovra.lines().join("\n").toStdString();
    EXPECT_EQ(portal->calls, QStringList{"provecho"});
    const QString reply = QString("%1|%2|CWS_Echo").arg(m.queueId).arg(m.requestId);
    EXPECT_EQ(log(), QStringList{reply});
    EXPECT_TRUE(kovra.waitForLine("replied 1 " + reply));
    EXPECT_EQ(kovra.line("received ").section(' ', 4), announcementText(m));
}

TEST_F(StandInTest, ACoPaymentAnswerFoundByPollingReachesTheCoPaymentWindow)
{
    paths::testing::setMainComputer(true);
    testsupport::CompanionStandIn kovra(folder, R"({"rules": [
        {"type": "IO_DohvatiOthers", "once": true, "exception": "Osiguravatelj ne odgovara"},
        {"type": "IO_DohvatiOthers", "requestId": "RID-7", "status": 2,
         "answers": [{"table": "IO_O_DohvatiOthers", "values": {"ID_Poruke": "{IdentifikatorPoruke}",
                                                              "PolicaValjana": false}}],
         "reply": "{ID}|IO_DohvatiOthers"}]})",
                                        {.pollMs = 50, .heartbeatMs = 100});
    ASSERT_TRUE(kovra.isReady());
    // The stand-in keeps the heartbeat fresh: the agent is there.
    EXPECT_TRUE(QFileInfo::exists(folder.file(heartbeatFileName)));
    EXPECT_TRUE(checkCompanionAgent(AgentSite::InsurerRequest).alive);

    ui::window<KovraReceive>();  // loaded, as by an earlier message
    std::vector<Answer> seen;
    std::vector<qint64> requests;
    coPayment->onCall = [&](const QString&) {
        db::Database k(kovraDatabaseName);
        seen.push_back(findAnswer(k, "IO_O_DohvatiOthers", requests.back(), "IO_DohvatiOthers"));
    };
    for (int i = 0; i < 2; ++i) {
        // The request, its queue row and the row's status land together, and only this
        // row's status is set: the stand-in may already have failed the first one.
        db::Database k(kovraDatabaseName);
        db::Transaction tx(k);
        k.exec("INSERT INTO IO_DohvatiOthers (SifraOsiguravatelja, PacijentOIB) VALUES ('12345678', ?)",
               {QString("1234567890%1").arg(i)});
        requests.push_back(k.lastInsertRowId());
        const QueuedMessage queued = addQueueRow(k, "IO_DohvatiOthers", requests.back());
        k.exec("UPDATE PorukeZaSlanje SET StatusPoruke = 30 WHERE ID = ?", {queued.queueId});
        tx.commit();
    }
    // The first request fails (its rule sends no reply), the second is answered and
    // announced back.
    ASSERT_TRUE(kovra.waitForLine("replied "));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(coPayment->calls, QStringList{"provjerapolice"});
    EXPECT_TRUE(seen[0].answered());
    EXPECT_FALSE(seen[0].rows[0]["PolicaValjana"].toBool());

    db::Database k(kovraDatabaseName);
    const Answer failed = findAnswer(k, "IO_O_DohvatiOthers", requests[0], "IO_DohvatiOthers");
    EXPECT_EQ(failed.state, QueueState::Failed);
    EXPECT_EQ(failed.exception, "Osiguravatelj ne odgovara");
    EXPECT_EQ(k.scalar("SELECT StatusPoruke FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ?", {requests[0]}),
              db::Value(12));
}

TEST_F(StandInTest, TheStandInStopsAtTheExitFlag)
{
    testsupport::CompanionStandIn kovra(folder, R"({"rules": []})", {.pollMs = 50, .heartbeatMs = 0});
    ASSERT_TRUE(kovra.isReady());
    {
        db::Database k(kovraDatabaseName);
        k.exec("UPDATE Prilagodba SET izlaz = -1");
    }
    EXPECT_TRUE(kovra.waitForLine("exit"));
}

}  // namespace
