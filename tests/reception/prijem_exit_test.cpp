// The exit from the main window (unclosed visits, the companion's exit flag, the
// Wednesday trim, the local archive), the connection to the national network, the
// remote-support programs and the Write viewer.
#include "linksfixture.h"
#include "platform/paths.h"
#include "reception/prijem_exit.h"
#include "startup/computersettings.h"
#include "startup/localarchive.h"
#include "platform/zipfile.h"
#include "startup/start.h"
#include "support/recordinglauncher.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace receptiontest;
using testsupport::RecordingLauncher;

namespace {

// Gives "(missing)" when the file cannot be opened, so a comparison with expected content fails
// visibly instead of matching an empty array.
QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class ExitTest : public LinksTest {
protected:
    // The home folder is a temporary directory. The program's end is counted in `ended` instead of
    // stopping the test. The Prilagodba row with izlaz 0 gives exitFlag a row to read.
    void SetUp() override
    {
        LinksTest::SetUp();
        registerOf(0, 8);
        paths::testing::setHome(home.path());
        startup::testing::setEndProgram([this] { ++ended; });
        db::Database("kovradb.mdb").exec("INSERT INTO Prilagodba (izlaz) VALUES (0)");
        // Read once after the home is set; the tests write this path and check it.
        archive = startup::localArchivePath(std::nullopt);
    }
    // Clears the end hook, the computer settings and the home, so that the next test starts
    // without them.
    void TearDown() override
    {
        startup::testing::setEndProgram(nullptr);
        startup::testing::setComputerSettings(std::nullopt);
        paths::testing::setHome(QString());
        LinksTest::TearDown();
    }
    // An exit that goes through leaves -1 here; while the program stays, the 0 from SetUp is kept.
    db::Value exitFlag() { return db::Database("kovradb.mdb").scalar("SELECT izlaz FROM Prilagodba"); }
    // An archive written at that moment.
    void archiveWritten(const QDateTime& at, const QByteArray& content = "old")
    {
        QDir().mkpath(QFileInfo(archive).absolutePath());
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.flush();
        ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
    }
    // CezihKrajPregleda is -1 for a closed visit and 0 for an unclosed one.
    void visit(qint64 br, const QString& date, bool closed, const QString& surname = "HORVAT")
    {
        setRow(br, {{"Prezime", surname}, {"Ime", "ANA"}, {"Datum", date}, {"CezihKrajPregleda", closed ? -1 : 0}});
    }
    void exitMenu() { testsupport::chooseMenu(w, "povr"); }

    QTemporaryDir home;
    QString archive;
    int ended = 0;
};

// The open visit is dated 28.02.17 and is not counted. The archive is dated today, so it is not
// due, and without Gostrel.exe nothing is launched.
TEST_F(ExitTest, WithoutUnclosedVisitsTheExitGoesStraightOn)
{
    visit(1, "07.03.17", true);
    visit(2, "28.02.17", false);  // last month's
    archiveWritten(QDateTime(today(), QTime(8, 0)));
    RecordingLauncher launcher;
    open();
    exitMenu();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(exitFlag().toInt(), -1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(launcher.empty());  // no archive due, no Gostrel.exe
}

// Three unclosed visits of this month are stored out of order (3, 1, 2) and listed by date as 01,
// 02 and 05.03.17, numbered 1 to 3.
TEST_F(ExitTest, UnclosedVisitsAreListedOnCancelAndTheProgramStays)
{
    registerOf(0, 6);
    visit(3, "05.03.17", false, "MARIĆ");
    visit(1, "01.03.17", false, "BABIĆ");
    visit(2, "02.03.17", false, "CAR");
    RecordingLauncher launcher;
    open();
    ASSERT_EQ(br(), 4);
    // The visit being edited is closed but not yet saved: it is saved first and not
    // counted.
    choosePatient(10000);
    setText("Text4(0)", "07.03.17");
    w->ctl<QCheckBox>("Check2")->setChecked(true);
    // Cancel writes the list to Temp.txt and opens it as a document. The program stays and the
    // exit flag remains 0.
    dialogs.message(ui::Answer::Cancel,
                    "Broj nezavršenih posjeta u tekućem mjesecu: 3\n"
                    "Molim obvezno zaključiti sve posjete do kraja mjeseca!!!\n"
                    "Želite li ipak izići iz programa?\n"
                    "Ako želite prikaz nezaključenih posjeta kliknite na Cancel.");
    exitMenu();
    EXPECT_EQ(dialogs.shown().back().title, "Nezaključene posjete");
    EXPECT_EQ(stored(4, "CezihKrajPregleda").toInt(), -1);
    EXPECT_EQ(QString::fromUtf8(contentOf("Temp.txt")),
              "Prikaz nezaključenih posjeta u tekućem mjesecu\n\n"
              "1  01.03.17  BABIĆ ANA\n"
              "2  02.03.17  CAR ANA\n"
              "3  05.03.17  MARIĆ ANA\n\n");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, RecordingLauncher::Kind::Document);
    EXPECT_EQ(QFileInfo(launcher.last().target).fileName(), "Temp.txt");
    EXPECT_EQ(exitFlag().toInt(), 0);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(w->isVisible());

    // The close button runs the same exit; OK goes on to the end.
    archiveWritten(QDateTime(today(), QTime(8, 0)));
    dialogs.message(ui::Answer::Ok);
    testsupport::closeButton(w);
    EXPECT_EQ(exitFlag().toInt(), -1);
    EXPECT_EQ(ended, 1);
}

// A surname that starts with a blank is trimmed on both sides, but only on a Wednesday exit.
// "BABIĆ " has only a trailing blank and keeps it.
TEST_F(ExitTest, OnWednesdaysSurnamesWithALeadingBlankAreTrimmed)
{
    const qint64 both = addPatient(pelko, {{"Prezime", " ANIĆ "}});
    const qint64 trailing = addPatient(pelko, {{"Prezime", "BABIĆ "}});
    archiveWritten(QDateTime(today(), QTime(8, 0)));
    RecordingLauncher launcher;
    open();
    exitMenu();  // a Tuesday
    EXPECT_EQ(pelko.scalar("SELECT Prezime FROM Popis WHERE ID = ?", {both}).toString(), " ANIĆ ");
    // One day later at 18:00, so the same window's exit runs on the Wednesday.
    pclock::set(QDateTime(today().addDays(1), QTime(18, 0)));
    exitMenu();
    EXPECT_EQ(pelko.scalar("SELECT Prezime FROM Popis WHERE ID = ?", {both}).toString(), "ANIĆ");
    EXPECT_EQ(pelko.scalar("SELECT Prezime FROM Popis WHERE ID = ?", {trailing}).toString(), "BABIĆ ");
}

// The archive is written 2017-03-01 10:30. It is not due on the 30th, 29 days on, but is due on
// the 31st, 30 days on. A file that does not exist is due at once.
TEST_F(ExitTest, TheArchiveIsRebuiltFromTheThirtiethDayAndGostrelRunsOtherwise)
{
    const QDateTime written(QDate(2017, 3, 1), QTime(10, 30));
    archiveWritten(written);
    EXPECT_FALSE(reception::archiveDue(archive, {2017, 3, 30}));
    EXPECT_TRUE(reception::archiveDue(archive, {2017, 3, 31}));
    EXPECT_TRUE(reception::archiveDue(archive + "x", {2017, 3, 2}));

    pclock::set(QDateTime(QDate(2017, 3, 30), QTime(18, 0)));
    // When no archive is due and Gostrel.exe exists in the program folder, the exit launches it
    // and leaves the archive as "old".
    folder.write("Gostrel.exe", "");
    {
        RecordingLauncher launcher;
        open();
        exitMenu();
        ASSERT_EQ(launcher.calls().size(), 1u);
        EXPECT_EQ(QFileInfo(launcher.last().target).fileName(), "Gostrel.exe");
        EXPECT_EQ(contentOf(archive), "old");
    }
    pclock::set(QDateTime(QDate(2017, 3, 31), QTime(7, 0)));
    dialogs.message(ui::Answer::Ok, "Prošlo je više od 30 dana od kreiranja cjelokupne arhive podataka na lokalnom "
                                    "disku.\nProgram će napraviti novu arhivu (može potrajati 50-60 sekundi!)");
    exitMenu();
    // The new archive is a zip ("PK" at the start) holding Pelko.mdb. Its folder holds only that
    // file, so nothing partial is left beside it. `ended` is 2 because both exits ended.
    EXPECT_TRUE(contentOf(archive).startsWith("PK"));
    EXPECT_TRUE(zipfile::entryNames(archive).contains("Pelko.mdb"));
    EXPECT_EQ(QDir(QFileInfo(archive).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(archive).fileName()});
    EXPECT_EQ(ended, 2);
}

// A folder takes the place of the archive being written. The first Ok answers the due notice and
// the second the failure notice. The old archive survives and the program still ends.
TEST_F(ExitTest, AFailingArchiveKeepsThePreviousOne)
{
    archiveWritten(QDateTime(QDate(2016, 1, 1), QTime(10, 0)));
    // A folder named as the archive being made stands in its way.
    QDir().mkpath(zipfile::partialArchiveName(archive) + "/x");
    open();
    dialogs.message(ui::Answer::Ok)
        .message(ui::Answer::Ok, "Nova arhiva podataka na lokalnom disku nije napravljena.\n"
                                 "Prethodna arhiva je sačuvana.");
    exitMenu();
    EXPECT_EQ(contentOf(archive), "old");
    EXPECT_EQ(ended, 1);
}

TEST_F(ExitTest, RemoteSupportStartsTheProgramOrOpensItsDownload)
{
    startup::ComputerSettings s;
    s.makerWebServer = "https://pelko.example.hr/";
    startup::testing::setComputerSettings(s);
    RecordingLauncher launcher;
    open();
    // Queues the typed answer and then chooses povspel, which asks for it.
    auto answer = [&](const QString& a) {
        dialogs.input(a);
        testsupport::chooseMenu(w, "povspel");
    };
    // Answer 3 launches the installed program directly. Once it is uninstalled, the same answer
    // opens the maker's server with "Any.exe" appended.
    launcher.install("/usr/bin/anydesk");
    answer("3");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, RecordingLauncher::Kind::Program);
    EXPECT_EQ(launcher.last().target, "/usr/bin/anydesk");
    launcher.uninstallAll();
    answer("3");
    ASSERT_EQ(launcher.calls().size(), 2u);
    EXPECT_EQ(launcher.last().kind, RecordingLauncher::Kind::Url);
    EXPECT_EQ(launcher.last().target, "https://pelko.example.hr/Any.exe");
    // Answers that lead to no launch: out of range, not a number, a leading zero, empty, and 1.
    for (const char* none : {"7", "x", "01", "", "1"}) answer(none);
    EXPECT_EQ(launcher.calls().size(), 2u);
    EXPECT_EQ(dialogs.shown().front().title, "Izbor komunikacijskog programa");
    EXPECT_EQ(dialogs.shown().front().text,
              "Želim se povezati s Pelkom koristeći program:\n\n1  TVPelko\n2  Ammy\n3  Anydesk\n4  AeroAdmin\n"
              "5  ShowMyPC\n6  Supremo");
    // Without the maker's server nothing is downloaded.
    startup::testing::setComputerSettings(startup::ComputerSettings{});
    answer("2");
    EXPECT_EQ(launcher.calls().size(), 2u);
}

