// The insurer files' common rules: the name, the older file kept aside, the records
// and the writer; where the file goes (diskette, CD, typed folder, the portal pair);
// and the batch frame of the invoice window that lists the numbers of a file.
#include "invoicefixture.h"
#include "invoices/files/insurerfile.h"
#include "invoices/files/media.h"
#include "portal/handover.h"
#include "support/recordingburner.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace invoicestest {
namespace {

using namespace invoices::files;
using testsupport::press;
using testsupport::typeInto;

// Returns the marker "<missing>" for a file that cannot be opened, so an expected empty content
// can never match an absent file.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The name is the fifth to eighth characters of the practice number, then the sequence padded or
// cut to its last four digits ("123456" gives "3456", "" gives "0000"), then ".P" and the year's
// last two digits ("2017" gives "17").
TEST(InsurerFileName, KeepsFourDigitsOfTheNumberAndTheYearsLastTwo)
{
    struct Case {
        const char* sequence;
        const char* year;
        const char* name;
    } cases[] = {{"5113", "15", "56785113.P15"},
                 {"3", "17", "56780003.P17"},
                 {"123456", "2017", "56783456.P17"},
                 {"", "17", "56780000.P17"}};
    for (const Case& c : cases)
        EXPECT_EQ(insurerInvoiceFileName("123456789", c.sequence, c.year), c.name) << c.sequence;
}

TEST(InsurerRecords, EveryFieldIsClosedByAColonAndValuesKeepTheInsurersForm)
{
    // Every field is followed by a colon, empty ones too, and a colon inside a value is written as
    // it stands, so 48 empty fields give exactly 48 colons.
    EXPECT_EQ(insurerRecord({"11", "", "x:y", ""}), "11::x:y::");
    EXPECT_EQ(insurerRecord(QStringList(48, QString())).count(':'), 48);
    EXPECT_EQ(insurerQuantity(1), "1.00");
    EXPECT_EQ(insurerQuantity(12), "12.00");
    EXPECT_EQ(insurerQuantity(1.5), "1.50");
    EXPECT_EQ(insurerAmount(12.5), "12.50");
    EXPECT_EQ(insurerAmount(0), "0.00");
    // Quantities and amounts always carry two decimals with a point, and 1234.005 rounds up to
    // 1234.01.
    EXPECT_EQ(insurerAmount(1234.005), "1234.01");
    EXPECT_EQ(insurerDate(QDate(2017, 3, 1)), "01.03.2017");
}

class InsurerFileTest : public ::testing::Test {
protected:
    // The fixed clock makes the archive stamps predictable, and the destructor also clears any
    // path overrides a test has set, such as the removable medium.
    InsurerFileTest() { pclock::set(QDateTime(QDate(2015, 12, 13), QTime(9, 30, 5))); }
    ~InsurerFileTest() override
    {
        pclock::reset();
        paths::testing::reset();
    }
    QString hzzo() const { return folder.file("Arhiva/HZZO"); }
    testsupport::ProgramFolder folder{false};
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(InsurerFileTest, AnOlderFileIsKeptUnderItsStampedNameAndTheNewOneTakesTheName)
{
    QDir().mkpath(hzzo());
    folder.write("Arhiva/HZZO/56785113.P15", "older\r\n");
    ASSERT_TRUE(archiveOlderInsurerFile(hzzo(), "56785113.P15", 8, 4));
    InsurerFileWriter w(hzzo() + "/56785113.P15");
    w.writeInsurerRecord({"10", "ČĆŽŠĐ"});
    w.writeInsurerRecord({"11", "2.00"});
    ASSERT_TRUE(w.close());
    // The older file keeps its base name with the stamp "131215093005" inserted before the
    // extension, taken from the clock fixed in the fixture.
    EXPECT_EQ(bytesOf(hzzo() + "/56785113131215093005.P15"), "older\r\n");
    EXPECT_EQ(bytesOf(hzzo() + "/56785113.P15"), QByteArray("10:\xC8\xC6\x8E\x8A\xD0:\r\n11:2.00:\r\n"));
    // A second export in the same second keeps the first one's file too.
    ASSERT_TRUE(archiveOlderInsurerFile(hzzo(), "56785113.P15", 8, 4));
    // A second archive in the same second adds "-2" before the extension, so the directory holds
    // both kept files plus the current one.
    EXPECT_TRUE(QFile::exists(hzzo() + "/56785113131215093005-2.P15"));
    EXPECT_EQ(QDir(hzzo()).entryList(QDir::Files).size(), 3);
    // Nothing to keep: nothing happens.
    EXPECT_TRUE(archiveOlderInsurerFile(hzzo(), "56789999.P15", 8, 4));
}

// Only the answers in the table map to a medium: "3" is also accepted with a leading space or
// zero, while " 1" is not, and anything else gives None.
TEST_F(InsurerFileTest, TheMediumIsChosenAsTheAnswersReadThem)
{
    struct Case {
        const char* answer;
        ExportMedium medium;
    } cases[] = {{"1", ExportMedium::Diskette}, {"2", ExportMedium::Cd},     {"3", ExportMedium::Portal},
                 {" 3", ExportMedium::Portal},  {"03", ExportMedium::Portal}, {"4", ExportMedium::TypedFolder},
                 {" 1", ExportMedium::None},    {"", ExportMedium::None},     {"5", ExportMedium::None},
                 {"x", ExportMedium::None}};
    for (const Case& c : cases)
        EXPECT_EQ(exportMediumOf(c.answer), c.medium) << c.answer;
    dialogs.input("4");
    // The chosen answer comes back as the typed text, not as a medium, and the prompt offers "3"
    // as its default.
    EXPECT_EQ(chooseExportMedium(), "4");
    EXPECT_EQ(dialogs.shown().back().defaultText, "3");
    EXPECT_TRUE(dialogs.shown().back().text.contains("3. Digitalni potpis --> portal"));
}

TEST_F(InsurerFileTest, TheFileGoesIntoATypedFolderOnlyWhenTheFolderExists)
{
    folder.write("Arhiva/HZZO/56785113.P15", "file\r\n");
    QTemporaryDir target;
    QDir(target.path()).mkdir("usb");
    const QString usb = target.path() + "/usb";
    // With and without the closing separator the file lands inside the folder.
    for (const QString& answer : {usb, usb + "/"}) {
        QFile::remove(usb + "/56785113.P15");
        dialogs.input(answer);
        EXPECT_TRUE(copyInsurerFileToTypedFolder(hzzo(), "56785113.P15")) << answer.toStdString();
        EXPECT_EQ(bytesOf(usb + "/56785113.P15"), "file\r\n");
    }
    EXPECT_FALSE(QFile::exists(target.path() + "/usb56785113.P15"));
    // A folder that does not exist: told, nothing written.
    dialogs.input(target.path() + "/nema").message();
    EXPECT_FALSE(copyInsurerFileToTypedFolder(hzzo(), "56785113.P15"));
    EXPECT_TRUE(dialogs.messages().back().contains("ne postoji"));
    EXPECT_FALSE(QFile::exists(target.path() + "/nema56785113.P15"));
    // Cancel: nothing at all.
    dialogs.inputCancel();
    // Cancelling shows no message, so the count stays at the single one from the missing folder.
    EXPECT_FALSE(copyInsurerFileToTypedFolder(hzzo(), "56785113.P15"));
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(InsurerFileTest, DisketteAndCdTakeTheFile)
{
    folder.write("Arhiva/HZZO/56785113.P15", "file\r\n");
    // With no removable medium the diskette copy reports the scripted message and fails; with a
    // medium folder set it copies the bytes unchanged.
    paths::testing::setRemovableMedium(std::nullopt);
    dialogs.message(ui::Answer::Ok, "Disketa nije prisutna ili je neispravna!");
    EXPECT_FALSE(copyInsurerFileToDiskette(hzzo(), "56785113.P15"));
    QTemporaryDir medium;
    paths::testing::setRemovableMedium(medium.path());
    EXPECT_TRUE(copyInsurerFileToDiskette(hzzo(), "56785113.P15"));
    EXPECT_EQ(bytesOf(medium.path() + "/56785113.P15"), "file\r\n");

    // The recording burner logs each call while it lives; the burn starts a new disc, adds the
    // given relative path, then starts writing.
    testsupport::RecordingBurner burner;
    EXPECT_TRUE(burnInsurerFileToCd("Arhiva/HZZO/56785113.P15"));
    EXPECT_EQ(burner.calls(), (QStringList{"new", "add Arhiva/HZZO/56785113.P15", "start"}));
}

TEST_F(InvoiceWindowTest, ThePortalPairIsAByteCopyAndOnePdfOfTheBatchAndThePrinterComesBack)
{
    core::state().practiceData[core::PracticeData::OfficeCode] = QString("510");
    core::state().practiceData[core::PracticeData::PracticeCode] = QString("123456789");
    folder.write("Arhiva/HZZO/56785113.P17", "10:x:\r\n");
    const QString signedName = signedCopyName("56785113.P17");
    // The signed name is the office code, "_Rn_", the practice code, then the file name without
    // its first four characters, "5113.P17", and finally ".p7m"; the PDF twin swaps ".p7m" for
    // ".pdf".
    EXPECT_EQ(signedName, "510_Rn_1234567895113.P17.p7m");
    EXPECT_EQ(pdfTwinName(signedName), "510_Rn_1234567895113.P17.pdf");
    const QString signedPath = portalCopiesFolder() + signedName;
    print::PdfPrinter::setViewer([](const QString&) {});
    const QString before = print::currentPrinter().deviceName();
    QStringList printed;
    bool after = false;
    // The signed path gets a byte copy of the file; each non-empty number goes to the callback
    // while the built-in PDF printer is current, so the empty entry is skipped and both invoices
    // land in one PDF, after which the last callback runs and the previous printer is restored.
    ASSERT_TRUE(makePortalCopies(folder.file("Arhiva/HZZO/56785113.P17"), signedPath, {"7", "", "9"},
                                 [&](const QString& n) {
                                     printed << n + "@" + print::currentPrinter().deviceName();
                                     print::currentPrinter().print("Račun " + n);
                                     print::currentPrinter().newPage();
                                 },
                                 [&] { after = true; }));
    const QString pdfName = print::PdfPrinter::builtInName();
    EXPECT_EQ(printed, (QStringList{"7@" + pdfName, "9@" + pdfName}));
    EXPECT_TRUE(after);
    EXPECT_EQ(bytesOf(signedPath), "10:x:\r\n");
    EXPECT_TRUE(bytesOf(portalCopiesFolder() + pdfTwinName(signedName)).startsWith("%PDF"));
    EXPECT_EQ(print::currentPrinter().deviceName(), before);
    // Later documents get files of their own again.
    EXPECT_TRUE(print::PrinterHub::instance().pdfPrinter()->outputFile().isEmpty());
    print::PdfPrinter::setViewer({});
    // A signed copy of that number blocks the next export of the same number.
    dialogs.message(ui::Answer::Ok, "Fajl s rednim brojem 5113 već postoji u arhivi digitalno potpisanih fajlova! "
                                    "Molim izaberite drugi broj fajla!");
    // An existing signed copy of the number makes the check show the scripted message and return
    // false, while a number without one is free.
    EXPECT_FALSE(signedCopyFree(signedName, "5113"));
    EXPECT_TRUE(signedCopyFree(signedCopyName("56785114.P17"), "5114"));
}

TEST_F(InvoiceWindowTest, TheMonthListingFillsThirtyBoxesWithTheLowestPrintedNumbers)
{
    // Forty invoices are made, from the highest number down; number 3 gets an empty IdSloga and
    // number 1 is moved to April, so neither may appear in the March listing.
    for (int n = 40; n >= 1; --n) {
        const qint64 id = invoice(2017, n, "OS.R: KOVAČ ANA");
        pelko.exec("UPDATE ProtSkupRacuni SET IdSloga = ? WHERE ID = ?", {n == 3 ? QString() : QString("10"), id});
    }
    pelko.exec("UPDATE ProtSkupRacuni SET Datum = '01.04.17' WHERE Broj = 1");
    open();
    typeInto(w, "Text3(0)", "3");
    typeInto(w, "Text3(1)", "17");
    // The prefilled 999 in the last box must be overwritten by the listing.
    typeInto(w, "Text2(29)", "999");
    press(w, "al5");
    QStringList expected;
    // The expected list is 2 and then 4 to 31, which is thirty numbers.
    for (int n = 2; expected.size() < 30; ++n)
        if (n != 3) expected << QString::number(n);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(box(QString("Text2(%1)").arg(i))->text(), expected[i]) << i;

    // A month of no invoices empties the boxes; a month of 0 is no error.
    typeInto(w, "Text3(0)", "0");
    press(w, "al5");
    EXPECT_TRUE(box("Text2(0)")->text().isEmpty());
    EXPECT_TRUE(box("Text2(29)")->text().isEmpty());

    struct Bad {
        const char* month;
        const char* year;
        const char* message;
    } bad[] = {{"13", "17", "Neispravno upisan mjesec!"},
               {"x", "17", "Neispravno upisan mjesec!"},
               {"3", "", "Neispravno upisana godina!"},
               {"3", "28", "Neispravno upisana godina!"}};
    // The first box is prefilled so each rejected month or year can be seen to leave the boxes
    // untouched after its message.
    typeInto(w, "Text2(0)", "5");
    for (const Bad& b : bad) {
        typeInto(w, "Text3(0)", b.month);
        typeInto(w, "Text3(1)", b.year);
        dialogs.message(ui::Answer::Ok, b.message);
        press(w, "al5");
        EXPECT_EQ(box("Text2(0)")->text(), "5") << b.month << "/" << b.year;
    }
    // This button empties the number boxes.
    press(w, "ActiveLink3");
    EXPECT_TRUE(box("Text2(0)")->text().isEmpty());
}

TEST_F(InvoiceWindowTest, TheNumberBoxesAndTheirButtonsWorkFromTheKeyboard)
{
    open();
    // Enter goes to the next box, from the last to the first.
    testsupport::focus(w, "Text2(28)");
    // Enter moves focus from each box to the next and wraps from the last box to the first.
    testsupport::pressKey(w, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box("Text2(29)"));
    testsupport::pressKey(w, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box("Text2(0)"));
    // A double click empties a box.
    typeInto(w, "Text2(4)", "17");
    QTest::mouseDClick(box("Text2(4)"), Qt::LeftButton);
    EXPECT_TRUE(box("Text2(4)")->text().isEmpty());
    // The file number takes digits and Backspace only.
    testsupport::focus(w, "Text4");
    // Letters and the minus sign are dropped as they are typed, so "5a1-1" leaves "511".
    testsupport::typeKeys(box("Text4"), "5a1-1");
    EXPECT_EQ(box("Text4")->text(), "511");
    QTest::keyClick(box("Text4"), Qt::Key_Backspace);
    EXPECT_EQ(box("Text4")->text(), "51");
    // The buttons fill the month and year of five days back: on 3 January the
    // previous December.
    pclock::set(QDateTime(QDate(2018, 1, 3), QTime(9, 0)));
    press(w, "Command5(0)");
    press(w, "Command5(1)");
    EXPECT_EQ(box("Text3(0)")->text(), "12");
    EXPECT_EQ(box("Text3(1)")->text(), "17");
    pclock::set(QDateTime(QDate(2018, 1, 6), QTime(9, 0)));
    press(w, "Command5(0)");
    // Six days into the month, five days back is still January, and the month is written with a
    // leading zero.
    EXPECT_EQ(box("Text3(0)")->text(), "01");
}

TEST_F(InvoiceWindowTest, ThePortalGetsTheNamesOfTheSignedCopyAndItsTwin)
{
    portal::installPortal();
    core::state().practiceData[core::PracticeData::OfficeCode] = QString("510");
    core::state().practiceData[core::PracticeData::PracticeCode] = QString("123456789");
    open();
    // The business year 16 is refused with a message and no portal window opens; 17 is accepted.
    typeInto(w, "Text5", "16");
    dialogs.message(ui::Answer::Ok, "Neispravno upisana poslovna godina!");
    testsupport::chooseMenu(w, "digpotslapor");
    EXPECT_EQ(ui::loadedWindow("razmjenaportal"), nullptr);
    typeInto(w, "Text5", "17");
    typeInto(w, "Text4", "22");
    dialogs.message();  // the portal window's own word on a computer without its permission
    testsupport::chooseMenu(w, "digpotslapor");
    ui::Window* portalWindow = ui::loadedWindow("razmjenaportal");
    ASSERT_NE(portalWindow, nullptr);
    EXPECT_TRUE(portalWindow->isVisible());
    EXPECT_TRUE(w->isVisible());
    // The portal window receives the file number and both names built from it, with 22 padded to
    // "0022", while the invoice window stays open.
    EXPECT_EQ(portalWindow->ctl<QLineEdit>("Text2")->text(), "22");
    EXPECT_EQ(portalWindow->ctl<QLabel>("Label3(0)")->text(), "510_Rn_1234567890022.P17.pdf");
    EXPECT_EQ(portalWindow->ctl<QLabel>("Label3(1)")->text(), "510_Rn_1234567890022.P17.p7m");
}

}  // namespace
}  // namespace invoicestest
