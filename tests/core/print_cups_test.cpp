// Printing through real print queues: a CUPS server of the test's own, with a
// queue whose printable area is the whole sheet, one with wide unequal margins,
// and queues that refuse jobs, vanish or are paused. The test layout
// "ProbniIspis" must land on the sheet exactly where the built-in PDF printer
// puts it, moved by the printable area's corner.
#include "core/print_cupsserver.h"
#include "core/print_engine_fixture.h"

#include "platform/print/pdfprinter.h"
#include "platform/print_testtools.h"
#include "support/scripteddialogs.h"

#include <QImage>

using namespace print;
using printtest::CupsServer;

namespace {

constexpr double mmPerPt = 25.4 / 72.0;

class CupsTest : public printtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!server.running())
            GTEST_SKIP() << "CUPS cannot run here, the test is skipped: " << server.reason().toStdString();
        PdfPrinter::setViewer([this](const QString& f) { shown.push_back(f); });
        // The program's list of printers: the built-in PDF printer and the queues
        // of this server.
        PrinterHub::instance().reset();
    }
    void TearDown() override
    {
        PdfPrinter::setViewer(nullptr);
        EngineTest::TearDown();
    }

    void addQueue(const QString& name, int left = 0, int bottom = 0, int right = 0, int top = 0)
    {
        QString error;
        ASSERT_TRUE(server.addQueue(name, left, bottom, right, top, &error)) << error.toStdString();
    }

    // Selects the printer by name, prints the test layout on it and ends the document.
    PrintStatus printTestLayout(const QString& printer)
    {
        selectPrinterByName(printer);
        EXPECT_EQ(currentPrinterName(), printer);
        printtest::fillTestLayoutValues(h());
        const PrintStatus drawn = printDoc("ProbniIspis");
        EXPECT_TRUE(drawn.ok) << drawn.message.toStdString();
        return endDocumentAndReturn();
    }

    CupsServer server;
    std::vector<QString> shown;
};

// Rendered page in grey at 300 dpi, read at millimetre positions.
struct Page {
    explicit Page(const QString& pdf) : img(QImage(printtest::renderPng(pdf, 300)).convertToFormat(QImage::Format_Grayscale8)) {}
    // True when some pixel within 0.2 mm of the point is dark.
    bool darkNear(double xmm, double ymm) const
    {
        const int cx = int(std::lround(xmm / 25.4 * 300)), cy = int(std::lround(ymm / 25.4 * 300));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (img.valid(cx + dx, cy + dy) && qGray(img.pixel(cx + dx, cy + dy)) < 160)
                    return true;
        return false;
    }
    QImage img;
};

}  // namespace

TEST_F(CupsTest, TheTestLayoutLandsAtItsPlaceFromThePrintableAreasCorner)
{
    addQueue("Probni_cijeli");
    // Margins in points: left, bottom, right, top of the portrait sheet.
    addQueue("Probni_margine", 34, 34, 17, 51);

    // The reference: the built-in PDF printer, whose page is the whole sheet.
    PdfPrinter* pdf = PrinterHub::instance().pdfPrinter();
    ASSERT_TRUE(pdf);
    pdf->setOutputFile(folder.file("PDF/ProbniIspis.pdf"));
    ASSERT_TRUE(printTestLayout(PdfPrinter::builtInName()));
    ASSERT_EQ(shown.size(), 1u);
    const auto refWords = printtest::pdfWords(shown[0]);
    ASSERT_GT(refWords.size(), 20u);
    const Page refPage(shown[0]);

    // Points on the layout's lines, rectangles, rules and boxes.
    const std::vector<QPointF> linePoints{{150, 120}, {105, 135}, {20, 135},  {60, 145}, {190, 130},
                                          {100, 161}, {80, 180},  {35, 104},  {40, 101}};
    for (const QPointF& p : linePoints)
        ASSERT_TRUE(refPage.darkNear(p.x(), p.y())) << p.x() << " " << p.y();

    const struct {
        const char* queue;
        double left, top, width, height;  // the printable area, mm
    } cases[] = {
        {"Probni_cijeli", 0, 0, 210, 297},
        {"Probni_margine", 34 * mmPerPt, 51 * mmPerPt, 210 - 51 * mmPerPt, 297 - 85 * mmPerPt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        selectPrinterByName(c.queue);
        ASSERT_EQ(currentPrinterName(), c.queue);
        EXPECT_NEAR(currentPrinter().pageWidth(), c.width, 0.05);
        EXPECT_NEAR(currentPrinter().pageHeight(), c.height, 0.05);

        const PrintStatus status = printTestLayout(c.queue);
        ASSERT_TRUE(status.ok) << status.message.toStdString();
        // One job, titled with the document's name, printed.
        const auto jobs = server.jobs(c.queue);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].title, "ProbniIspis");
        ASSERT_TRUE(server.waitPrinted(c.queue, jobs[0].id)) << server.log().toStdString();

        const QString out = server.outputFile(c.queue);
        const QSizeF page = printtest::pdfPageSize(out);
        EXPECT_NEAR(page.width() * mmPerPt, 210, 0.1);
        EXPECT_NEAR(page.height() * mmPerPt, 297, 0.1);

        // Every text where the PDF printer put it, moved by the corner.
        const auto words = printtest::pdfWords(out);
        ASSERT_EQ(words.size(), refWords.size());
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, refWords[i].text);
            EXPECT_NEAR(words[i].xMin, refWords[i].xMin + c.left, 0.2) << words[i].text.toStdString();
            EXPECT_NEAR(words[i].yMin, refWords[i].yMin + c.top, 0.2) << words[i].text.toStdString();
            EXPECT_NEAR(words[i].xMax, refWords[i].xMax + c.left, 0.2) << words[i].text.toStdString();
        }
        // Every line likewise; nothing is left at the unmoved place.
        const Page sheet(out);
        for (const QPointF& p : linePoints)
            EXPECT_TRUE(sheet.darkNear(p.x() + c.left, p.y() + c.top)) << p.x() << " " << p.y();
        if (c.left > 1) {
            EXPECT_FALSE(sheet.darkNear(20, 135));
        }
        // The barcode reads back as its value.
        EXPECT_EQ(printtest::decodeBarcodes(printtest::renderPng(out, 300)), QStringList{"123456789012"});
    }
}

