// The installed printers and the current printer.
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"

#include <gtest/gtest.h>

using namespace print;

// After a reset the hub lists the system's printers with the built-in PDF printer first. It is
// reset again so later tests start from that same list.
TEST(PrinterHub, SystemListStartsWithTheBuiltInPdfPrinter)
{
    PrinterHub& hub = PrinterHub::instance();
    hub.reset();
    ASSERT_FALSE(hub.installed().empty());
    EXPECT_EQ(hub.installed().front()->deviceName(), PdfPrinter::builtInName());
    EXPECT_NE(hub.pdfPrinter(), nullptr);
    EXPECT_GE(hub.currentIndex(), 0);
    hub.reset();
}

// Index 1 makes the second printer current. With two printers, index 2 is out of range and is
// refused, and the current printer stays. None of these printers is the built-in PDF printer, so
// pdfPrinter() is null.
TEST(PrinterHub, TestsInstallTheirOwnPrinters)
{
    PrinterHub& hub = PrinterHub::instance();
    auto a = std::make_shared<RecordingPrinter>("HP LaserJet");
    auto b = std::make_shared<RecordingPrinter>("Canon");
    hub.install({a, b}, 1);
    EXPECT_EQ(&currentPrinter(), b.get());
    EXPECT_TRUE(hub.makeCurrent(0));
    EXPECT_EQ(&currentPrinter(), a.get());
    EXPECT_FALSE(hub.makeCurrent(2));
    EXPECT_EQ(&currentPrinter(), a.get());
    EXPECT_EQ(hub.pdfPrinter(), nullptr);
    hub.reset();
}

// Names must match exactly. A different case, a trailing space, part of a name or an empty string
// never matches.
TEST(PdfPrinter, AnswersToThePdfProgramsNames)
{
    PdfPrinter p;
    for (const char* n : {"Ispis u PDF", "Bullzip PDF Printer", "PDFCreator", "pdfFactory Pro", "PDF995"})
        EXPECT_TRUE(p.answersTo(n)) << n;
    for (const char* n : {"", "pdfcreator", "PDF", "Bullzip", "Bullzip PDF Printer "})
        EXPECT_FALSE(p.answersTo(n)) << n;
    RecordingPrinter r("HP");
    EXPECT_TRUE(r.answersTo("HP"));
    EXPECT_FALSE(r.answersTo("hp"));
    EXPECT_FALSE(r.answersTo(""));
}
