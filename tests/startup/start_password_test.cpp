// The start-up password typed key by key into the start window: which keystroke
// opens the main window, when the companion program is started and its request
// queued, the upgrade reminder, and the VPN command.
#include "startfixture.h"

#include "core/companion/agent.h"
#include "platform/db/database.h"
#include "reception/prijem.h"
#include "startup/version.h"
#include "support/companionstandin.h"
#include "support/windowdriver.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

using namespace starttest;
using Kind = testsupport::RecordingLauncher::Kind;

namespace {

// The reminder text, scripted once for each message the upgrade-reminder test expects.
const QString reminder = "Preporučuje se nadogradnja programa preko Interneta (Servis-Nadogradnja programa)\n"
                         "kako bi imali posljednju i najfunkcionalniju verziju programa!";

// Extends the start fixture. It can store a password, type text one key at a time and inspect the
// companion program's queue, exit flag, heartbeat file and launch.
class PasswordTest : public StartTest {
protected:
    void storePassword(const db::Value& password)
    {
        // Opens a fresh connection for each write. A default db::Value stores Null, which stands
        // for no stored password.
        db::Database("Pelko.mdb").exec("UPDATE OpciUstanova SET Zap = ?", {password});
    }
    // Runs the start and types the text key by key; the keystroke (1-based) after
    // which the main window stood open, 0 when it never did.
    int opensAt(const QString& typed)
    {
        // Reuses the window when the start has already run, so typing can go on across calls.
        // Looping tests set w to nullptr to force a fresh start.
        if (!w)
            run();
        QLineEdit* box = w->ctl<QLineEdit>("Text2");
        // Types one character per step, so the check after each keystroke finds the first
        // keystroke that opened the window. For example, typing 908170 with no password stored
        // returns 5, and the trailing 0 is never typed.
        for (int i = 0; i < typed.size(); ++i) {
            testsupport::typeKeys(box, typed.mid(i, 1));
            if (mainWindowOpen())
                return i + 1;
        }
        return 0;
    }
    bool mainWindowOpen() const
    {
        auto* m = ui::loadedWindow<reception::prijem>();
        // A main window that is loaded but hidden counts as not open.
        return m && m->isVisible();
    }
    // This assumes the main window is loaded, so call it only after opensAt has returned a nonzero
    // value.
    QString mainCaption() const { return ui::loadedWindow<reception::prijem>()->ctl<QLabel>("Label1(10)")->text(); }

    // Companion side.
    std::vector<std::vector<db::Value>> queueRows()
    {
        // The rows come in ID order, so back() is the request queued last.
        return db::Database("kovradb.mdb").rows("SELECT * FROM PorukeZaSlanje ORDER BY ID");
    }
    db::Value exitFlag() { return db::Database("kovradb.mdb").scalar("SELECT izlaz FROM Prilagodba"); }
    // Reads the first column of the first row of Genbr. The launch test expects the new queue row
    // to carry this value plus one.
    qint64 counter() { return db::Database("Pelko.mdb").rows("SELECT * FROM Genbr")[0][0].toInt(); }
    // Removes the heartbeat file and, given a number of seconds, writes it again dated that far
    // before the test clock. This lets ages such as 21 and 22 seconds be set exactly.
    void heartbeatAged(std::optional<int> seconds)
    {
        const QString file = folder.file(core::heartbeatFileName);
        QFile::remove(file);
        if (!seconds)
            return;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1");
        f.flush();  // a later write would date the file again
        ASSERT_TRUE(f.setFileTime(pclock::now().addSecs(-*seconds), QFileDevice::FileModificationTime));
    }
    // Points the computer settings at a tunnel file in the folder, then creates or removes that
    // file. Its presence is what these tests call a tunnel that is up.
    void tunnel(bool up)
    {
        startup::ComputerSettings s;
        s.vpnTunnelFile = folder.file("routechanges.txt");
        settings(s);
        if (up)
            folder.write("routechanges.txt", "");
        else
            QFile::remove(s.vpnTunnelFile);
    }
    QString companion() const { return QDir(folder.path()).absoluteFilePath("release/Kovra.exe"); }
    // Only a start of the companion path that does not wait counts as a launch.
    bool companionStarted() const
    {
        for (const auto& c : launcher.calls())
            if (c.kind == Kind::Program && c.target == companion() && !c.wait)
                return true;
        return false;
    }
};

TEST_F(PasswordTest, TheKeystrokeAtWhichTheTextEqualsAnAcceptedPasswordOpensTheProgram)
{
    struct Case {
        std::optional<QString> stored;  // nothing: Null
        QString typed;
        int opensAt;
    };
    // Each row stores a password, types the text, and gives the keystroke at which the main window
    // should open, with 0 meaning it never opens.
    const Case cases[] = {
        {std::nullopt, "90817", 5},      // the default when none is stored
        {std::nullopt, "6294718", 7},    // the master password
        {std::nullopt, "9081", 0},
        {std::nullopt, "908170", 5},     // opens as soon as the text equals it
        {QString(""), "90817", 5},       // the empty text is no password
        {QString("Zub7a"), "Zub7a", 5},
        {QString("Zub7a"), "zub7a", 0},  // case counts
        {QString("Zub7a"), "ZUB7A", 0},
        {QString("Zub7a"), " Zub7a", 0}, // nothing is trimmed
        {QString("Zub7a"), "90817", 0},  // the default only while none is stored
        {QString("Zub7a"), "6294718", 7},
        {QString("Zub7a"), "Zub7aaaa", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored.value_or("(Null)") + " / " + c.typed).toStdString());
        storePassword(c.stored ? db::Value(*c.stored) : db::Value());
        EXPECT_EQ(opensAt(c.typed), c.opensAt);
        if (c.opensAt) {
            EXPECT_FALSE(w->isVisible());  // the main window's start hides the start window
            EXPECT_EQ(mainCaption(), "Pelko Sorvin  " + QString(startup::versionCaption));
        } else {
            EXPECT_TRUE(w->isVisible());
        }
        // Destroying the windows, resetting the state and clearing w makes opensAt run the start
        // afresh for the next row.
        ui::destroyAllWindows();
        core::resetState();
        w = nullptr;
    }
    // No message, and nothing started: no VPN client, no tunnel.
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(launcher.empty());
}