// Each of the five choices of spojnacez below queues one ZahtjevZaDozvolomZaRad message and starts
// release/Kovra.exe, whatever happens with the VPN client.
TEST_F(ExitTest, SpojNaCezihStartsTheVpnClientQueuesTheRequestAndStartsTheCompanion)
{
    RecordingLauncher launcher;
    open();
    auto queued = [] {
        return db::Database("kovradb.mdb")
            .scalar("SELECT count(*) FROM PorukeZaSlanje WHERE TipPoruke = 'ZahtjevZaDozvolomZaRad'")
            .toInt();
    };
    auto companionStarts = [&] {
        int n = 0;
        for (const auto& c : launcher.calls()) n += c.target.endsWith("release/Kovra.exe") ? 1 : 0;
        return n;
    };
    // The newer client found at start but missing now: its message all the same.
    core::state().anyConnectPresent = true;
    // Here the client is missing, so only the companion is launched and the call count stays at 1.
    dialogs.message(ui::Answer::Ok, "Pričekajte da se zatvori lokot Any Connecta pa tek onda kliknite na OK!");
    testsupport::chooseMenu(w, "spojnacez");
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(companionStarts(), 1);
    EXPECT_EQ(launcher.calls().size(), 1u);
    launcher.install("/opt/cisco/secureclient/bin/vpnui");
    dialogs.message(ui::Answer::Ok);
    testsupport::chooseMenu(w, "spojnacez");
    EXPECT_EQ(launcher.calls()[1].target, "/opt/cisco/secureclient/bin/vpnui");

    // The older client: started with its message while its tunnel is down, not
    // started when missing or while the tunnel is up.
    core::state().anyConnectPresent = false;
    startup::ComputerSettings s;
    s.vpnClientProgram = "/opt/vpnclient/vpngui";
    s.vpnTunnelFile = folder.file("routechanges.txt");
    startup::testing::setComputerSettings(s);
    testsupport::chooseMenu(w, "spojnacez");  // not installed: nothing shown
    launcher.install("/opt/vpnclient/vpngui");
    dialogs.message(ui::Answer::Ok, "Pričekajte da se zatvori žuti lokot pa tek onda kliknite na OK\n"
                                    "Ako se ne pojavi sučelje VPN clienta dvokliknite na žuti lokot pa onda "
                                    "kliknite na Connect!");
    testsupport::chooseMenu(w, "spojnacez");
    // The second-to-last call, because the companion start is recorded after the VPN client.
    EXPECT_EQ(launcher.calls()[launcher.calls().size() - 2].target, "/opt/vpnclient/vpngui");
    // Once the tunnel file exists, the older client is not started again and no message is queued,
    // which pending() == 0 confirms.
    folder.write("routechanges.txt", "");
    testsupport::chooseMenu(w, "spojnacez");
    EXPECT_EQ(queued(), 5);
    EXPECT_EQ(companionStarts(), 5);
    EXPECT_EQ(dialogs.pending(), 0);
}

// Without a word processor nothing is launched and nothing is said. With one, the file name goes
// as a single argument, blanks and semicolon included, and is never split.
TEST_F(ExitTest, WritPassesTheFileNameAsOneArgument)
{
    RecordingLauncher launcher;
    open();
    w->writ("Temp.rtf");
    EXPECT_TRUE(launcher.empty());  // no word processor: nothing, and nothing said
    launcher.install("lowriter");
    w->writ("Moj izvještaj; rm -rf.rtx");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{"Moj izvještaj; rm -rf.rtx"});
}

}  // namespace
