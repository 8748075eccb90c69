// The customisation window driven by control names: the start-up password, the
// administrator frame, the live boxes, the certificate update and the way back.
#include "core/adminpassword.h"
#include "settingsfixture.h"

#include "core/print/engine.h"
#include "reception/prijem.h"
#include "startup/livesettings.h"
#include "startup/prilagodba.h"
#include "support/companionstandin.h"
#include "support/recordinglauncher.h"

using namespace settingstest;
using startup::prilagodba;

namespace {

// The exact wording of the window's first password prompt; choose() queues each choice for the
// scripted dialogs under this prompt text, and the cancel step near the start of the first test
// uses it too.
const QString choicePrompt =
    "Želite (upišite broj):\n1. Postaviti zaporku\n2. Promjeniti zaporku\n3. Poništiti zaporku";

// Opens the customisation window before each test, on top of the settings fixture's database,
// dialogs and printers.
class PrilagodbaTest : public SettingsTest {
protected:
    // The window under test; tests that destroy all windows assign it again from open() or from
    // the loaded-window lookup.
    prilagodba* w = nullptr;
    void SetUp() override { w = open<prilagodba>(); }

    // Reads the password from the stored practice row, so it shows what reached the database
    // whatever the in-memory copy holds.
    QString storedPassword() { return stored("SELECT Zap FROM OpciUstanova").toString(); }
    // Reads the startup password held in shared state; compared with storedPassword() it shows
    // whether memory and database agree.
    QString slot31() { return core::state().practiceData.startupPassword(); }

