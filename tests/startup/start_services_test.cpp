// The start window's services before the password: the VPN command, the online
// version check, the links, the repair tool, the certificate deletion and the
// quick end of the program.
#include "startfixture.h"

#include "platform/db/database.h"
#include "support/windowdriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

using namespace starttest;
using startup::Step;
using Kind = testsupport::RecordingLauncher::Kind;

namespace {

// The question the start asks when the server offers a newer version.
const QString upgradeOffer = "Postoji novija verzija programa na Internetu!\nŽelite li odmah nadograditi program?";
// Set as the upgrade installer address, which an accepted offer opens.
const QString installer = "https://preuzimanje.example/Folvik5.exe";

// Replaces the program's end with a counter, so a test can see how often the program would have
// ended while the process keeps running. The destructor removes the hook and sets the
// version-check time-out back to 0.
class ServicesTest : public StartTest {
protected:
    ServicesTest() { startup::testing::setEndProgram([this] { ++ended; }); }
    ~ServicesTest() override
    {
        startup::testing::setEndProgram({});
        startup::testing::setVersionCheckTimeout(0);
    }
    QString inFolder(const QString& name) const { return QDir(folder.path()).absoluteFilePath(name); }
    QString read(const QString& file) const
    {
        QFile f(file);
        // A missing file reads as (nema), which the profile rows compare against.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("(nema)");
    }
    int ended = 0;
};

// ---- the VPN command ----

TEST_F(ServicesTest, WithTheNewerClientTheVpnCommandStartsItsFirstInstalledProgram)
{
    // Only the second client path exists, so the command starts that program without waiting.
    // Focus then returns to the password box.
    folder.write("secureclient/vpnui", "");
    startup::testing::setVpnClientPaths({folder.file("anyconnect/vpnui"), folder.file("secureclient/vpnui")});
    run();
    testsupport::focus(w, "Command1");
    testsupport::press(w, "Command1");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, folder.file("secureclient/vpnui"));
    EXPECT_FALSE(launcher.last().wait);
    EXPECT_EQ(w->focusWidget(), w->ctl("Text2"));
}

