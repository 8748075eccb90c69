// The start-up sequence of the start window, step by step, run as the program runs
// it: the window is loaded and the outcome, the messages, the programs started and
// the files left are checked.
#include "startfixture.h"
#include "platform/zipfile.h"

#include "startup/localarchive.h"
#include "startup/version.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace starttest;
using startup::Step;
using Kind = testsupport::RecordingLauncher::Kind;

namespace {

// The expected text of the notice shown before the extraordinary archive is made.
const QString archiveMessage =
    "Iz Pelkoa je stigla preporuka o izvanrednom arhiviranju podataka!\n"
    "Program će napraviti izvanrednu arhivu na disku (nije potreban cd) (može potrajati 50-60 sekundi!)";
// The question asked when Verpr.txt names a version other than the program's own.
const QString upgradeQuestion = "Postoji novija verzija programa na Internetu!\nŽelite li odmah nadograditi program?";

}  // namespace

TEST_F(StartTest, WithNothingDueTheWindowWaitsAtThePasswordBox)
{
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Pelko");  // the form has no caption of its own
    // The version label shows versionCaption as built, and versionNumber gives 7.8.1.
    EXPECT_EQ(text("Label3"), QString(startup::versionCaption));
    EXPECT_EQ(w->versionNumber(), "7.8.1");
    EXPECT_EQ(text("Text1(0)"), "PROGRAM ZA OBRADU I ARHIVIRANJE");
    EXPECT_EQ(text("Text1(1)"), "PODATAKA U ORD. DENTALNE MEDICINE");
    EXPECT_EQ(text("Label1(0)"), "PRISTUPNA ZAPORKA");
    EXPECT_EQ(text("Command1"), "Pokreni VPN Client - uspostavi stalnu vezu na CEZIH");
    EXPECT_FALSE(w->ctl("Label5(3)")->isVisible());
    EXPECT_EQ(w->ctl<QLineEdit>("Text2")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(core::state().anyConnectPresent);
    EXPECT_TRUE(dialogs.shown().empty());
    // When nothing is due, no message appears and no program is started.
    EXPECT_TRUE(launcher.empty());
}

TEST_F(StartTest, TheFolderIsPreparedRightAfterTheSingleCopyCheck)
{
    int calls = 0;
    // Counts the calls of the preparation hook; a count of exactly one means it runs once per
    // start.
    startup::start::setFolderPreparation([&] { ++calls; return true; });
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_EQ(calls, 1);
}

TEST_F(StartTest, AFolderThatCannotBePreparedEndsTheProgramBeforeAnythingElse)
{
    // The marker is written so the test can show it is still there. The failed preparation ended
    // the start before the archive step could delete it.
    folder.write("Izvanrednoarh", "");
    startup::start::setFolderPreparation([] { return false; });
    EXPECT_EQ(run(), Step::EndProgram);
    EXPECT_TRUE(exists("Izvanrednoarh"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(StartTest, TheAuxiliaryProgramIsStartedWhateverTheCaseOfItsName)
{
    // The name on disk is upper case. The start still finds the file and starts it without
    // waiting.
    folder.write("TAZMIR.EXE", "");
    EXPECT_EQ(run(), Step::GoOn);
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, Kind::Program);
    EXPECT_EQ(launcher.last().target, QDir(folder.path()).absoluteFilePath("TAZMIR.EXE"));
    EXPECT_FALSE(launcher.last().wait);
}

TEST_F(StartTest, ExtraordinaryArchiveIsMadeAndTheProgramEndsBeforeTheVpnCheck)
{
    // A marker with content and a newer VPN client. The archive ends the program, and the client
    // is never detected because that check comes later.
    folder.write("Izvanrednoarh", "x");
    folder.write("vpnui", "");
    startup::testing::setVpnClientPaths({folder.file("vpnui")});
    at(QDate(2018, 3, 5));
    dialogs.message(ui::Answer::Ok, archiveMessage);

    EXPECT_EQ(run(), Step::EndProgram);
    EXPECT_FALSE(exists("Izvanrednoarh"));
    EXPECT_TRUE(w->isVisible());
    // The archive path depends on the date, so it is computed with the same date that at() set.
    const QString archive = startup::localArchivePath(QDate(2018, 3, 5));
    EXPECT_TRUE(archive.startsWith(home.path() + "/Pelko/Arhisorv"));
    // Made before the program ends, by the program itself: no outside program runs.
    EXPECT_TRUE(launcher.calls().empty());
    // The archive holds entries, but the marker is not among them.
    EXPECT_TRUE(zipfile::entryNames(archive).contains("Izvanrednoarh") == false);
    EXPECT_FALSE(zipfile::entryNames(archive).isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file("Arhisorv.bat")));
    // Steps from the VPN check on did not run.
    EXPECT_FALSE(core::state().anyConnectPresent);
}

TEST_F(StartTest, WithTodaysArchivePresentOnlyTheArchiveStepIsSkipped)
{
    // Today's archive already exists, so only the archiving is skipped. The marker is still
    // deleted, and the upgrade step still removes Verpr.txt.
    folder.write("Izvanrednoarh", "x");
    folder.write("Verpr.txt", "7.8.1");
    at(QDate(2018, 3, 5));
    const QString archive = startup::localArchivePath(QDate(2018, 3, 5));
    QDir().mkpath(QFileInfo(archive).absolutePath());
    // An empty file is enough to count as today's archive.
    QFile(archive).open(QIODevice::WriteOnly);

    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_FALSE(exists("Izvanrednoarh"));
    EXPECT_TRUE(launcher.empty());
    EXPECT_TRUE(dialogs.shown().empty());
    // The later steps ran.
    EXPECT_FALSE(exists("Verpr.txt"));
}

TEST_F(StartTest, AMarkerThatCannotBeDeletedIsToldAndTheStartGoesOn)
{
    // The marker is made a folder with a file inside, so deleting it as a file fails.
    folder.write("Izvanrednoarh/zauzeto", "");  // a folder of that name cannot be removed as a file
    at(QDate(2018, 3, 5));
    const QString archive = startup::localArchivePath(QDate(2018, 3, 5));
    QDir().mkpath(QFileInfo(archive).absolutePath());
    QFile(archive).open(QIODevice::WriteOnly);
    // The failure is told, the start goes on, and since today's archive exists nothing is started.
    dialogs.message(ui::Answer::Ok, "Datoteku Izvanrednoarh nije moguće obrisati. Molim javite se u Pelko.");
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(launcher.empty());
}

TEST_F(StartTest, EitherVpnClientPathMarksTheClientPresent)
{
    // Only the second path exists. Finding either path marks the client present and changes the
    // caption of the VPN button.
    folder.write("secureclient/vpnui", "");
    startup::testing::setVpnClientPaths({folder.file("anyconnect/vpnui"), folder.file("secureclient/vpnui")});
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_TRUE(core::state().anyConnectPresent);
    EXPECT_EQ(text("Command1"), "Pokreni Any connect - uspostavi stalnu vezu na CEZIH");
}

TEST_F(StartTest, RansomwareNoteIsReportedWithTheStopIcon)
{
    // The note's presence alone brings the critical message, and the start still goes on.
    folder.write("HELP_DECRYPT.TXT", "");
    dialogs.message(ui::Answer::Ok,
                    "Molim odmah se javite u Pelko - na vašem računalu je pronađen opasni virus kripter!!!");
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_EQ(dialogs.shown().at(0).icon, ui::Icon::Critical);
}

TEST_F(StartTest, SystemDateBeforeTheProgramsTimeEndsTheProgram)
{
    struct Case {
        QDate today;
        Step outcome;
    };
    // 11.02.2017 ends the program and 12.02.2017 goes on, which makes 12.02.2017 the earliest date
    // accepted.
    for (const Case& c : {Case{QDate(2017, 2, 11), Step::EndProgram}, Case{QDate(2017, 2, 12), Step::GoOn}}) {
        SCOPED_TRACE(c.today.toString("dd.MM.yyyy").toStdString());
        at(c.today);
        // A fresh script each round, so each round's messages are counted on their own.
        testsupport::ScriptedDialogs local;
        if (c.outcome == Step::EndProgram)
            local.message(ui::Answer::Ok, "Neispravan sistemski datum u računalu. Molim odmah ispravite!");
        EXPECT_EQ(run(), c.outcome);
        EXPECT_EQ(local.shown().size(), c.outcome == Step::EndProgram ? 1u : 0u);
        ui::destroyAllWindows();
    }
}

TEST_F(StartTest, NewerSmartCardLibraryReplacesTheCopyOnTheMainComputerOnly)
{
    folder.write("utility/libcard.so", "new");
    folder.write("release/libcard.so", "old");
    // The copy is dated three days back, so the library in utility is the newer one.
    const QDateTime older = QDateTime::currentDateTime().addDays(-3);
    {
        QFile copy(folder.file("release/libcard.so"));
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(older, QFileDevice::FileModificationTime));
    }
    startup::ComputerSettings s;
    s.smartCardLibrary = folder.file("utility/libcard.so");
    s.smartCardLibraryCopy = "release/libcard.so";
    settings(s);
    auto content = [&] {
        QFile f(folder.file("release/libcard.so"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };

    // On a computer that is not the main one, the older copy stays in place.
    paths::testing::setMainComputer(false);
    run();
    EXPECT_EQ(content(), "old");
    ui::destroyAllWindows();

    paths::testing::setMainComputer(true);
    run();
    EXPECT_EQ(content(), "new");
    // The replacement leaves no .new file behind.
    EXPECT_FALSE(exists("release/libcard.so.new"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(StartTest, OfferedUpgradeFollowsTheVersionInVerprTxt)
{
    struct Case {
        QByteArray content;
        bool urlSet;
        std::optional<ui::Answer> answer;  // the question asked, and its answer
        bool fileStays;
        Step outcome;
    };
    // The same version, with or without a line ending, only deletes the file. A different version
    // with an address set asks the question, and OK ends the program after opening the address. An
    // empty file, a missing address or content over 9 bytes keep the file and ask nothing.
    const Case cases[] = {
        {"7.8.1", true, std::nullopt, false, Step::GoOn},
        {"7.8.1\r\n", true, std::nullopt, false, Step::GoOn},
        {"7.8.2", true, ui::Answer::Cancel, true, Step::GoOn},
        {"7.8.2", true, ui::Answer::Ok, true, Step::EndProgram},
        {"", true, std::nullopt, true, Step::GoOn},
        {"7.8.2", false, std::nullopt, true, Step::GoOn},
        {"7.8.2.1234567", true, std::nullopt, true, Step::GoOn},  // more than 9 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString() + (c.urlSet ? " with address" : " without address"));
        folder.write("Verpr.txt", c.content);
        startup::ComputerSettings s;
        if (c.urlSet)
            s.upgradeInstallerUrl = "https://example.invalid/Folvik5.exe";
        settings(s);
        testsupport::ScriptedDialogs local;
        testsupport::RecordingLauncher started;
        if (c.answer)
            local.message(*c.answer, upgradeQuestion);
        EXPECT_EQ(run(), c.outcome);
        if (c.answer) {
            ASSERT_EQ(local.shown().size(), 1u);
            EXPECT_EQ(local.shown()[0].title, "Nadogradnja programa");
            EXPECT_EQ(local.shown()[0].buttons, ui::Buttons::OkCancel);
        } else {
            EXPECT_TRUE(local.shown().empty());
        }
        EXPECT_EQ(exists("Verpr.txt"), c.fileStays);
        // Only an accepted offer opens the installer address.
        if (c.answer == ui::Answer::Ok) {
            ASSERT_EQ(started.calls().size(), 1u);
            EXPECT_EQ(started.last().kind, Kind::Url);
            EXPECT_EQ(started.last().target, "https://example.invalid/Folvik5.exe");
        } else {
            EXPECT_TRUE(started.empty());
        }
        ui::destroyAllWindows();
        // The file is removed so the next row writes it anew.
        QFile::remove(folder.file("Verpr.txt"));
    }
}

TEST_F(StartTest, AFailingStepIsToldAndTheStartGoesOn)
{
    // Without the code lists' database the lists cannot be loaded.
    ASSERT_TRUE(QFile::remove(folder.file("Lista.mdb")));
    folder.write("Verpr.txt", "7.8.1");
    // Scripts one OK for the error message of the failing step.
    dialogs.message(ui::Answer::Ok);
    EXPECT_EQ(run(), Step::GoOn);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The message puts the step's error between a fixed heading and a closing line that says the
    // program goes on.
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Pri pokretanju programa došlo je do greške:\n"));
    EXPECT_TRUE(dialogs.messages()[0].endsWith("\nProgram nastavlja s radom."));
    // The steps after it ran.
    EXPECT_FALSE(exists("Verpr.txt"));
    EXPECT_TRUE(w->isVisible());
}