    // Queues the answer to the first prompt; like every dialog step here it must be queued before
    // the press that asks for it.
    void choose(const QString& choice)
    {
        dialogs.input(choice, choicePrompt);
    }
    // Queues the whole dialog run for setting a password: choice 1, Ok to the confirmation
    // question, then the entry and its repetition. The caller queues the outcome message and
    // presses the button.
    void setPassword(const QString& first, const QString& second)
    {
        choose("1");
        dialogs.message(ui::Answer::Ok, "Želite li postaviti zaporku (lozinku, password) za pokretanje programa?");
        dialogs.input(first, "Molim upišite željenu zaporku!");
        dialogs.input(second, "Molim ponovite željenu zaporku!");
    }
};

// Walks all three choices with no password stored, then a mismatch, a set, a refused and a good
// change, a cancelled change, and a refused and a good clear.
TEST_F(PrilagodbaTest, StartupPasswordIsSetChangedAndClearedExactly)
{
    // Nothing stored: change and clear say so; other answers do nothing.
    choose("2");
    dialogs.message(ui::Answer::Ok, "Zaporka još nije postavljena. Izaberite postavljanje zaporke!");
    // "al1(0)" starts the password dialog; each press uses up the answers queued since the
    // previous one.
    press(w, "al1(0)");
    choose("3");
    dialogs.message(ui::Answer::Ok, "Zaporka još nije postavljena.");
    press(w, "al1(0)");
    // A choice outside 1 to 3 queues no message, so the window must ask nothing more after it.
    choose("4");
    press(w, "al1(0)");
    // Cancelling the first prompt is likewise queued with nothing after it.
    dialogs.inputCancel(choicePrompt);
    press(w, "al1(0)");

    // The repetition must be the same text, capital letters included.
    setPassword("Zubar1", "zubar1");
    dialogs.message(ui::Answer::Ok, "Niste upisali istu zaporku! Postupak se odbija!");
    press(w, "al1(0)");
    EXPECT_EQ(storedPassword(), "");

    setPassword("Zubar1", "Zubar1");
    dialogs.message(ui::Answer::Ok, "Uspješno ste postavili zaporku!");
    press(w, "al1(0)");
    EXPECT_EQ(storedPassword(), "Zubar1");
    EXPECT_EQ(slot31(), "Zubar1");  // the window knows at once
    // Reloading practice data from the database and still reading the same value shows the
    // password was written, not only held in memory.
    core::loadPracticeData();
    EXPECT_EQ(slot31(), "Zubar1");

    choose("1");
    // Choice 1 is refused once a password exists; only change or clear are offered then.
    dialogs.message(ui::Answer::Ok, "Zaporka je već postavljena. Izaberite promjenu ili brisanje zaporke!");
    press(w, "al1(0)");

    // A wrong old password (the right one in small letters) is refused.
    choose("2");
    dialogs.input("zubar1", "Molim upišite staru zaporku!");
    dialogs.message(ui::Answer::Ok, "Neispravna stara zaporka! Postupak se odbija!");
    press(w, "al1(0)");
    choose("2");
    dialogs.input("Zubar1", "Molim upišite staru zaporku!");
    // The new password holds a quote and a space, both of which must survive the way the value is
    // passed to the database.
    dialogs.input("Mo'j Zub", "Molim upišite željenu zaporku!");
    dialogs.input("Mo'j Zub", "Molim ponovite željenu zaporku!");
    dialogs.message(ui::Answer::Ok, "Uspješno ste postavili zaporku!");
    press(w, "al1(0)");
    EXPECT_EQ(storedPassword(), "Mo'j Zub");  // the apostrophe stays intact

    // Cancel at the new password changes nothing.
    choose("2");
    dialogs.input("Mo'j Zub", "Molim upišite staru zaporku!");
    // Cancelling after a correct old password must leave the stored value as it was.
    dialogs.inputCancel("Molim upišite željenu zaporku!");
    press(w, "al1(0)");
    EXPECT_EQ(storedPassword(), "Mo'j Zub");

    choose("3");
    // After the change the first password no longer counts as the old one, so clearing with it is
    // refused.
    dialogs.input("Zubar1", "Molim upišite staru zaporku!");
    dialogs.message(ui::Answer::Ok, "Neispravna stara zaporka! Postupak se odbija!");
    press(w, "al1(0)");
    EXPECT_EQ(storedPassword(), "Mo'j Zub");
    choose("3");
    dialogs.input("Mo'j Zub", "Molim upišite staru zaporku!");
    dialogs.message(ui::Answer::Ok, "Uspješno ste poništili zaporku!");
    press(w, "al1(0)");
    EXPECT_EQ(storedPassword(), "");
    EXPECT_EQ(slot31(), "");
}

// Makes the practice table unwritable, so saving the password fails and the window must report it.
TEST_F(PrilagodbaTest, APasswordThatCannotBeWrittenIsReportedAndNothingChanges)
{
    // The trigger aborts every UPDATE on the table with its own error text.
    pelko.exec("CREATE TRIGGER samocitanje BEFORE UPDATE ON OpciUstanova BEGIN SELECT RAISE(ABORT, 'zaključano'); END");
    setPassword("Zubar1", "Zubar1");
    // The error message is answered without naming its text; only its start is checked afterwards,
    // so any trailing detail may vary.
    dialogs.message(ui::Answer::Ok);
    press(w, "al1(0)");
    // Two messages: the confirmation question and the failure report.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages().at(1).startsWith("Zaporka nije promijenjena: baza Pelko.mdb se ne može mijenjati."));
    // Neither the database nor the in-memory copy changes, so the memory copy may only be updated
    // after a successful write.
    EXPECT_EQ(storedPassword(), "");
    EXPECT_EQ(slot31(), "");
}

// The administrator frame stays hidden until the administrator code is typed, then stays shown
// whatever follows.
TEST_F(PrilagodbaTest, AdministratorFrameShowsAtTheLastDigitAndStays)
{
    EXPECT_FALSE(w->ctl("Frame1")->isVisible());
    typeInto(w, "Text2", "48260");
    // Every digit but the last leaves the frame hidden.
    EXPECT_FALSE(w->ctl("Frame1")->isVisible());
    // Appending the final digit completes the code and shows the frame.
    typeInto(w, "Text2", "4", false);
    EXPECT_TRUE(w->ctl("Frame1")->isVisible());
    typeInto(w, "Text2", "7", false);
    EXPECT_TRUE(w->ctl("Frame1")->isVisible());
    // Neither an extra digit nor an emptied field hides the frame again.
    typeInto(w, "Text2", "");
    EXPECT_TRUE(w->ctl("Frame1")->isVisible());
    // The field masks what is typed.
    EXPECT_EQ(w->ctl<QLineEdit>("Text2")->echoMode(), QLineEdit::Password);
}

// Needs the companion channels in the program folder and a companion answering with an empty rule
// list.
TEST_F(PrilagodbaTest, CertificateUpdateReachesTheCompanion)
{
    testsupport::CompanionChannels channels(folder);
    testsupport::CompanionStandIn kovra(folder, R"({"rules": []})");
    ASSERT_TRUE(kovra.isReady());
    // The administrator password opens the frame holding Command1, which sends the certificate
    // update.
    typeInto(w, "Text2", core::administratorPassword);
    press(w, "Command1");
    ASSERT_TRUE(kovra.waitForLine("received "));
    // Only the end of the received line is fixed: the message kind and two numbers joined by '|';
    // whatever comes before it may vary.
    EXPECT_TRUE(kovra.line("received ").endsWith(" CertificateUpdate|1234567|123456789"))
        << kovra.line("received ").toStdString();
}

TEST_F(PrilagodbaTest, CopiesAndPdfSwitchAreReadLiveBeforeTheyAreSaved)
{
    // With every window destroyed, the getter still answers from the saved row and loads the
    // window without showing it, as the next check shows.
    ui::destroyAllWindows();
    EXPECT_EQ(startup::privateInvoiceCopies(), "1");
    EXPECT_FALSE(ui::loadedWindow("prilagodba")->isVisible());

    w = open<prilagodba>();
    // Index 1 is private, 0 personal and 2 work-injury copies, as the three checks below show.
    typeInto(w, "Text1(1)", "3");
    typeInto(w, "Text1(0)", "2");
    typeInto(w, "Text1(2)", "4");
    EXPECT_EQ(startup::privateInvoiceCopies(), "3");
    EXPECT_EQ(startup::personalInvoiceCopies(), "2");
    EXPECT_EQ(startup::workInjuryInvoiceCopies(), "4");
    // The saved row still holds 1, so the getters read the boxes and not the database.
    EXPECT_EQ(stored("SELECT BrojPrivatni FROM Prilagodba").toInt(), 1);

    // The print engine follows the PDF switch as it stands.
    print::handOver().printValues[0] = "Ordinacija";
    print::handOver().printDocumentName = "AktFiskBlagMaxMin";
    press(w, "Check1(2)");
    EXPECT_TRUE(startup::pdfOutput());
    ASSERT_TRUE(print::printLayoutDocument());
    // While the document is open the PDF printer is current; ending it returns to the default
    // printer.
    EXPECT_EQ(print::currentPrinterName(), "Bullzip PDF Printer");
    print::endDocumentAndReturn();
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    // A second press turns the switch off, and the next document goes straight to the default
    // printer.
    press(w, "Check1(2)");
    ASSERT_TRUE(print::printLayoutDocument());
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    print::endDocumentAndReturn();
    // Each printer ended exactly one document.
    EXPECT_EQ(pdf->documentsEnded(), 1);
    EXPECT_EQ(hp->documentsEnded(), 1);
    // The switch was never saved, so its column keeps 0.
    EXPECT_EQ(stored("SELECT PdfFormat FROM Prilagodba").toInt(), 0);
}

TEST_F(PrilagodbaTest, BackSavesTheRowAndCustomisationDataFollows)
{
    // A decimal comma is typed; the row stores 2.5, so the comma is read as the decimal point.
    typeInto(w, "Text3(0)", "2,5");   // red prescription, first computer
    typeInto(w, "Text3(9)", "-1,5");  // the same form on the second computer
    typeInto(w, "Text3(8)", "3");     // travel order
    typeInto(w, "Text1(4)", "2");
    typeInto(w, "Text1(3)", "KBC Zagreb");
    // The two ticked boxes end up as -1 in the last two columns of the saved row.
    press(w, "Check1(1)");
    press(w, "Check1(0)");
    // Escape is the way back, and leaving saves the row.
    pressKey(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // The values are joined with '|' in one string; "3" comes back as 3.0, so that column holds
    // real numbers.
    EXPECT_EQ(stored("SELECT CrvRpLD || '|' || CrvRpLD2 || '|' || PutnalLD || '|' || BrojProtetski || '|' || "
                     "GlavnaUstanova || '|' || Laserski || '|' || Necesse FROM Prilagodba")
                  .toString(),
              "2.5|-1.5|3.0|2|KBC Zagreb|-1|-1");
    // The in-memory customisation data is refreshed from the saved row when the window is left.
    const core::CustomisationData& c = core::state().customisationData;
    EXPECT_EQ(c.redPrescriptionLR(), 2.5);
    EXPECT_EQ(c.travelOrderLR(), 3);
    EXPECT_TRUE(c.paperCentred());
    EXPECT_EQ(c.prostheticCopies().toInt(), 2);
}

TEST_F(PrilagodbaTest, PdfPrinterIsThereAndTheAntiRansomwareLinkNeedsAnAddress)
{
    // Records what would be opened instead of opening it.
    testsupport::RecordingLauncher launcher;
    dialogs.message(ui::Answer::Ok, "Bullzip pdf printer je već instaliran!");
    // "al1(1)" finds the PDF printer among the fixture's printers and only says so.
    press(w, "al1(1)");
    // With no address in the settings file the link opens nothing.
    press(w, "al2");
    EXPECT_TRUE(launcher.empty());
    // The address is read from the Poveznice section at the time of the press, so writing the file
    // now is enough.
    folder.write("Postavke.ini", "[Poveznice]\nAntiransomware=https://primjer.hr/alat\n");
    press(w, "al2");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, "https://primjer.hr/alat");
}

TEST_F(PrilagodbaTest, MainWindowMenuOpensTheWindow)
{
    ui::destroyAllWindows();
    // The reception window's "prilag" menu item shows the customisation window and hides the main
    // one; "povr" brings the main window back.
    auto* main = ui::window<reception::prijem>();
    main->showWindow();
    chooseMenu(main, "prilag");
    w = ui::loadedWindow<prilagodba>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible());
    chooseMenu(w, "povr");
    EXPECT_TRUE(main->isVisible());
}

}  // namespace