TEST_F(ServicesTest, TheOlderClientGetsTheShippedProfileOnlyOverAnInstalledOneAndWithoutTunnel)
{
    struct Case {
        const char* name;
        bool installed, tunnel;
        QString profileAfter;
    };
    // The shipped profile replaces the installed one only when the client is installed and no
    // tunnel is up. Where no profile was installed, none is created.
    const Case cases[] = {
        {"installed, no tunnel: overwritten", true, false, "novi"},
        {"installed, tunnel up: kept", true, true, "stari"},
        {"not installed: not made", false, false, "(nema)"},
    };
    folder.write("CEZIH.PCF", "novi");  // the name's case does not matter
    folder.write("vpnclient/vpngui", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startup::ComputerSettings s;
        s.vpnClientProgram = folder.file("vpnclient/vpngui");
        s.vpnProfile = folder.file("vpnclient/Profiles/Cezih.pcf");
        s.vpnTunnelFile = folder.file("vpnclient/routechanges.txt");
        settings(s);
        // Each row makes the profile folder and removes the old profile and tunnel file, so it
        // starts from its own state.
        QDir(folder.path()).mkpath("vpnclient/Profiles");
        QFile::remove(s.vpnProfile);
        QFile::remove(s.vpnTunnelFile);
        if (c.installed)
            folder.write("vpnclient/Profiles/Cezih.pcf", "stari");
        if (c.tunnel)
            folder.write("vpnclient/routechanges.txt", "");
        // The window is kept across rows, and only the settings and files change between presses.
        if (!w)
            run();
        const size_t before = launcher.calls().size();
        testsupport::focus(w, "Command1");
    testsupport::press(w, "Command1");
        EXPECT_EQ(read(s.vpnProfile), c.profileAfter);
        ASSERT_EQ(launcher.calls().size(), before + 1);
        EXPECT_EQ(launcher.last().target, s.vpnClientProgram);
        EXPECT_EQ(w->focusWidget(), w->ctl("Text2"));
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ServicesTest, WithoutTheOlderClientTheVpnCommandSaysItIsMissing)
{
    // With no client set at all, the command shows the message and starts nothing.
    run();
    dialogs.message(ui::Answer::Ok, "VPN Client nije instaliran na ovom računalu.");
    testsupport::focus(w, "Command1");
    testsupport::press(w, "Command1");
    EXPECT_TRUE(launcher.empty());
    EXPECT_EQ(w->focusWidget(), w->ctl("Text2"));
}

// ---- the version check ----

class VersionCheckTest : public ServicesTest {
protected:
    // The maker's server as a folder holding www/verstm.txt.
    void serverHolds(const QByteArray& versionFile)
    {
        // Writes the version file under www and points the settings at the folder as a file URL,
        // so the check downloads it without a network.
        QDir(server.path()).mkpath("www");
        QFile f(server.filePath("www/verstm.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(versionFile);
        f.close();
        serverAt(QUrl::fromLocalFile(server.path()).toString());
    }
    void serverAt(const QString& address)
    {
        startup::ComputerSettings s;
        s.versionServer = address;
        s.versionUser = "pelko";
        s.versionPassword = "Tajna12345abcd";
        // The address that an accepted offer opens.
        s.upgradeInstallerUrl = installer;
        settings(s);
    }
    QTemporaryDir server;
};

TEST_F(VersionCheckTest, AnOfferOnlyForAMarkOfOneOrTwoCharactersOtherThanTheVersionsLastDigit)
{
    struct Case {
        QByteArray file;
        bool offer;
    };
    // An offer comes only for a first line of one or two characters other than 1, the last digit
    // of 7.8.1. So 1 matches the version, 123 is too long, a leading empty line gives no mark, and
    // a missing line end still counts.
    const Case cases[] = {
        {"1\r\n", false}, {"2\r\n", true}, {"10\r\n", true}, {"\r\n2\r\n", false}, {"123\r\n", false},
        {"", false},      {"2", true},
    };
    // A stale local copy that each download replaces; after each round it holds the server's file.
    folder.write("ver", "stari");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        serverHolds(c.file);
        if (c.offer)
            dialogs.message(ui::Answer::Cancel, upgradeOffer);
        EXPECT_EQ(run(), Step::GoOn);  // Cancel leaves the program at the start window
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(read(folder.file("ver")), QString::fromLatin1(c.file));  // the copy stays
        EXPECT_EQ(dialogs.pending(), 0);
        ui::destroyAllWindows();
        core::resetState();
    }
    // Three offers in all, for 2, 10 and 2 without a line end.
    EXPECT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.shown().front().title, "Nadogradnja programa");
    EXPECT_TRUE(launcher.empty());
    EXPECT_EQ(ended, 0);
}

TEST_F(VersionCheckTest, AcceptingTheOfferOpensTheInstallerAndEndsTheProgram)
{
    serverHolds("2\n");
    dialogs.message(ui::Answer::Ok, upgradeOffer);
    EXPECT_EQ(run(), Step::EndProgram);
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, Kind::Url);
    EXPECT_EQ(launcher.last().target, installer);
}

TEST_F(VersionCheckTest, RunsOnTuesdaysAndThursdaysOnly)
{
    // Runs the start on each day of one week. The downloaded copy ver appears only on Tuesday and
    // Thursday.
    serverHolds("1\n");
    for (int day = 5; day <= 11; ++day) {  // 5.3.2018 is a Monday
        at(QDate(2018, 3, day));
        QFile::remove(folder.file("ver"));
        run();
        const int weekday = QDate(2018, 3, day).dayOfWeek();
        EXPECT_EQ(exists("ver"), weekday == Qt::Tuesday || weekday == Qt::Thursday) << day;
        ui::destroyAllWindows();
        core::resetState();
    }
}

