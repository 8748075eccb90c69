// The maker's administrative messages carried out by the main window's timer, the
// downloads from the maker's server through a stand-in downloader, and the upgrade
// items.
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "prijemfixture.h"
#include "reception/prijem_admin.h"
#include "startup/computersettings.h"
#include "startup/start.h"
#include "support/recordinglauncher.h"
#include "support/zipmaker.h"

#include <QDir>
#include <QFile>

using namespace receptiontest;
using testsupport::RecordingLauncher;

namespace {

// Reads a whole file from the current folder, or returns the text (missing) when it cannot be
// opened, so a failed comparison shows the absence in its output.
QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Each test starts at 14:11 on the main computer with the window open. Ending the program only
// bumps ended, so a test can count exits without stopping.
class AdminTest : public PrijemTest {
protected:
    void SetUp() override
    {
        // The window starts a minute before a minute ending in 2.
        pclock::set(QDateTime(QDate(2017, 8, 30), QTime(14, 11)));
        paths::testing::setMainComputer(true);
        startup::testing::setEndProgram([this] { ++ended; });
        registerOf(1, 3);
        open();
        // The version date of this build stands in the version label.
        w->ctl("Label1(10)")->setProperty("text", "Ver.  7.8.1   30.08.17");
    }
    // Resets every hook a test may set (end handler, computer settings, downloader, clock) so the
    // next test does not inherit them.
    void TearDown() override
    {
        startup::testing::setEndProgram(nullptr);
        startup::testing::setComputerSettings(std::nullopt);
        reception::setFileDownloader(nullptr);
        pclock::reset();
    }
    // Inserts an unshown message created minutesAgo minutes before the current test clock.
    void message(const QString& kind, const QString& text, int minutesAgo)
    {
        kovra.exec("INSERT INTO AdminMessage (Tekst, Vrsta, TimeCreated, PorukaPrikazana) VALUES (?, ?, ?, 0)",
                   {text, kind, fmt::isoDateTime(pclock::now().addSecs(-60 * minutesAgo))});
    }
    // Counts messages not yet marked shown; a handled message drops out of this count whether or
    // not it produced a box.
    int waiting() { return int(kovra.scalar("SELECT count(*) FROM AdminMessage WHERE PorukaPrikazana = 0").toInt()); }
    // Moves the clock on by whole minutes, a minute at a time, as the timer sees it.
    void minutes(int n)
    {
        for (int i = 0; i < n; ++i) pclock::advance(60000);
    }
    // Builds the exact text one message adds to the shared box: a header with the sending time,
    // the reply hint, the text, then three line ends. Several messages are concatenated.
    QString textMessage(const QString& text, int minutesAgo)
    {
        return "Poruka iz Pelkoa poslana: " + fmt::text(pclock::now().addSecs(-60 * minutesAgo)) +
               "\n(Ako želite, na poruku možete odgovoriti klikom na Servis-Pošalji poruku u Pelko)\n\n" + text +
               "\n\n\n";
    }

