// The printers that put ink on paper: the built-in PDF printer and a system
// printer (its pages sent to a file). What they draw is read back with the PDF
// tools: page size, texts and where they stand, which must agree with the widths
// the program measures.
#include "platform/print/pdfprinter.h"
#include "platform/print/systemprinter.h"
#include "platform/print_testtools.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

using namespace print;
using namespace printtest;

namespace {

constexpr double mmPerPt = 25.4 / 72.0;

class PdfPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PdfPrinter::setViewer([this](const QString& f) { shown.push_back(f); });
    }
    void TearDown() override { PdfPrinter::setViewer(nullptr); }

    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::vector<QString> shown;
};

void drawSample(Printer& p)
{
    p.setFontName("Arial CE");
    p.setFontSize(12);
    p.setCurrentX(20);
    p.setCurrentY(30);
    p.print("Ordinacija", false);
    p.setFontName("Times New Roman CE");
    p.setFontBold(true);
    p.setCurrentX(120);
    p.print("Račun");
    p.setFontBold(false);
    p.line(20, 50, 190, 50);
}

}  // namespace

TEST_F(PdfPrinterTest, WritesTheDocumentAndShowsIt)
{
    PdfPrinter p;
    p.setOutputFile(file("izlaz/racun.pdf"));  // a missing folder is made
    drawSample(p);
    const double wArial = textWidthMm({"Arial CE", 12, false, false}, "Ordinacija");
    const double wTimes = textWidthMm({"Times New Roman CE", 12, true, false}, "Račun");
    EXPECT_TRUE(shown.empty());
    p.endDoc();

    ASSERT_TRUE(QFileInfo::exists(file("izlaz/racun.pdf")));
    EXPECT_EQ(p.lastFile(), file("izlaz/racun.pdf"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], file("izlaz/racun.pdf"));

    const QSizeF page = pdfPageSize(file("izlaz/racun.pdf"));
    EXPECT_NEAR(page.width() * mmPerPt, 210, 0.1);
    EXPECT_NEAR(page.height() * mmPerPt, 297, 0.1);

    // The texts stand where the program put them and are as wide as it measured.
    const auto words = pdfWords(file("izlaz/racun.pdf"));
    const Word* a = findWord(words, "Ordinacija");
    const Word* t = findWord(words, "Račun");
    ASSERT_TRUE(a && t) << pdfText(file("izlaz/racun.pdf")).toStdString();
    EXPECT_NEAR(a->xMin, 20, 0.05);
    EXPECT_NEAR(a->xMax - a->xMin, wArial, 0.05);
    EXPECT_NEAR(t->xMin, 120, 0.05);
    EXPECT_NEAR(t->xMax - t->xMin, wTimes, 0.05);
    EXPECT_NEAR(a->yMin, 30, 0.5);

    // The line is on the paper: dark pixels at y = 50 mm between 20 and 190 mm.
    const QImage img(renderPng(file("izlaz/racun.pdf"), 150));
    ASSERT_FALSE(img.isNull());
    const auto px = [&](double xmm, double ymm) { return img.pixelColor(int(xmm / 25.4 * 150), int(ymm / 25.4 * 150)); };
    EXPECT_LT(px(100, 50).lightness(), 128);
    EXPECT_GT(px(100, 60).lightness(), 200);
}

TEST_F(PdfPrinterTest, PaperOrientationPagesAndNotShowing)
{
    PdfPrinter p;
    p.setOutputFile(file("a5.pdf"));
    p.setShowWhenDone(false);
    p.setPaperSize(paperA5);
    p.setOrientation(landscape);
    p.setCurrentX(10);
    p.setCurrentY(10);
    p.print("Prva");
    p.newPage();
    p.print("Druga");
    p.endDoc();
    EXPECT_TRUE(shown.empty());
    const QSizeF page = pdfPageSize(file("a5.pdf"));
    // A5 is 595 by 420 points.
    EXPECT_NEAR(page.width() * mmPerPt, 210, 0.2);
    EXPECT_NEAR(page.height() * mmPerPt, 148, 0.2);
    EXPECT_TRUE(run("pdfinfo", {file("a5.pdf")}).contains(QRegularExpression("Pages:\\s+2\\b")));
    const QString text = pdfText(file("a5.pdf"));
    EXPECT_TRUE(text.contains("Prva"));
    EXPECT_TRUE(text.contains("Druga"));
}

TEST_F(PdfPrinterTest, APageBreakJustBeforeTheEndAddsNoEmptyPage)
{
    // A batch ends every copy with a page break and then ends the document.
    PdfPrinter p;
    p.setOutputFile(file("serija.pdf"));
    p.setShowWhenDone(false);
    for (const char* copy : {"Prva", "Druga"}) {
        p.setCurrentX(10);
        p.setCurrentY(10);
        p.print(copy);
        p.newPage();
    }
    p.endDoc();
    EXPECT_TRUE(run("pdfinfo", {file("serija.pdf")}).contains(QRegularExpression("Pages:\\s+2\\b")));
}