TEST_F(VersionCheckTest, AServerThatCannotBeReachedOrStaysSilentEndsTheCheckWithoutAWord)
{
    // The stale copy is deleted even though the download then fails.
    folder.write("ver", "1");
    // Nothing listens there.
    serverAt("ftp://127.0.0.1:1");
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_FALSE(exists("ver"));  // deleted before the transfer
    ui::destroyAllWindows();

    // A server that takes the connection and never answers: the time-out ends it.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The server hears of the connection only when events are served during the wait,
    // as they are for the start window's painting.
    bool served = false;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { served = true; });
    serverAt(QString("ftp://127.0.0.1:%1").arg(silent.serverPort()));
    // A 300 ms time-out keeps the silent server's case short.
    startup::testing::setVersionCheckTimeout(300);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_LT(t.elapsed(), 60000);  // a safety net only: it ends at the time-out
    // Shows that the connection was really made, so the time-out ended the check rather than a
    // refused connection.
    EXPECT_TRUE(served);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(VersionCheckTest, WithNoServerSetNothingIsDownloaded)
{
    // With no server in the settings, the check is skipped and the old copy stays.
    folder.write("ver", "1");
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_TRUE(exists("ver"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(VersionFileAddress, FtpUnlessTheServerNamesItsOwnScheme)
{
    EXPECT_EQ(startup::versionFileAddress("ftp.pelko.example"), "ftp://ftp.pelko.example/www/verstm.txt");
    EXPECT_EQ(startup::versionFileAddress("https://pelko.example/"), "https://pelko.example/www/verstm.txt");
}

// ---- links, repair tool, certificates, quick end ----

TEST_F(ServicesTest, TheLinksOpenTheInstructionsTheUpgradeAndTheContactPage)
{
    // The maker's details and the contact link come from Postavke.ini. Label6 joins the web
    // address and the email with three spaces.
    folder.write("Postavke.ini", "[Poveznice]\nKontakt=https://pelko.example/kontakt\n"
                                 "[Pelko]\nNaziv=Pelko d.o.o.\nTelefon=01 555 1234\n"
                                 "Web=www.pelko.example\nEmail=podrska@pelko.example\n");
    startup::ComputerSettings s;
    s.upgradeInstallerUrl = installer;
    settings(s);
    run();
    EXPECT_EQ(text("Label5(0)"), "Pelko d.o.o.");
    EXPECT_EQ(text("Label5(1)"), "01 555 1234");
    EXPECT_EQ(text("Label5(2)"), "Servis baza");
    EXPECT_EQ(text("Label6"), "www.pelko.example   podrska@pelko.example");

    // al1 opens the instructions document in the program folder.
    testsupport::press(w, "al1");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, Kind::Document);
    EXPECT_EQ(launcher.last().target, inFolder("DirevUpute.rtf"));

    testsupport::press(w, "al2(1)");
    EXPECT_EQ(launcher.last().kind, Kind::Url);
    EXPECT_EQ(launcher.last().target, "https://pelko.example/kontakt");

    const QString question =
        "Program će se isključiti i spojiti na Internet te pokrenuti download nadogradnje!\nŽelite li nastaviti?";
    // Cancel opens nothing and does not end the program.
    dialogs.message(ui::Answer::Cancel, question);
    testsupport::press(w, "al2(0)");
    EXPECT_EQ(launcher.calls().size(), 2u);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(w->isVisible());

    // OK opens the installer address and ends the program once.
    dialogs.message(ui::Answer::Ok, question);
    testsupport::press(w, "al2(0)");
    EXPECT_EQ(launcher.last().target, installer);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(dialogs.shown().back().title, "Nadogradnja programa s Interneta");
}

TEST_F(ServicesTest, WithoutTheMakersAddressesTheLinksSaySoAndTheProgramGoesOn)
{
    run();
    // Without a contact link, the second link says the address is missing.
    dialogs.message(ui::Answer::Ok, "Adresa nije upisana u postavke programa. Molim javite se u Pelko.");
    testsupport::press(w, "al2(1)");
    // al2(0) first asks its question, answered OK, then finds no installer address and says so.
    // Nothing is opened.
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok, "Adresa nije upisana u postavke programa. Molim javite se u Pelko.");
    testsupport::press(w, "al2(0)");
    EXPECT_TRUE(launcher.empty());
    EXPECT_EQ(ended, 0);
}

TEST_F(ServicesTest, AClickOnTheMakersLabelsOffersTheRepairToolWhichEndsTheProgramOnceStarted)
{
    const QString question = "Želite li otvoriti servis za popravak baza?";
    run();
    dialogs.message(ui::Answer::Cancel, question);
    // Cancel leaves the tool unstarted.
    testsupport::press(w, "Label5(2)");
    EXPECT_TRUE(launcher.empty());
    EXPECT_EQ(ended, 0);

    // Each of the three labels offers the tool. Every OK starts it without waiting and ends the
    // program, so three presses end it three times.
    for (const char* label : {"Label5(0)", "Label5(1)", "Label5(2)"}) {
        dialogs.message(ui::Answer::Ok, question);
        testsupport::press(w, label);
    }
    ASSERT_EQ(launcher.calls().size(), 3u);
    EXPECT_EQ(launcher.last().target, inFolder("Trubeks.exe"));
    EXPECT_FALSE(launcher.last().wait);
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(dialogs.shown().back().title, "Popravak baza");
}

TEST_F(ServicesTest, ARepairToolThatDoesNotStartIsToldAndTheProgramGoesOn)
{
    class Refusing : public testsupport::RecordingLauncher {
        // Reports every start as failed without recording it.
        bool start(const QString&, const QStringList&, bool, int*) override { return false; }
    } refusing;
    run();
    // Scripts one OK for the offer and one for the failure message.
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok);
    testsupport::press(w, "Label5(0)");
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(dialogs.messages().back(),
              "Servis za popravak baza (Trubeks.exe) nije moguće pokrenuti. Molim javite se u Pelko.");
}

