// Choosing the current printer by device name, and the way back after a document
// that went to the PDF printer.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"

#include <gtest/gtest.h>

using namespace print;

namespace {

// Fixture that installs recording printers by name and resets both the hand-over and the selection
// state before and after each test, so a switch to the PDF printer or a saved name from one test
// cannot reach the next.
class PrinterSelection : public ::testing::Test {
protected:
    // One RecordingPrinter per name, in the given order; current is an index into that list, e.g.
    // install({"HP LaserJet", "Canon"}, 1) makes Canon current.
    void install(const QStringList& names, int current = 0)
    {
        std::vector<std::shared_ptr<Printer>> list;
        for (const QString& n : names)
            list.push_back(std::make_shared<RecordingPrinter>(n));
        PrinterHub::instance().install(list, current);
    }
    void SetUp() override
    {
        resetHandOver();
        resetPrinterSelection();
    }
    void TearDown() override
    {
        // The hub is a process-wide instance, so its printers stay installed unless reset here.
        PrinterHub::instance().reset();
        resetHandOver();
        resetPrinterSelection();
    }
};

}  // namespace

// Bullzip is named first, but PDFCreator comes earlier in the installed list, and the installed
// order wins.
TEST_F(PrinterSelection, TheSystemsOrderDecidesNotTheOrderOfTheNames)
{
    install({"HP LaserJet", "PDFCreator", "Bullzip PDF Printer"});
    selectFirstPrinter("Bullzip PDF Printer", "PDFCreator", "pdfFactory Pro");
    EXPECT_EQ(currentPrinterName(), "PDFCreator");
}

TEST_F(PrinterSelection, OnlyTheWholeExactNameSelects)
{
    install({"HP LaserJet", "Bullzip PDF Printer"});
    // Case, prefixes, longer names and the empty name all miss, so each call leaves the first
    // printer current.
    for (const char* n : {"hp laserjet", "HP", "HP LaserJet 1020", "bullzip pdf printer", ""}) {
        selectFirstPrinter(n, n, n);
        EXPECT_EQ(currentPrinterName(), "HP LaserJet") << n;
        selectPrinterByName(n);
        EXPECT_EQ(currentPrinterName(), "HP LaserJet") << n;
    }
    selectPrinterByName("Bullzip PDF Printer");
    EXPECT_EQ(currentPrinterName(), "Bullzip PDF Printer");
}

TEST_F(PrinterSelection, NoMatchOrNoPrinterLeavesTheCurrentOne)
{
    // Index 1 makes Canon current; none of the three names is installed, so Canon stays.
    install({"HP LaserJet", "Canon"}, 1);
    selectFirstPrinter("Bullzip PDF Printer", "PDFCreator", "pdfFactory Pro");
    EXPECT_EQ(currentPrinterName(), "Canon");
}

TEST_F(PrinterSelection, TheSavedNameFindsItsPrinterAfterPrintersWereAdded)
{
    install({"HP LaserJet", "Bullzip PDF Printer"});
    // The name is taken while HP is current; after the reinstall Bullzip (index 3) is current and
    // HP sits at index 2, yet the saved name still finds HP.
    const QString saved = currentPrinterName();
    selectFirstPrinter("Bullzip PDF Printer", "PDFCreator", "pdfFactory Pro");
    install({"Canon", "Epson", "HP LaserJet", "Bullzip PDF Printer"}, 3);
    selectFirstPrinter(saved, saved, saved);
    EXPECT_EQ(currentPrinterName(), "HP LaserJet");
}

TEST_F(PrinterSelection, ThePdfProgramsNamesSelectTheBuiltInPdfPrinter)
{
    auto hp = std::make_shared<RecordingPrinter>("HP LaserJet");
    auto pdf = std::make_shared<PdfPrinter>();
    for (const char* n : {"PDF995", "Bullzip PDF Printer", "pdfFactory Pro", "PDFCreator"}) {
        // Reinstalled on each pass so every name starts from HP as current.
        PrinterHub::instance().install({hp, pdf}, 0);
        selectPrinterByName(n);
        EXPECT_EQ(&currentPrinter(), pdf.get()) << n;
    }
}

TEST_F(PrinterSelection, EndingTheDocumentReturnsToTheSavedPrinter)
{
    install({"HP LaserJet", "Bullzip PDF Printer"});
    // The switch saves the current printer's name and makes the installed "Bullzip PDF Printer"
    // current.
    switchToPdfPrinter();
    EXPECT_EQ(handOver().savedPrinterName, "HP LaserJet");
    auto& pdf = static_cast<RecordingPrinter&>(currentPrinter());
    EXPECT_EQ(pdf.deviceName(), "Bullzip PDF Printer");
    // A second page of the same document switches again: the way back still leads
    // to the printer of before, not to the PDF printer.
    pdf.print("Prva stranica");
    switchToPdfPrinter();
    EXPECT_EQ(handOver().savedPrinterName, "HP LaserJet");
    // Ends the document once on the PDF printer, goes back to the saved name and clears the
    // pending return.
    endDocumentAndReturn();
    EXPECT_EQ(pdf.documentsEnded(), 1);
    EXPECT_EQ(currentPrinterName(), "HP LaserJet");
    EXPECT_FALSE(returnToSavedPrinterPending());

    // Without a switch the helper only ends the document, whatever name is saved.
    install({"HP LaserJet", "Canon"}, 1);
    auto& canon = static_cast<RecordingPrinter&>(currentPrinter());
    canon.print("x");
    endDocumentAndReturn();
    EXPECT_EQ(currentPrinterName(), "Canon");
    EXPECT_EQ(canon.documentsEnded(), 1);
}