TEST_F(PasswordTest, APasswordChangedBetweenTwoKeystrokesCountsAtTheNextOne)
{
    storePassword("abcd");
    run();
    EXPECT_EQ(w->focusWidget(), w->ctl("Text2"));  // the box has the focus when the window shows
    // With abcd stored, typing ab opens nothing.
    EXPECT_EQ(opensAt("ab"), 0);
    // Another workstation sets a new password meanwhile.
    storePassword("abc");
    // The box now holds abc, which equals the new password after one more keystroke, so this call
    // returns 1.
    EXPECT_EQ(opensAt("c"), 1);
}

TEST_F(PasswordTest, LaunchDecisions)
{
    enum class Client { Newer, OlderNoTunnel, OlderTunnel };
    struct Case {
        const char* name;
        Client client;
        std::optional<int> heartbeatAge;  // seconds; nothing: no heartbeat file
        bool launch;
    };
    // The tunnel rows put the boundary between 21 and 22 seconds. A heartbeat up to 21 seconds old
    // blocks the launch, while 22 seconds or older, or no heartbeat file, leads to one. The newer
    // client always launches, and the older client without a tunnel never does.
    const Case cases[] = {
        {"newer client, fresh heartbeat", Client::Newer, 1, true},
        {"newer client, no heartbeat", Client::Newer, std::nullopt, true},
        {"older client without tunnel", Client::OlderNoTunnel, std::nullopt, false},
        {"older client without tunnel, old heartbeat", Client::OlderNoTunnel, 600, false},
        {"tunnel, heartbeat 10 s old", Client::OlderTunnel, 10, false},
        {"tunnel, heartbeat 21 s old", Client::OlderTunnel, 21, false},
        {"tunnel, heartbeat 22 s old", Client::OlderTunnel, 22, true},
        {"tunnel, heartbeat 30 s old", Client::OlderTunnel, 30, true},
        {"tunnel, no heartbeat", Client::OlderTunnel, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.client == Client::Newer) {
            // The client file exists only at the second of the two paths, and that alone marks the
            // newer client.
            folder.write("vpnui", "");
            startup::testing::setVpnClientPaths({folder.file("nema/vpnui"), folder.file("vpnui")});
        } else {
            QFile::remove(folder.file("vpnui"));
        }
        tunnel(c.client == Client::OlderTunnel);
        run();
        heartbeatAged(c.heartbeatAge);
        // Set to -1 so a launch shows up as a reset to 0, while a skipped launch leaves the -1 in
        // place.
        db::Database("kovradb.mdb").exec("UPDATE Prilagodba SET izlaz = -1");
        const size_t queuedBefore = queueRows().size();
        const size_t startsBefore = launcher.calls().size();
        const qint64 counterBefore = counter();

        EXPECT_EQ(opensAt("90817"), 5);
        const auto rows = queueRows();
        if (c.launch) {
            ASSERT_EQ(rows.size(), queuedBefore + 1);
            const auto& r = rows.back();
            EXPECT_EQ(r[0].toInt(), counterBefore + 1);
            EXPECT_EQ(r[1].toString(), "ZahtjevZaDozvolomZaRad");
            EXPECT_EQ(r[2].toInt(), counterBefore + 1);
            EXPECT_EQ(r[3].toInt(), 1);
            EXPECT_EQ(r[7].toInt(), 10);
            EXPECT_EQ(exitFlag().toInt(), 0);
            ASSERT_EQ(launcher.calls().size(), startsBefore + 1);
            EXPECT_TRUE(companionStarted());
        } else {
            EXPECT_EQ(rows.size(), queuedBefore);
            EXPECT_EQ(exitFlag().toInt(), -1);
            EXPECT_EQ(launcher.calls().size(), startsBefore);
        }
        ui::destroyAllWindows();
        core::resetState();
        w = nullptr;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PasswordTest, ACompanionKeepingItsHeartbeatFreshIsNotStartedAgain)
{
    testsupport::CompanionChannels channels(folder);
    tunnel(true);
    run();
    // The stand-in writes its heartbeat by the computer's clock.
    pclock::reset();
    // Today's date in the version label keeps the upgrade reminder, which follows a version more
    // than 45 days old, from appearing.
    w->ctl<QLabel>("Label3")->setText("Ver.  7.8.1   " + QDate::currentDate().toString("dd.MM.yy"));
    // A heartbeat every 100 ms keeps the file far younger than the 21 seconds a tunnel still
    // accepts.
    testsupport::CompanionStandIn kovra(folder, R"({"rules": []})", {.pollMs = 50, .heartbeatMs = 100});
    ASSERT_TRUE(kovra.isReady());
    ASSERT_TRUE(QFileInfo::exists(folder.file(core::heartbeatFileName)));

    EXPECT_EQ(opensAt("90817"), 5);
    EXPECT_TRUE(queueRows().empty());
    EXPECT_FALSE(companionStarted());
}

TEST_F(PasswordTest, TheUpgradeReminderFollowsEveryChangeOnceTheVersionIsOlderThan45Days)
{
    run();
    // The label is dated 30.08.17. On 14.10.2017 the version is 45 days old and nothing is shown;
    // from 15.10.2017 it is 46 days old and each change brings the reminder.
    w->ctl<QLabel>("Label3")->setText("Ver.  7.8.1   30.08.17");
    at(QDate(2017, 10, 14));
    EXPECT_EQ(opensAt("12"), 0);
    EXPECT_TRUE(dialogs.shown().empty());

    at(QDate(2017, 10, 15));
    // Scripts one reminder for emptying the box and five more for the five keystrokes of 90817.
    for (int i = 0; i < 1 + 5; ++i)
        dialogs.message(ui::Answer::Ok, reminder);
    testsupport::typeInto(w, "Text2", "");  // emptying the box is a change too
    EXPECT_EQ(opensAt("90817"), 5);
    // All six scripted reminders were shown.
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(dialogs.shown().back().icon, ui::Icon::Information);
    // The main window's caption carries the start window's version label, here the changed one.
    EXPECT_EQ(mainCaption(), "Pelko Sorvin  Ver.  7.8.1   30.08.17");
}

// Starts nothing: every program "fails to start".
class RefusingLauncher : public testsupport::RecordingLauncher {
public:
    // Records the call through the base class, so calls() still counts it, and then reports a
    // failure.
    bool start(const QString& program, const QStringList& args, bool wait, int* exitCode) override
    {
        RecordingLauncher::start(program, args, wait, exitCode);
        return false;
    }
};

TEST_F(PasswordTest, AFailedQueueingOrCompanionStartIsToldAndTheMainWindowOpens)
{
    RefusingLauncher refusing;
    tunnel(true);
    run();
    // The companion's exit flag table is gone: the request row must not stay alone.
    db::Database("kovradb.mdb").exec("DROP TABLE Prilagodba");
    // Scripts two OK answers, one for the failed queueing and one for the failed start.
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok);
    EXPECT_EQ(opensAt("90817"), 5);
    EXPECT_TRUE(queueRows().empty());
    const QStringList told = dialogs.messages();
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].startsWith("Zahtjev za dozvolom za rad na Cezihu nije moguće upisati u bazu kovradb.mdb"));
    EXPECT_TRUE(told[1].startsWith("Program za slanje poruka na Cezih (release/Kovra.exe) nije moguće pokrenuti."));
    // The companion start was still tried once, even though the queueing failed.
    EXPECT_EQ(refusing.calls().size(), 1u);
}

TEST_F(PasswordTest, AMissingCompanionDatabaseIsToldOnceWhileTyping)
{
    // With the newer client present, the companion launches whatever the heartbeat.
    folder.write("vpnui", "");
    startup::testing::setVpnClientPaths({folder.file("vpnui")});
    run();
    // The database is removed after the start, so the failure happens only while typing.
    ASSERT_TRUE(QFile::remove(folder.file("kovradb.mdb")));
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok);
    EXPECT_EQ(opensAt("90817"), 5);
    const QStringList told = dialogs.messages();
    // Two messages across five keystrokes, which shows that the load failure is told only once.
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].startsWith("Podatke ordinacije nije moguće učitati:"));
    EXPECT_TRUE(told[1].startsWith("Zahtjev za dozvolom za rad na Cezihu nije moguće upisati"));
    EXPECT_FALSE(QFile::exists(folder.file("kovradb.mdb")));  // never made anew
    EXPECT_TRUE(companionStarted());
}

}  // namespace