TEST_F(ServicesTest, TheCertificatesAreDeletedOnlyWithTheExactPassword)
{
    run();
    db::Database kovra("kovradb.mdb");
    kovra.exec("INSERT INTO DigitalniCertifikati (Naziv) VALUES ('dr. Ana'), ('dr. Ivo')");
    auto count = [&] { return kovra.scalar("SELECT count(*) FROM DigitalniCertifikati").toInt(); };
    const QString prompt = "Molim upišite password za ovu funkcionalnost!";

    // Upper case is refused and cancelling is refused. Only lower-case qoz deletes every
    // certificate, and a double click on any of the three images asks for it.
    dialogs.input("QOZ", prompt);
    QTest::mouseDClick(w->ctl("Image1(0)"), Qt::LeftButton);
    EXPECT_EQ(count(), 2);
    dialogs.inputCancel(prompt);
    QTest::mouseDClick(w->ctl("Image1(1)"), Qt::LeftButton);
    EXPECT_EQ(count(), 2);
    dialogs.input("qoz", prompt);
    QTest::mouseDClick(w->ctl("Image1(2)"), Qt::LeftButton);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(dialogs.shown().back().title, "Password");
    // A refused password is not told.
    EXPECT_EQ(dialogs.messages().size(), 0);
    EXPECT_EQ(ended, 0);
}

TEST_F(ServicesTest, AClickOnThePictureBoxOrItsCaptionsEndsTheProgram)
{
    run();
    // The picture box and the version label each end the program, while the title text does not.
    testsupport::press(w, "Picture1");
    testsupport::press(w, "Label3");
    EXPECT_EQ(ended, 2);
    testsupport::press(w, "Text1(0)");
    EXPECT_EQ(ended, 2);
}

}  // namespace
