// The Code 128 barcode: the encoding, what is drawn where, and that a barcode
// reader reads the printed symbol back.
#include "core/print/barcode.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/print_testtools.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace print;

namespace {

std::vector<int> codes(const QString& s)
{
    std::vector<int> out;
    for (QChar c : s)
        out.push_back(c.unicode());
    return out;
}

}  // namespace

TEST(Code128, EncodesInCodeSetsBAndC)
{
    const struct {
        QString text;
        std::vector<int> expected;
    } cases[] = {
        {"9876", {210, 203, 108, 78, 211}},                                // start C, check 46
        {"98765", {210, 203, 108, 205, 53, 50, 211}},                      // odd last digit in B
        {"AB", {209, 65, 66, 207, 211}},                                   // check 102
        {"AB9876", {209, 65, 66, 204, 203, 108, 70, 211}},                 // four digits at the end
        {"A9876543B", {209, 65, 204, 203, 108, 86, 205, 51, 66, 77, 211}}, // six in the middle
        {"987", {209, 57, 56, 55, 72, 211}},                               // fewer than four: B
        {"P0098765", {209, 80, 204, 32, 203, 108, 205, 53, 47, 211}},      // pair 00 is code 32
        {"A98765B", {209, 65, 57, 56, 55, 54, 53, 66, 33, 211}},           // five in the middle: B
    };
    for (const auto& c : cases)
        EXPECT_EQ(codes(encodeCode128(c.text)), c.expected) << c.text.toStdString();
}

TEST(Code128, RefusesCharactersOutsideTheCodeSet)
{
    EXPECT_EQ(encodeCode128(""), "");
    EXPECT_EQ(encodeCode128("é"), "");
    EXPECT_EQ(encodeCode128("Čačić 12"), "");
    EXPECT_EQ(encodeCode128("AB\t"), "");
    // Code 203 passes through in code set B as the symbol value 98.
    EXPECT_EQ(codes(encodeCode128(QString("A") + QChar(203))).size(), 5u);
}

class BarcodeDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec = std::make_shared<RecordingPrinter>();
        PrinterHub::instance().install({rec});
    }
    void TearDown() override { PrinterHub::instance().reset(); }
    std::shared_ptr<RecordingPrinter> rec;
};

TEST_F(BarcodeDrawing, DrawsBarsRulesWhiteBoxesAndThePlainText)
{
    rec->setFontName("Times New Roman CE");
    rec->setFontBold(true);
    rec->setScaleLeft(-10);  // the barcode is placed in the scale's coordinates
    printBarcode("9876", 200, 20);
    const double w = textWidthMm({"Arial CE", 11, false, false}, "9876");
    const QStringList expected{
        "line 30.00 201.00 75.00 201.00 1 #000000",
        QStringLiteral("text 35.00 200.00 \"Code 128\" 40 plain \"%1\"").arg(encodeCode128("9876")),
        "rect 38.00 207.80 67.00 213.90 1 #ffffff fill #ffffff",
        "rect 40.20 204.60 64.00 207.90 1 #ffffff fill #ffffff",
        QStringLiteral("text %1 204.10 \"Arial CE\" 11 plain \"9876\"").arg(51.8 - w / 2, 0, 'f', 2),
        "line 30.00 208.00 75.00 208.00 1 #000000",
    };
    EXPECT_EQ(rec->lines().join('\n').toStdString(), expected.join('\n').toStdString());
    // It leaves Arial CE 11, a transparent fill and black.
    EXPECT_EQ(rec->fontName(), "Arial CE");
    EXPECT_EQ(rec->fontSize(), 11);
    EXPECT_EQ(rec->fillStyle(), FillStyle::Transparent);
    EXPECT_EQ(rec->foreColour(), QColor(Qt::black));
}

TEST_F(BarcodeDrawing, AValueThatCannotBeEncodedGetsNoBars)
{
    printBarcode("Šifra", 10, 10);
    const QStringList lines = rec->lines();
    EXPECT_EQ(lines.size(), 5);
    EXPECT_FALSE(lines.join('\n').contains("Code 128"));
    EXPECT_TRUE(lines.join('\n').contains("\"Šifra\""));
}

TEST(BarcodeReading, PrintedBarcodesDecode)
{
    QTemporaryDir dir;
    auto pdf = std::make_shared<PdfPrinter>();
    pdf->setShowWhenDone(false);
    pdf->setOutputFile(dir.filePath("crtični.pdf"));
    PrinterHub::instance().install({pdf});

    // Every symbol of code set B and every pair of code set C appears at least once.
    QStringList values{"9876", "98765", "AB9876", "A9876543B", "P0098765", "123456789012"};
    QString ascii;
    for (int c = 32; c <= 126; ++c)
        ascii += QChar(c);
    for (int i = 0; i < ascii.size(); i += 12)
        values << ascii.mid(i, 12).trimmed();
    for (int start = 0; start < 100; start += 10) {
        QString digits;
        for (int n = start; n < start + 10; ++n)
            digits += QString::number(n).rightJustified(2, '0');
        values << digits;
    }

    for (const QString& v : values) {
        printBarcode(v, 20, 20);
        pdf->newPage();
    }
    pdf->endDoc();

    // One page at a time, each must read back as its value.
    for (int page = 0; page < values.size(); ++page) {
        const QString png = dir.filePath(QString("p%1").arg(page));
        printtest::run("pdftoppm", {"-png", "-r", "300", "-f", QString::number(page + 1), "-l",
                                    QString::number(page + 1), "-singlefile", "-x", "0", "-y", "0", "-W", "1000",
                                    "-H", "500", pdf->lastFile(), png});
        EXPECT_EQ(printtest::decodeBarcodes(png + ".png"), QStringList{values[page]}) << values[page].toStdString();
    }
    PrinterHub::instance().reset();
}
