// The test that the companion's agent runs, at every site that makes it.
#include "core/companion/agent.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace core;

namespace {

// No heartbeat file, one last modified 5 seconds before the fixed clock, or one modified 60
// seconds before it.
enum class Heartbeat { Missing, Fresh, SixtySecondsOld };

// Fixes the clock and clears the shared state around each test, so the heartbeat ages and the VPN
// flag do not leak between tests.
class AgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetState();
        pclock::set(QDateTime(QDate(2017, 3, 7), QTime(10, 0, 0)));
    }
    void TearDown() override
    {
        pclock::reset();
        paths::testing::reset();
        resetState();
    }
    void heartbeat(Heartbeat h)
    {
        // The old file is removed first, so Missing always means no file at all.
        QFile::remove(heartbeatFileName);
        if (h == Heartbeat::Missing)
            return;
        folder.write(heartbeatFileName, "x");
        QFile f(heartbeatFileName);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const int age = h == Heartbeat::Fresh ? 5 : 60;
        // The modification time is set relative to pclock, not the real clock, because the ages
        // are measured against pclock.
        ASSERT_TRUE(f.setFileTime(pclock::now().addSecs(-age), QFileDevice::FileModificationTime));
    }
    testsupport::ProgramFolder folder{false};
};

struct Case {
    AgentSite site;
    Heartbeat heartbeat;
    bool mainComputer;
    // The "-" case expects a failure with no message shown.
    QString expected;  // empty: passes; "-": fails silently
};

QString twoLines(const QString& hint) { return noPermissionText + "\r\n" + hint; }

TEST_F(AgentTest, EachSiteFailsWithItsOwnText)
{
    const QString missingPortal = twoLines(hintOldPortal);
    const std::vector<Case> cases{
        // e-prescription: the age counts on every computer, with its own hint
        {AgentSite::EPrescription, Heartbeat::Missing, false, twoLines(hintDoctorsComputer)},
        {AgentSite::EPrescription, Heartbeat::SixtySecondsOld, false, twoLines(hintConnect)},
        {AgentSite::EPrescription, Heartbeat::SixtySecondsOld, true, twoLines(hintConnect)},
        {AgentSite::EPrescription, Heartbeat::Fresh, false, {}},
        // e-referral
        {AgentSite::EReferral, Heartbeat::Missing, true, twoLines(hintReferral)},
        {AgentSite::EReferral, Heartbeat::SixtySecondsOld, false, twoLines(hintReferral)},
        {AgentSite::EReferral, Heartbeat::Fresh, false, {}},
        // co-payment and portal requests: the age counts on the main computer only
        {AgentSite::InsurerRequest, Heartbeat::Missing, false, twoLines(hintDoctorsComputer)},
        {AgentSite::InsurerRequest, Heartbeat::SixtySecondsOld, false, {}},
        {AgentSite::InsurerRequest, Heartbeat::SixtySecondsOld, true, twoLines(hintDoctorsComputer)},
        {AgentSite::PortalEcho, Heartbeat::Missing, true, missingPortal},
        {AgentSite::PortalEcho, Heartbeat::SixtySecondsOld, false, {}},
        {AgentSite::PortalEcho, Heartbeat::SixtySecondsOld, true, twoLines(hintDoctorsComputer)},
        // presence only
        {AgentSite::PortalActivation, Heartbeat::Missing, false, twoLines(hintDoctorsComputer)},
        {AgentSite::PortalActivation, Heartbeat::SixtySecondsOld, true, {}},
        {AgentSite::Capitation, Heartbeat::Missing, true, notConnectedText},
        {AgentSite::Capitation, Heartbeat::SixtySecondsOld, true, {}},
        {AgentSite::PatientInfo, Heartbeat::Missing, true, "-"},
        {AgentSite::PatientInfo, Heartbeat::SixtySecondsOld, true, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        // The heartbeat file and the main-computer flag are reset for each case, since cases run
        // in one test.
        heartbeat(c.heartbeat);
        paths::testing::setMainComputer(c.mainComputer);
        testsupport::ScriptedDialogs dlg;
        // The expected message is scripted with an Ok answer. pending() returning 0 afterwards
        // shows that it was shown.
        if (!c.expected.isEmpty() && c.expected != "-")
            dlg.message(ui::Answer::Ok, c.expected);
        // The check passes exactly when the case expects no text.
        EXPECT_EQ(isCompanionAgentAlive(c.site), c.expected.isEmpty());
        if (!c.expected.isEmpty() && c.expected != "-") {
            EXPECT_EQ(dlg.shown().at(0).buttons, ui::Buttons::Ok);
        }
        EXPECT_EQ(dlg.pending(), 0);
    }
}

TEST_F(AgentTest, StaleMeansOlderThanTwentyTwoAndAHalfSeconds)
{
    paths::testing::setMainComputer(true);
    heartbeat(Heartbeat::Fresh);
    QFile f(heartbeatFileName);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // At 22 seconds old, the heartbeat is still fresh.
    ASSERT_TRUE(f.setFileTime(pclock::now().addMSecs(-22000), QFileDevice::FileModificationTime));
    EXPECT_TRUE(checkCompanionAgent(AgentSite::EPrescription).alive);
    // The file is now 23 seconds old, past the limit.
    pclock::advance(1000);  // 23 seconds
    EXPECT_FALSE(checkCompanionAgent(AgentSite::EPrescription).alive);
    // A heartbeat dated after now (another computer's clock) is fresh.
    ASSERT_TRUE(f.setFileTime(pclock::now().addSecs(300), QFileDevice::FileModificationTime));
    EXPECT_TRUE(checkCompanionAgent(AgentSite::EReferral).alive);
}

TEST_F(AgentTest, TheNewerVpnClientPassesEverySite)
{
    // With the newer VPN client present, every site passes even without a heartbeat file, and no
    // message is scripted.
    state().anyConnectPresent = true;
    heartbeat(Heartbeat::Missing);
    paths::testing::setMainComputer(true);
    testsupport::ScriptedDialogs dlg;  // nothing may be shown
    for (AgentSite s : {AgentSite::EPrescription, AgentSite::EReferral, AgentSite::InsurerRequest, AgentSite::PortalEcho,
                        AgentSite::PortalActivation, AgentSite::Capitation, AgentSite::PatientInfo})
        EXPECT_TRUE(isCompanionAgentAlive(s));
}

}  // namespace