TEST_F(CupsTest, ARefusedOrVanishedQueueFailsWithAMessageNamingThePrinter)
{
    addQueue("Probni_odbija");
    ASSERT_TRUE(server.reject("Probni_odbija"));
    // Read the printers now: the next queue comes later, and is found all the same.
    ASSERT_FALSE(PrinterHub::instance().installed().empty());
    addQueue("Probni_uklonjeni");

    const struct {
        const char* queue;
        bool remove;
        const char* reason;
    } cases[] = {
        {"Probni_odbija", false, "pisač ne prima poslove ispisa."},
        {"Probni_uklonjeni", true, "pisač više nije instaliran u sustavu."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        testsupport::ScriptedDialogs dialogs;
        const QString expected = QStringLiteral("Ispis na pisač \"%1\" nije uspio: %2").arg(c.queue, QString::fromUtf8(c.reason));
        dialogs.message(ui::Answer::Ok, expected);
        selectPrinterByName(c.queue);
        ASSERT_EQ(currentPrinterName(), c.queue);
        if (c.remove) {
            ASSERT_TRUE(server.removeQueue(c.queue));
        }
        printtest::fillTestLayoutValues(h());
        ASSERT_TRUE(printDoc("ProbniIspis"));
        const PrintStatus status = endDocumentAndReturn();
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.message, expected);
        // The printer told the user once; the window does not tell again.
        EXPECT_TRUE(status.shown);
        showFailure(status);
        EXPECT_EQ(dialogs.messages(), QStringList{expected});
        EXPECT_TRUE(server.jobs(c.queue).empty());
    }

    // The vanished queue stayed current so that its document failed; once another
    // printer is chosen it leaves the list.
    EXPECT_EQ(currentPrinterName(), "Probni_uklonjeni");
    selectPrinterByName(PdfPrinter::builtInName());
    QStringList names;
    for (const auto& p : PrinterHub::instance().installed())
        names << p->deviceName();
    EXPECT_EQ(names, (QStringList{PdfPrinter::builtInName(), "Probni_odbija"}));

    // Opening the printer dialog reads the list again.
    addQueue("Probni_novi");
    refreshPrinters();
    names.clear();
    for (const auto& p : PrinterHub::instance().installed())
        names << p->deviceName();
    EXPECT_EQ(names, (QStringList{PdfPrinter::builtInName(), "Probni_novi", "Probni_odbija"}));
    EXPECT_EQ(currentPrinterName(), PdfPrinter::builtInName());
}

TEST_F(CupsTest, APausedQueueKeepsTheJobAndPrintsItWhenResumed)
{
    addQueue("Probni_pauza");
    ASSERT_TRUE(server.pause("Probni_pauza"));
    const PrintStatus status = printTestLayout("Probni_pauza");
    ASSERT_TRUE(status.ok) << status.message.toStdString();
    auto jobs = server.jobs("Probni_pauza");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "ProbniIspis");
    EXPECT_LT(jobs[0].state, IPP_JSTATE_COMPLETED);
    EXPECT_FALSE(QFileInfo::exists(server.outputFile("Probni_pauza")));

    ASSERT_TRUE(server.resume("Probni_pauza"));
    ASSERT_TRUE(server.waitPrinted("Probni_pauza", jobs[0].id)) << server.log().toStdString();
    EXPECT_TRUE(printtest::pdfText(server.outputFile("Probni_pauza")).contains("PROBNI ISPIS"));

    // With the print system out of reach the printer stays chosen and says so.
    server.stop();
    testsupport::ScriptedDialogs dialogs;
    const QString expected = "Ispis na pisač \"Probni_pauza\" nije uspio: sustav ispisa nije dostupan.";
    dialogs.message(ui::Answer::Ok, expected);
    const PrintStatus failed = printTestLayout("Probni_pauza");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message, expected);
}
