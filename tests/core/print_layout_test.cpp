// The shipped test layout "ProbniIspis", which uses every row kind: printed on the
// recording printer (compared with its expected listing) and on the built-in PDF
// printer (page size, text layer, where the texts and lines are, the barcode).
#include "core/print_engine_fixture.h"

#include "platform/print/fonts.h"
#include "platform/print/pdfprinter.h"
#include "platform/print_testtools.h"

#include <QFile>
#include <QImage>

using namespace print;
using printtest::EngineTest;

namespace {

QString goldenFile()
{
    return QStringLiteral(PELKO_TEST_DATA "/core/print_ProbniIspis.golden");
}

}  // namespace

TEST_F(EngineTest, TestLayoutDrawsAsExpected)
{
    printtest::fillTestLayoutValues(h());
    ASSERT_TRUE(printDoc("ProbniIspis"));
    const QString got = printed().lines().join('\n') + '\n';
    if (qEnvironmentVariableIsSet("PELKO_UPDATE_GOLDEN")) {
        QFile f(goldenFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(got.toUtf8());
    }
    QFile f(goldenFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.toStdString(), QString::fromUtf8(f.readAll()).toStdString());
}

TEST_F(EngineTest, TestLayoutOnThePdfPrinter)
{
    auto pdfPrinter = std::make_shared<PdfPrinter>();
    std::vector<QString> shown;
    PdfPrinter::setViewer([&](const QString& file) { shown.push_back(file); });
    pdfPrinter->setOutputFile(folder.file("PDF/ProbniIspis.pdf"));
    PrinterHub::instance().install({hp, pdfPrinter}, 0);

    // The PDF box of the customisation is ticked: the engine switches to the PDF
    // printer, the window ends the document and is back on its printer.
    choosePdf(true);
    printtest::fillTestLayoutValues(h());
    ASSERT_TRUE(printDoc("ProbniIspis"));
    EXPECT_EQ(&currentPrinter(), pdfPrinter.get());
    endDocumentAndReturn();
    PdfPrinter::setViewer(nullptr);
    EXPECT_EQ(&currentPrinter(), hp.get());
    ASSERT_EQ(shown.size(), 1u);
    const QString file = shown[0];
    EXPECT_EQ(file, folder.file("PDF/ProbniIspis.pdf"));

    const QSizeF page = printtest::pdfPageSize(file);
    EXPECT_NEAR(page.width() * 25.4 / 72, 210, 0.1);
    EXPECT_NEAR(page.height() * 25.4 / 72, 297, 0.1);

    // The text layer holds every printed text.
    const QString text = printtest::pdfText(file).simplified();
    for (const char* t : {"PROBNI ISPIS", "Centrirani naslov", "Na točki", "Ivana Horvat", "Vrijednost u Timesu",
                          "Centrirana vrijednost", "1 2 3 4", "123,45", "Pacijentica navodi", "123456789012",
                          "Nakon crtičnog koda"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();

    // The texts stand where their rows put them.
    const auto words = printtest::pdfWords(file);
    const auto at = [&](const char* w) {
        const printtest::Word* found = printtest::findWord(words, QString::fromUtf8(w));
        EXPECT_TRUE(found) << w;
        return found ? *found : printtest::Word{};
    };
    EXPECT_NEAR(at("PROBNI").xMin, 20, 0.05);                                      // kind 1
    EXPECT_NEAR((at("Centrirani").xMin + at("naslov").xMax) / 2, 105, 0.05);       // kind 17
    EXPECT_NEAR((at("Na").xMin + at("točki").xMax) / 2, 105, 0.05);                // kind 71
    EXPECT_NEAR(at("Ivana").xMin, 20, 0.05);                                       // kind 91
    EXPECT_NEAR(at("Vrijednost").xMin, 110, 0.05);                                 // kind 91, Times
    EXPECT_NEAR((at("Centrirana").xMin + at("vrijednost").xMax) / 2, 105, 0.05);   // kind 7
    EXPECT_NEAR(at("123,45").xMax, 190, 0.05);                                     // kind 9
    EXPECT_NEAR(at("Pacijentica").xMin, 20, 0.05);                                 // kind 4
    EXPECT_LE(at("kamenca.").xMax, 100.05);                                        // within 80 mm
    EXPECT_GT(at("kamenca.").yMin, at("Pacijentica").yMin + 4);
    EXPECT_NEAR(at("Nakon").xMin, 20, 0.05);
    EXPECT_GT(at("Nakon").yMin, 219);

    // Lines, rectangles, rules and boxes are on the paper (150 dpi).
    const QImage img(printtest::renderPng(file, 150));
    ASSERT_FALSE(img.isNull());
    const auto dark = [&](double xmm, double ymm) {
        return img.pixelColor(int(std::lround(xmm / 25.4 * 150)), int(std::lround(ymm / 25.4 * 150))).lightness() < 160;
    };
    EXPECT_TRUE(dark(150, 120));    // kind 2, horizontal
    EXPECT_TRUE(dark(105, 135));    // kind 2, vertical
    EXPECT_TRUE(dark(20, 135));     // kind 3, left side
    EXPECT_TRUE(dark(60, 145));     // kind 3, bottom
    EXPECT_TRUE(dark(190, 130));    // kind 6, right side
    EXPECT_TRUE(dark(100, 161));    // kind 22, second rule
    EXPECT_TRUE(dark(80, 180));     // kind 23, fourth rule
    EXPECT_TRUE(dark(35, 104));     // kind 5, bottom rule
    EXPECT_TRUE(dark(40, 101));     // kind 5, a divider
    EXPECT_FALSE(dark(60, 150));    // between rectangle and rules: nothing
    EXPECT_FALSE(dark(150, 140));   // inside the rectangle of kind 6

    // The barcode reads back as its value.
    const QString png = folder.file("barcode");
    printtest::run("pdftoppm", {"-png", "-r", "300", "-singlefile", "-x", "0", "-y", QString::number(int(190 / 25.4 * 300)),
                                "-W", "1200", "-H", "300", file, png});
    EXPECT_EQ(printtest::decodeBarcodes(png + ".png"), QStringList{"123456789012"});
    if (qEnvironmentVariableIsSet("PELKO_KEEP_PDF"))
        QFile::copy(file, qEnvironmentVariable("PELKO_KEEP_PDF"));
}
