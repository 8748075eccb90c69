// A document dropped before its end: nothing of it reaches a PDF file or the
// printer's file, the PDF is not shown, and the next document prints as usual.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/print/systemprinter.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace print;

namespace {

// Drawing alone opens the document, with no begin call. It draws text, breaks the page and draws a
// line, so an abandoned document spans two pages.
void drawSomething(Printer& p)
{
    p.setFontName("Arial CE");
    p.setFontSize(10);
    p.setCurrentY(20);
    p.print("Stranica");
    p.newPage();
    p.line(10, 10, 100, 10);
}

TEST(AbandonedDocument, LeavesNoFileAndNothingShown)
{
    QTemporaryDir dir;
    std::vector<QString> shown;
    // The viewer is static and this lambda holds a reference to the local vector, so it is cleared
    // at the end before the vector goes away.
    PdfPrinter::setViewer([&](const QString& f) { shown.push_back(f); });
    PdfPrinter pdf;
    pdf.setOutputFile(dir.filePath("izvjesce.pdf"));
    drawSomething(pdf);
    pdf.abandonDoc();
    EXPECT_FALSE(pdf.inDocument());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("izvjesce.pdf")));
    EXPECT_TRUE(shown.empty());
    // The same printer and file are used again: after an abandon, the next document must be
    // written and shown exactly once.
    drawSomething(pdf);
    EXPECT_TRUE(pdf.endDoc());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("izvjesce.pdf")));
    EXPECT_EQ(shown.size(), 1u);
    PdfPrinter::setViewer(nullptr);

    // The system printer writes its pages to this file, so an abandon must leave no file there.
    SystemPrinter system("HP LaserJet", dir.filePath("ispis.pdf"));
    drawSomething(system);
    system.abandonDoc();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("ispis.pdf")));
}

TEST(AbandonedDocument, IsRecordedAndTheWayBackStillHappens)
{
    // Hand-over and printer selection are global state. Resetting them lets the switch and the
    // return start from a known state.
    resetHandOver();
    resetPrinterSelection();
    auto office = std::make_shared<RecordingPrinter>("HP LaserJet");
    auto pdf = std::make_shared<RecordingPrinter>("Bullzip PDF Printer");
    // Index 0 makes the office printer current, so both the switch to PDF and the return to it can
    // be seen.
    PrinterHub::instance().install({office, pdf}, 0);
    switchToPdfPrinter();
    ASSERT_EQ(currentPrinterName(), "Bullzip PDF Printer");
    drawSomething(currentPrinter());
    abandonDocumentAndReturn();
    EXPECT_EQ(currentPrinterName(), "HP LaserJet");
    EXPECT_EQ(pdf->documentsEnded(), 0);
    EXPECT_EQ(pdf->documentsAbandoned(), 1);
    EXPECT_EQ(pdf->lines().last(), "abandon");
    // Outside a document nothing happens.
    office->abandonDoc();
    // The office printer drew nothing, so it has no open document and its count stays at zero.
    EXPECT_EQ(office->documentsAbandoned(), 0);
    // The hub is a singleton, so it is reset to keep these recording printers out of later tests.
    PrinterHub::instance().reset();
    resetHandOver();
}

}  // namespace