TEST_F(PdfPrinterTest, EveryDocumentGetsItsOwnFileByDefault)
{
    PdfPrinter p;
    p.setCurrentX(10);
    p.setCurrentY(10);
    p.print("Jedan");
    p.endDoc();
    p.print("Dva");
    p.endDoc();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_TRUE(pdfText(shown[0]).contains("Jedan"));
    EXPECT_TRUE(pdfText(shown[1]).contains("Dva"));
    for (const QString& f : shown)
        QFile::remove(f);
}

TEST(SystemPrinter, DrawsFromThePrintableAreasCorner)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("sustav.pdf");
    // A printer that cannot print the outer 4.2 mm left and right, 6 mm top and
    // 8 mm bottom of the sheet.
    const QMarginsF margins(4.2, 6, 4.2, 8);
    {
        SystemPrinter p("Probni sustavni pisač", out, margins);
        EXPECT_EQ(p.deviceName(), "Probni sustavni pisač");
        // The page is the printable area.
        EXPECT_NEAR(p.pageWidth(), 210 - 8.4, 1e-6);
        EXPECT_NEAR(p.pageHeight(), 297 - 14, 1e-6);
        p.setOrientation(landscape);
        // Turned a quarter counter-clockwise, the sheet's bottom margin is the page's left.
        EXPECT_NEAR(p.pageWidth(), 297 - 14, 1e-6);
        EXPECT_NEAR(p.pageHeight(), 210 - 8.4, 1e-6);
        p.setOrientation(portrait);
        p.setDocumentName("Uputnica");
        p.setCurrentX(20);
        p.setCurrentY(30);
        p.print("Uputnica");
        EXPECT_TRUE(p.endDoc());
        EXPECT_TRUE(p.failure().isEmpty());
    }
    const QSizeF page = pdfPageSize(out);
    EXPECT_NEAR(page.width() * mmPerPt, 210, 0.1);
    EXPECT_NEAR(page.height() * mmPerPt, 297, 0.1);
    const auto words = pdfWords(out);
    const Word* w = findWord(words, "Uputnica");
    ASSERT_TRUE(w);
    // Coordinates start at the printable area's corner.
    EXPECT_NEAR(w->xMin, 20 + 4.2, 0.05);
    EXPECT_NEAR(w->yMin, 30 + 6, 0.5);
    EXPECT_TRUE(run("pdfinfo", {out}).contains(QRegularExpression("Title:\\s+Uputnica")));
}

TEST_F(PdfPrinterTest, AFileThatCannotBeWrittenIsToldNotShown)
{
    testsupport::ScriptedDialogs dialogs;
    {
        QFile blocker(file("datoteka"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    dialogs.message(ui::Answer::Ok);
    PdfPrinter p;
    p.setOutputFile(file("datoteka/racun.pdf"));  // its folder is a file
    p.setCurrentX(10);
    p.setCurrentY(10);
    p.print("Račun");
    EXPECT_FALSE(p.endDoc());
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().front().startsWith("Ispis u PDF nije uspio"));
    EXPECT_EQ(p.failure(), dialogs.texts().front());
}

TEST_F(PdfPrinterTest, AFileNothingCanShowIsToldWithItsPlace)
{
    // The desktop has no program for the file: the printout must not vanish unseen.
    struct NoViewer : testsupport::RecordingLauncher {
        bool openDocument(const QString& path) override
        {
            RecordingLauncher::openDocument(path);
            return false;
        }
    };
    for (bool viewerFound : {true, false}) {
        SCOPED_TRACE(viewerFound);
        std::unique_ptr<testsupport::RecordingLauncher> launcher =
            viewerFound ? std::make_unique<testsupport::RecordingLauncher>() : std::make_unique<NoViewer>();
        testsupport::ScriptedDialogs dialogs;
        if (!viewerFound) dialogs.message(ui::Answer::Ok);
        PdfPrinter::setViewer([](const QString& f) { PdfPrinter::showThroughLauncher(f); });
        PdfPrinter p;
        p.setOutputFile(file("uputnica.pdf"));
        p.setCurrentX(10);
        p.setCurrentY(10);
        p.print("Uputnica");
        EXPECT_TRUE(p.endDoc());
        ASSERT_EQ(launcher->calls().size(), 1u);
        EXPECT_EQ(launcher->last().target, file("uputnica.pdf"));
        if (viewerFound) {
            EXPECT_TRUE(dialogs.texts().isEmpty());
        } else {
            ASSERT_EQ(dialogs.texts().size(), 1);
            EXPECT_TRUE(dialogs.texts().front().startsWith("Ispis je spremljen u datoteku:\n" + file("uputnica.pdf")))
                << dialogs.texts().front().toStdString();
        }
    }
}