    db::Database kovra{"kovradb.mdb"};
    RecordingLauncher launcher;
    int ended = 0;
};

// Trace: at 14:12 the minute ends in 2, but this is not the main computer, so the row waits. 14:13
// and 14:40 end in neither 2, 5 nor 8. Only 14:42 reads the row, and a GIN message is handled
// without a box.
TEST_F(AdminTest, OnlyTheMainComputerReadsAndOnlyAtMinutesEndingIn258)
{
    message("GIN", "", 5);
    paths::testing::setMainComputer(false);
    minutes(1);  // 14:12
    EXPECT_EQ(waiting(), 1);
    paths::testing::setMainComputer(true);
    minutes(1);  // 14:13
    pclock::set(QDateTime(QDate(2017, 8, 30), QTime(14, 39)));
    minutes(1);  // 14:40
    EXPECT_EQ(waiting(), 1);
    minutes(2);  // 14:42
    EXPECT_EQ(waiting(), 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

// VER writes its text plus CRLF to Verpr.txt. KHC copies Pelko.txt byte for byte to Kompkovradb.
// Only OBAV adds text to the single box.
TEST_F(AdminTest, VersionTextAndCompactionGiveTheirFilesAndOneBox)
{
    folder.write("Pelko.txt", QByteArray("kompakt\x9a\r\n", 10));
    message("VER", "7.8.2   15.09.17", 30);
    message("OBAV", "Poštovani, nova verzija je spremna.", 20);
    message("KHC", "", 10);
    dialogs.message(ui::Answer::Ok);
    minutes(1);
    EXPECT_EQ(contentOf("Kompkovradb"), QByteArray("kompakt\x9a\r\n", 10));
    EXPECT_EQ(contentOf("Verpr.txt"), "7.8.2   15.09.17\r\n");
    EXPECT_EQ(waiting(), 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The clock moved on by a minute since the rows were written.
    pclock::advance(-60000);
    EXPECT_EQ(dialogs.shown()[0].text, textMessage("Poštovani, nova verzija je spremna.", 20));
    EXPECT_EQ(dialogs.shown()[0].title, "Poruka iz Pelkoa");
}

// Expected order is by age, not by insert order: prva (50), nema.pdf (30), ../izvan.pdf (25),
// druga (5). Lower-case sf and TXT both become texts. A PF whose file is missing, or lies outside
// the folder, is shown as text instead of opened.
TEST_F(AdminTest, TextsShareOneBoxOldestFirstAndUnknownOrLowerCaseKindsAreTexts)
{
    message("TXT", "druga", 5);
    message("sf", "prva", 50);
    folder.write("upute.pdf", "%PDF");
    message("PF", "upute.pdf", 40);
    message("PF", "nema.pdf", 30);
    message("PF", "../izvan.pdf", 25);
    dialogs.message(ui::Answer::Ok);
    minutes(1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    pclock::advance(-60000);
    EXPECT_EQ(dialogs.shown()[0].text, textMessage("prva", 50) + textMessage("nema.pdf", 30) +
                                           textMessage("../izvan.pdf", 25) + textMessage("druga", 5));
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, RecordingLauncher::Kind::Document);
    EXPECT_EQ(QFileInfo(launcher.last().target).fileName(), "upute.pdf");
}

// The second row is read at the first minute after 14:12 that ends in 2, 5 or 8: that is 14:15,
// three minutes on.
TEST_F(AdminTest, NmwSwitchesTheSuffixAndThePracticeSetting)
{
    message("NMW", "1", 5);
    minutes(1);
    EXPECT_EQ(core::state().messageTypeSuffix, "_NMW");
    EXPECT_EQ(pelko.scalar("SELECT NMW FROM OpciUstanova").toString(), "1");
    message("NMW", "0", 1);
    minutes(3);
    EXPECT_EQ(core::state().messageTypeSuffix, "");
    EXPECT_EQ(pelko.scalar("SELECT NMW FROM OpciUstanova").toString(), "0");
}

// Each UPD statement stands alone. The first keeps its change. The second fails on its row with Br
// 1, so its 9000 row must not remain. The third fails on an unknown column. All three rows are
// marked, and none shows a box.
TEST_F(AdminTest, AFailingUpdateIsUndoneAndItsRowMarked)
{
    message("UPD", "UPDATE Pelko SET Ime = 'X' WHERE Br = 1", 10);
    message("UPD", "INSERT INTO Pelko (Br, Ime) SELECT 9000, 'Y' UNION ALL SELECT 1, 'Z'", 7);
    message("UPD", "UPDATE Pelko SET NemaTakvogPolja = 'Y' WHERE Br = 1", 5);
    minutes(1);
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(stored(1, "Ime").toString(), "X");
    EXPECT_TRUE(pelko.rows("SELECT Br FROM Pelko WHERE Br = 9000").empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

// NAD carries the same date as the version label (30.08.17), so no upgrade is offered. Processing
// stops after it, leaving the later TXT row waiting.
TEST_F(AdminTest, AnUpgradeOfTheRunningVersionLeavesLaterRowsWaiting)
{
    message("IZA", "", 20);
    message("NAD", "30.08.17", 10);
    message("TXT", "kasnije", 5);
    minutes(1);
    EXPECT_EQ(contentOf("Izvanrednoarh"), "Izarh\r\n");
    EXPECT_EQ(waiting(), 1);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(ended, 0);
}

// 15.09.17 is newer than the label's 30.08.17, so the upgrade question follows the text box.
// Cancel leaves poslije waiting for a later pass.
TEST_F(AdminTest, ANewerUpgradeShowsTheTextsFirstAndCancelKeepsTheProgram)
{
    startup::ComputerSettings s;
    s.upgradeInstallerUrl = "https://pelko.example.hr/Folvik5.exe";
    startup::testing::setComputerSettings(s);
    message("TXT", "prije", 20);
    message("NAD", "15.09.17", 10);
    message("TXT", "poslije", 5);
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Cancel,
                                            "Postoji novija verzija programa na Internetu!\n"
                                            "Želite li odmah nadograditi program?");
    minutes(1);
    EXPECT_EQ(dialogs.shown()[0].title, "Poruka iz Pelkoa");
    EXPECT_EQ(dialogs.shown()[1].title, "Nadogradnja programa");
    EXPECT_EQ(waiting(), 1);
    EXPECT_EQ(ended, 0);

    // OK: the visit is saved, the installer's address opened, the program ends.
    message("NAD", "15.09.17", 1);
    // A value typed into the visit must reach the stored visit before the program ends.
    setText("Text5(0)", "4");
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok);
    // Three minutes from 14:12 reach 14:15, a reading minute. The first Ok answers the box holding
    // poslije, and the second accepts the upgrade.
    minutes(3);
    EXPECT_EQ(launcher.last().target, "https://pelko.example.hr/Folvik5.exe");
    EXPECT_EQ(stored(br(), "Rp").toString(), "4");
    EXPECT_EQ(ended, 1);
}

// The clock at 14:15:03 names the copy of the older zip 20170830141503Defektura.zip. Only
// Defektura.txt is extracted: the register must stay as it was, and the link entry must not become
// a symbolic link.
TEST_F(AdminTest, DownloadsKeepTheOlderFileAndExtractOnlyDefektura)
{
    startup::ComputerSettings s;
    s.versionServer = "ftp.example.hr";
    s.versionUser = "pelko";
    startup::testing::setComputerSettings(s);
    QStringList asked;
    reception::setFileDownloader([&](const QString& url, const QString& file, const net::DownloadOptions& o) {
        asked << url;
        EXPECT_EQ(o.user, "pelko");
        EXPECT_GT(o.timeoutMs, 0);
        // The shortage list, and what must never come out of such a zip.
        return testsupport::makeZip(file, {{"Defektura.txt", "N01 nestašica\r\n"},
                                           {"Pelko.mdb", "22 bytes of no database"},
                                           {"Lista.mdb", "/etc/passwd", testsupport::ZipEntry::Link}});
    });
    folder.write("Defektura.zip", "staro");
    const QByteArray register_ = contentOf("Pelko.mdb");
    pclock::set(QDateTime(QDate(2017, 8, 30), QTime(14, 15, 3)));
    w->skidanjefajlapelko("Defektura.zip", "Defektura.zip");
    EXPECT_EQ(asked, QStringList{"ftp://ftp.example.hr/www/Defektura.zip"});
    EXPECT_EQ(contentOf("20170830141503Defektura.zip"), "staro");
    EXPECT_TRUE(contentOf("Defektura.zip").startsWith("PK"));
    EXPECT_EQ(contentOf("Defektura.txt"), "N01 nestašica\r\n");
    EXPECT_EQ(contentOf("Pelko.mdb"), register_);
    EXPECT_FALSE(QFileInfo("Lista.mdb").isSymLink());
    EXPECT_TRUE(launcher.calls().empty());

    w->skidanjefajlapelko("defektura.zip", "defektura.zip");  // absent, and not extracted
    // The pattern matches both spellings. Three files means the lowercase name, having no older
    // file, got no dated copy.
    EXPECT_EQ(QDir().entryList({"*efektura.zip"}, QDir::Files).size(), 3);
    EXPECT_TRUE(launcher.calls().empty());

    // Through a message: only a plain file name is taken.
    message("SF", "Upute.pdf", 10);
    message("SF", "../Pelko.mdb", 5);
    message("SF", QString("Upute.pdf") + QChar(0) + ".mdb", 5);
    pclock::set(QDateTime(QDate(2017, 8, 30), QTime(14, 17)));
    minutes(1);
    // Three in all: the two direct calls and Upute.pdf. The climbing path and the name with an
    // embedded NUL are marked without being asked for.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.last(), "ftp://ftp.example.hr/www/Upute.pdf");
    EXPECT_EQ(waiting(), 0);

    // With no server set nothing is asked for, and nothing said.
    startup::testing::setComputerSettings(startup::ComputerSettings{});
    w->skidanjefajlapelko("Upute.pdf", "Upute.pdf");
    EXPECT_EQ(asked.size(), 3);
}

// While it runs, the downloader moves the clock to 14:14 and then on to 14:15, a reading minute.
// transfers stays 1, so the running pass is not entered again. A download returning false still
// marks its row.
TEST_F(AdminTest, TheTimerWaitsWhileATransferRuns)
{
    startup::ComputerSettings s;
    s.versionServer = "ftp.example.hr";
    startup::testing::setComputerSettings(s);
    int transfers = 0;
    reception::setFileDownloader([&](const QString&, const QString&, const net::DownloadOptions&) {
        ++transfers;
        // The timer comes round again while the file is on its way.
        pclock::set(QDateTime(QDate(2017, 8, 30), QTime(14, 14)));
        minutes(1);
        return false;
    });
    message("SF", "Velika.zip", 5);
    minutes(1);
    EXPECT_EQ(transfers, 1);
    EXPECT_EQ(waiting(), 0);
}

// nadprog only asks, and Cancel stops it. nadprog2 with Ok does nothing without an address. With
// an address, it opens it as a URL and ends the program.
TEST_F(AdminTest, TheUpgradeItemAsksAndEndsOnlyWithAnAddress)
{
    dialogs.message(ui::Answer::Cancel, "Program će se isključiti i spojiti na Internet te pokrenuti download "
                                        "nadogradnje!\nŽelite li nastaviti?");
    testsupport::chooseMenu(w, "nadprog");
    dialogs.message(ui::Answer::Ok);
    testsupport::chooseMenu(w, "nadprog2");  // no address set
    EXPECT_TRUE(launcher.empty());
    EXPECT_EQ(ended, 0);
    startup::ComputerSettings s;
    s.upgradeInstallerUrl = "https://pelko.example.hr/Folvik5.exe";
    startup::testing::setComputerSettings(s);
    dialogs.message(ui::Answer::Ok);
    testsupport::chooseMenu(w, "nadprog2");
    EXPECT_EQ(launcher.last().kind, RecordingLauncher::Kind::Url);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(dialogs.shown()[0].title, "Nadogradnja programa s Interneta");
}

}  // namespace
