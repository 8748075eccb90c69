// The layout engine: printer set-up, the row kinds, the hand-over and the
// failures it reports.
#include "core/print_engine_fixture.h"

#include "platform/print/fonts.h"
#include "support/scripteddialogs.h"

#include <QFile>

using namespace print;
using printtest::EngineTest;
using printtest::LayoutRow;

namespace {

// One text row of kind 1 at (x, y).
LayoutRow textRow(double x, double y, const QString& text, double style = 0, double size = 10)
{
    // Fields go in LayoutRow order: A1 is kind 1, A2 and A3 are x and y, A4 is the style, A5 is
    // zero, A6 is the size, A7 is the text itself and A8 is empty.
    return {1, x, y, style, 0, size, text, {}};
}

}  // namespace

TEST_F(EngineTest, ValuesAreClearedAfterPrintingExceptAfterStopom21)
{
    // Kind 91 prints the value slot that A7 names at (A2, A3), so both layouts print
    // printValues[3].
    layout("Stopom21", {{91, 10, 10, 0, 0, 10, "3", {}}});
    layout("Stopom22", {{91, 10, 10, 0, 0, 10, "3", {}}});
    for (int i = 0; i <= 120; ++i)
        h().printValues[size_t(i)] = QString("v%1").arg(i);
    // Stopom21 is the front of a two-sided form, so all 121 slots, 0 to 120, must still hold their
    // values afterwards.
    ASSERT_TRUE(printDoc("Stopom21"));
    for (int i = 0; i <= 120; ++i)
        EXPECT_EQ(h().printValues[size_t(i)].toString(), QString("v%1").arg(i));
    // After Stopom22, every slot is an empty text rather than a null value.
    ASSERT_TRUE(printDoc("Stopom22"));
    for (int i = 0; i <= 120; ++i) {
        EXPECT_TRUE(h().printValues[size_t(i)].isText());
        EXPECT_EQ(h().printValues[size_t(i)].toString(), "");
    }
    // Both pages printed the same value.
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0].text, "v3");
    EXPECT_EQ(texts()[1].text, "v3");
}

TEST_F(EngineTest, AnEmptyLayoutPrintsNothingAndClearsTheValues)
{
    layout("Prazan", {});
    h().printValues[5] = "pet";
    ASSERT_TRUE(printDoc("Prazan"));
    // An empty table adds no operation at all, yet it still clears the values as a full print
    // does.
    EXPECT_TRUE(printed().ops().empty());
    EXPECT_EQ(h().printValues[5].toString(), "");
}

TEST_F(EngineTest, PdfSwitchSparesTheInsurersInvoices)
{
    choosePdf(true);
    h().savedPrinterName = "prije";
    // These four invoices ignore the PDF switch: each stays on the current printer, and
    // savedPrinterName keeps whatever it held before.
    for (const char* doc : {"OsobniRacun", "SkupniDTP", "ProtetskiRacunOsnovno", "ProtetskiRacunDopunsko"}) {
        layout(doc, {textRow(10, 10, "račun")});
        ASSERT_TRUE(printDoc(doc));
        EXPECT_EQ(currentPrinter().deviceName(), "HP LaserJet") << doc;
        EXPECT_EQ(h().savedPrinterName, "prije") << doc;
    }
    EXPECT_EQ(hp->texts().size(), 4u);
    layout("Rp", {textRow(10, 10, "recept")});
    // Any other document switches to the PDF printer and saves the name of the printer it left.
    ASSERT_TRUE(printDoc("Rp"));
    EXPECT_EQ(currentPrinter().deviceName(), "Bullzip PDF Printer");
    EXPECT_EQ(h().savedPrinterName, "HP LaserJet");
    EXPECT_EQ(pdf->texts().size(), 1u);
    // The window ends the document and is back on its printer.
    endDocumentAndReturn();
    EXPECT_EQ(pdf->documentsEnded(), 1);
    EXPECT_EQ(currentPrinter().deviceName(), "HP LaserJet");
}

TEST_F(EngineTest, WithoutAPdfPrinterTheDocumentPrintsOnTheCurrentOne)
{
    // Installing only hp (index 0 current) leaves no PDF printer to switch to, but the starting
    // printer's name is still saved.
    PrinterHub::instance().install({hp}, 0);
    choosePdf(true);
    layout("Up", {textRow(10, 10, "uputnica")});
    ASSERT_TRUE(printDoc("Up"));
    EXPECT_EQ(h().savedPrinterName, "HP LaserJet");
    EXPECT_EQ(hp->texts().size(), 1u);
}

TEST_F(EngineTest, AFailedPdfPrintStillFindsItsWayBack)
{
    choosePdf(true);
    // The layout does not exist, yet the switch to the PDF printer has already happened, so the
    // way back must still be taken.
    EXPECT_FALSE(printDoc("Nepostojeci"));
    EXPECT_EQ(currentPrinter().deviceName(), "Bullzip PDF Printer");
    endDocumentAndReturn();
    EXPECT_EQ(currentPrinter().deviceName(), "HP LaserJet");
    // The next PDF print saves the printer it starts from again.
    layout("Rp", {textRow(10, 10, "recept")});
    auto canon = std::make_shared<RecordingPrinter>("Canon");
    // Index 2 makes Canon current, so the next PDF print must save "Canon" and not the stale "HP
    // LaserJet".
    PrinterHub::instance().install({hp, pdf, canon}, 2);
    ASSERT_TRUE(printDoc("Rp"));
    EXPECT_EQ(h().savedPrinterName, "Canon");
    endDocumentAndReturn();
    EXPECT_EQ(currentPrinter().deviceName(), "Canon");
}

TEST_F(EngineTest, PagesThePrinterRefusesAreAFailureToldOnce)
{
    testsupport::ScriptedDialogs dialogs;
    const QString refused = "Ispis na pisač \"Bullzip PDF Printer\" nije uspio: pisač ne prima poslove ispisa.";
    dialogs.message(ui::Answer::Ok, refused);
    choosePdf(true);
    layout("Rp", {textRow(10, 10, "recept")});
    ASSERT_TRUE(printDoc("Rp"));
    // The recording printer fails the document only when it ends, so the failure surfaces from
    // endDocumentAndReturn and not from printDoc.
    pdf->failNextDocument(refused);
    const PrintStatus status = endDocumentAndReturn();
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, refused);
    // The printer told the user; the window's report adds no second box.
    EXPECT_TRUE(status.shown);
    showFailure(status);
    EXPECT_EQ(dialogs.messages(), QStringList{refused});
    // The way back is taken all the same.
    EXPECT_EQ(currentPrinter().deviceName(), "HP LaserJet");

    // The next document prints again; a status not yet shown is shown once.
    ASSERT_TRUE(printDoc("Rp"));
    EXPECT_TRUE(endDocumentAndReturn().ok);
    dialogs.message(ui::Answer::Ok, "Ispis nije moguć.");
    // A status that was not shown gets one dialog, while a default status adds none, which makes
    // two messages in all.
    showFailure({false, "Ispis nije moguć."});
    showFailure({});
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(EngineTest, TheJobIsTitledWithTheDocumentsName)
{
    layout("Rp", {textRow(10, 10, "recept")});
    layout("Stopom21", {textRow(10, 10, "prednja")});
    layout("Stopom22", {textRow(10, 10, "stražnja")});
    ASSERT_TRUE(printDoc("Rp"));
    endDocumentAndReturn();
    // A document of two layouts is one job under the first one's name.
    ASSERT_TRUE(printDoc("Stopom21"));
    // With a page break between them, the two layouts stay in one document, so the second name
    // does not start a second job.
    currentPrinter().newPage();
    ASSERT_TRUE(printDoc("Stopom22"));
    endDocumentAndReturn();
    // A window that named the job keeps its name.
    currentPrinter().setDocumentName("Dnevni izvještaj");
    ASSERT_TRUE(printDoc("Rp"));
    endDocumentAndReturn();
    EXPECT_EQ(hp->documentNames(), (QStringList{"Rp", "Stopom21", "Dnevni izvještaj"}));
}

TEST_F(EngineTest, TwoPagesOfOnePdfDocumentReturnToThePrinterOfBefore)
{
    choosePdf(true);
    layout("Stopom21", {textRow(10, 10, "prednja")});
    layout("Stopom22", {textRow(10, 10, "stražnja")});
    ASSERT_TRUE(printDoc("Stopom21"));
    currentPrinter().newPage();
    ASSERT_TRUE(printDoc("Stopom22"));
    EXPECT_EQ(h().savedPrinterName, "HP LaserJet");
    endDocumentAndReturn();
    EXPECT_EQ(currentPrinter().deviceName(), "HP LaserJet");
    // Entries 0 and 2 are the two texts with the page break between them, followed by a single
    // end: both layouts reach the PDF printer as one document.
    EXPECT_EQ(pdf->lines().join('|').toStdString(),
              QStringLiteral("%1|page|%2|end")
                  .arg(RecordingPrinter::format(pdf->ops()[0]), RecordingPrinter::format(pdf->ops()[2]))
                  .toStdString());
}

TEST_F(EngineTest, A5OnlyForTheSixFormsAndOnlyWithTheMarkerFile)
{
    for (const char* doc : {"Rp", "Up", "Putnal", "Putnal2", "UpBijela", "UpLab", "BijeliRecept", "PutnalV"})
        layout(doc, {});
    // Paper is preset to A5 to show that, without the marker file, even Rp is forced back to A4.
    hp->setPaperSize(paperA5);
    ASSERT_TRUE(printDoc("Rp"));
    EXPECT_EQ(hp->paperSize(), paperA4);  // no marker: A4

    // Pisa5er.txt in the program folder only needs to exist; its content is empty.
    folder.write("Pisa5er.txt", "");
    for (const char* doc : {"Rp", "Up", "Putnal", "Putnal2", "UpBijela", "UpLab"}) {
        ASSERT_TRUE(printDoc(doc));
        EXPECT_EQ(hp->paperSize(), paperA5) << doc;
    }
    // Both of these are among the eight layouts but not among the six A5 forms, so they stay A4
    // even with the marker.
    for (const char* doc : {"BijeliRecept", "PutnalV"}) {
        ASSERT_TRUE(printDoc(doc));
        EXPECT_EQ(hp->paperSize(), paperA4) << doc;
    }
    // A printer that refuses A5 keeps A4, and the document prints.
    hp->refusePaper(paperA5);
    EXPECT_TRUE(printDoc("Rp"));
    EXPECT_EQ(hp->paperSize(), paperA4);
}

TEST_F(EngineTest, OffsetsOfTheForms)
{
    // Worked example: Rp centred gives ox = -30.75 - 5 - slot 6 (2) = -37.75 and oy = -slot 11 =
    // -3, while Rp not centred drops the -30.75 and gives -7.
    const struct {
        const char* doc;
        bool centred;
        double ox, oy;  // expected origin
    } cases[] = {
        {"Rp", true, -37.75, -3},      // -30.75 - 5 - slot 6; - slot 11
        {"Rp", false, -7, -3},
        {"Up", true, -30.75 - 4, -5},  // slots 9 and 14
        {"BijeliRecept", true, -30.75 - 1.5, -2.5},  // slots 8 and 13
        {"UpBijela", false, 1, 0.5},   // slots 10 and 15 (negative values move left and up)
        {"UpLab", true, -30.75 + 1, 0.5},
        {"Putnal", true, -30.75, 0},
        {"PopratnoPismo", true, -30.75, 0},
        {"PutnalV", true, 0, 0},
        {"Izvjesce", true, 0, 2},      // 2 mm higher than its layout
        {"OsobniRacun", true, 0, 0},
    };
    customisation()[6] = 2;
    customisation()[11] = 3;
    customisation()[9] = 4;
    customisation()[14] = 5;
    customisation()[8] = 1.5;
    // Slot 13 is stored as text, yet "2.5" is still read as a number and gives oy = -2.5 for
    // BijeliRecept.
    customisation()[13] = "2.5";
    // Negative slots give positive origins: UpBijela, not centred, gets ox = -(-1) = 1 and oy =
    // 0.5.
    customisation()[10] = -1;
    customisation()[15] = -0.5;
    for (const auto& c : cases) {
        layout(c.doc, {textRow(50, 100, "x")});
        hp->clear();
        // Slot 1 set to -1 selects the centred offsets and 0 the plain ones; it is set per case
        // because the cases alternate.
        customisation()[1] = c.centred ? db::Value(-1) : db::Value(0);
        ASSERT_TRUE(printDoc(c.doc));
        EXPECT_DOUBLE_EQ(hp->scaleLeft(), c.ox) << c.doc;
        EXPECT_DOUBLE_EQ(hp->scaleTop(), c.oy) << c.doc;
        ASSERT_EQ(hp->texts().size(), 1u);
        // Texts are placed at their layout position minus the origin, so Rp centred puts x = 50 +
        // 37.75 = 87.75 mm.
        EXPECT_NEAR(hp->texts()[0].x, 50 - c.ox, 0.005) << c.doc;
        EXPECT_NEAR(hp->texts()[0].y, 100 - c.oy, 0.005) << c.doc;
    }
}

TEST_F(EngineTest, FontOrientationAndColourOfTheDocument)
{
    for (const char* doc : {"Rp", "Izvjesce", "OsobniRacun", "PopratnoPismo", "SanitetskiPrijevoz"}) {
        layout(doc, {textRow(10, 10, "t")});
        ASSERT_TRUE(printDoc(doc));
        EXPECT_EQ(hp->texts().back().font.name, "Times New Roman CE") << doc;
    }
    // Lowercase "rp" and unknown names fall to Arial, so the match on the document name is
    // case-sensitive.
    for (const char* doc : {"BijeliRecept", "Stopom22", "SkupniDTP", "rp", "Bilo što"}) {
        layout(doc, {textRow(10, 10, "t")});
        ASSERT_TRUE(printDoc(doc, 2));
        EXPECT_EQ(hp->texts().back().font.name, "Arial CE") << doc;
        EXPECT_EQ(hp->orientation(), landscape);
    }
    // Colour and fill left over from earlier output must be reset to black text and a transparent
    // fill at the start of each document.
    hp->setForeColour(Qt::red);
    hp->setFillStyle(FillStyle::Solid);
    ASSERT_TRUE(printDoc("Rp", 1));
    EXPECT_EQ(hp->orientation(), portrait);
    EXPECT_EQ(hp->texts().back().colour, QColor(Qt::black));
    EXPECT_EQ(hp->fillStyle(), FillStyle::Transparent);
}

TEST_F(EngineTest, StyleFiveKeepsTheBoldAndItalicOfBefore)
{
    layout("Stil", {textRow(10, 10, "prvi", 5), textRow(10, 20, "drugi", 1), textRow(10, 30, "treći", 5),
                    textRow(10, 40, "četvrti", 3), textRow(10, 50, "peti", 0)});
    // Italic is set before the print to show that style 5 inherits the state, not a default.
    hp->setFontItalic(true);
    ASSERT_TRUE(printDoc("Stil"));
    const auto t = texts();
    ASSERT_EQ(t.size(), 5u);
    // Style 1 sets bold alone, 3 sets both, 0 clears both, and 5 copies the previous text's bold
    // and italic; so row 3 repeats row 2's bold.
    EXPECT_TRUE(!t[0].font.bold && t[0].font.italic);
    EXPECT_TRUE(t[1].font.bold && !t[1].font.italic);
    EXPECT_TRUE(t[2].font.bold && !t[2].font.italic);
    EXPECT_TRUE(t[3].font.bold && t[3].font.italic);
    EXPECT_TRUE(!t[4].font.bold && !t[4].font.italic);
}

TEST_F(EngineTest, TextRowsAreAlignedAsTheirKindSays)
{
    h().printValues[1] = "Vrijednost";
    h().printValues[2] = "1234";
    h().printValues[3] = "5";
    h().printValues[4] = "Desno";
    layout("Tekstovi", {
                           {91, 20, 10, 0, 0, 11, "1", {}},          // value at x
                           {17, 20, 20, 0, 120, 12, "Naslov", {}},   // centred between 20 and 120
                           {7, 20, 30, 0, 120, 12, "1", {}},         // value centred
                           {71, 100, 40, 0, 0, 10, "Točka", {}},     // centred on 100
                           {9, 190, 50, 0, 0, 10, "4", {}},          // right-aligned on 190
                           {27, 0, 60, 0, 210, 12, "2", 7},          // letter-spaced, Times
                           {27, 0, 70, 0, 210, 12, "3", {}},         // one character unchanged
                       });
    ASSERT_TRUE(printDoc("Tekstovi"));
    const auto t = texts();
    ASSERT_EQ(t.size(), 7u);
    const auto w = [](const TextOp& op) { return textWidthMm(op.font, op.text); };
    EXPECT_EQ(t[0].text, "Vrijednost");
    EXPECT_NEAR(t[0].x, 20, 0.005);
    EXPECT_NEAR(t[0].y, 10, 0.005);
    EXPECT_EQ(t[0].font.size, 11);
    // Kind 17 centres between A2 and A5: (20 + 120) / 2 = 70.
    EXPECT_NEAR(t[1].x + w(t[1]) / 2, 70, 0.005);
    EXPECT_EQ(t[2].text, "Vrijednost");
    EXPECT_NEAR(t[2].x + w(t[2]) / 2, 70, 0.005);
    EXPECT_NEAR(t[3].x + w(t[3]) / 2, 100, 0.005);
    EXPECT_NEAR(t[4].x + w(t[4]), 190, 0.005);
    // Kind 27 puts a space between the characters of slot 2 and centres them across 0 to 210 mm,
    // that is on 105, and an A8 of 7 selects Times.
    EXPECT_EQ(t[5].text, "1 2 3 4");
    EXPECT_EQ(t[5].font.name, "Times New Roman CE");
    EXPECT_NEAR(t[5].x + w(t[5]) / 2, 105, 0.005);
    EXPECT_EQ(t[6].text, "5");
    // After the Times row the printer's font name must be Arial again, or the following rows would
    // inherit Times.
    EXPECT_EQ(t[6].font.name, "Arial CE");  // the font name is given back after the row
    EXPECT_EQ(printed().fontName(), "Arial CE");
}

TEST_F(EngineTest, CharactersInBoxes)
{
    h().printValues[7] = "ABCD";
    h().printValues[8] = "12";
    // Kind 18 fills boxes of width A5 rightwards from A2, and kind 19 fills them leftwards ending
    // at A2, one text per character: 4 + 2 = 6 texts.
    layout("Kucice", {{18, 20, 30, 0, 4, 10, "7", {}}, {19, 100, 40, 0, 5, 10, "8", {}}});
    ASSERT_TRUE(printDoc("Kucice"));
    const auto t = texts();
    ASSERT_EQ(t.size(), 6u);
    const auto centre = [](const TextOp& op) { return op.x + textWidthMm(op.font, op.text) / 2; };
    // The third character is centred between 28 and 32 mm, moved 0.2 mm left.
    EXPECT_EQ(t[2].text, "C");
    // "C" is the third character, so its box spans 20 + 2 × 4 = 28 to 32; the centre is 30, less
    // the fixed 0.2 mm shift.
    EXPECT_NEAR(centre(t[2]), 30 - 0.2, 0.005);
    EXPECT_NEAR(t[2].y, 30, 0.005);
    // Right-aligned: the 2 between 100 and 105, the 1 between 95 and 100.
    EXPECT_EQ(t[4].text, "1");
    EXPECT_NEAR(centre(t[4]), 97.5 - 0.2, 0.005);
    EXPECT_EQ(t[5].text, "2");
    EXPECT_NEAR(centre(t[5]), 102.5 - 0.2, 0.005);
}

TEST_F(EngineTest, LinesRectanglesRulesAndBoxes)
{
    layout("Crte", {
                       {2, 30, 0, 10, 50, 0, {}, {}},   // A3 = 0: vertical at x = 30
                       {2, 20, 80, 60, 0, 3, {}, {}},   // A5 = 0: horizontal at y = 60, 3 dots
                       {3, 10, 40, 70, 90, 2, {}, {}},  // rectangle
                       {22, 10, 100, 100, 5, 2, {}, {}},  // three horizontal rules
                       {23, 10, 10, 120, 130, 1, {}, {}},  // two vertical rules
                       {5, 10, 140, 3, 6, 0, {}, {}},   // three boxes, no top rule
                       {5, 10, 150, 3, 6, 0, "1", {}},  // three boxes with the top rule
                   });
    ASSERT_TRUE(printDoc("Crte"));
    const QStringList expected{
        "line 30.00 10.00 30.00 50.00 1 #000000",
        "line 20.00 60.00 80.00 60.00 3 #000000",
        "line 10.00 70.00 40.00 70.00 2 #000000",
        "line 10.00 70.00 10.00 90.00 2 #000000",
        "line 40.00 70.00 40.00 90.00 2 #000000",
        "line 10.00 90.00 40.00 90.00 2 #000000",
        "line 10.00 100.00 100.00 100.00 1 #000000",
        "line 10.00 105.00 100.00 105.00 1 #000000",
        "line 10.00 110.00 100.00 110.00 1 #000000",
        "line 10.00 120.00 10.00 130.00 1 #000000",
        "line 20.00 120.00 20.00 130.00 1 #000000",
        "line 10.00 140.00 10.00 146.00 1 #000000",
        "line 16.00 140.00 16.00 146.00 1 #000000",
        "line 22.00 140.00 22.00 146.00 1 #000000",
        "line 28.00 140.00 28.00 146.00 1 #000000",
        "line 10.00 146.00 28.00 146.00 1 #000000",
        "line 10.00 150.00 10.00 156.00 1 #000000",
        "line 16.00 150.00 16.00 156.00 1 #000000",
        "line 22.00 150.00 22.00 156.00 1 #000000",
        "line 28.00 150.00 28.00 156.00 1 #000000",
        "line 10.00 156.00 28.00 156.00 1 #000000",
        "line 10.00 150.00 28.00 150.00 1 #000000",
    };
    EXPECT_EQ(printed().lines().join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(EngineTest, UnknownKindsAndEmptyBarcodesAreSkipped)
{
    layout("Preskoci", {{99, 10, 10, 10, 10, 10, "x", {}}, {80, 10, 10, 0, 0, 0, "9", {}}, textRow(10, 10, "ostalo")});
    ASSERT_TRUE(printDoc("Preskoci"));
    // Kind 99 is unknown and the kind 80 barcode has an empty slot 9, so only the text row leaves
    // an entry in lines().
    EXPECT_EQ(printed().lines().size(), 1);
}

TEST_F(EngineTest, RowsAfterABarcodeKeepTheDocumentsFont)
{
    h().printValues[9] = "123456";
    layout("DnevnaEvid", {textRow(10, 10, "prije"), {80, 20, 30, 0, 0, 0, "9", {}}, textRow(10, 60, "poslije")});
    ASSERT_TRUE(printDoc("DnevnaEvid"));
    const auto t = texts();
    ASSERT_EQ(t.size(), 4u);
    // A barcode prints twice, once in the barcode face and once as plain text in Arial; the row
    // after it must return to DnevnaEvid's Times.
    EXPECT_EQ(t[1].font.name, barcodeFaceName);
    EXPECT_EQ(t[2].font.name, "Arial CE");  // the barcode's plain text
    EXPECT_EQ(t[3].text, "poslije");
    EXPECT_EQ(t[3].font.name, "Times New Roman CE");
}

TEST_F(EngineTest, RowsAfterAWrappedRowKeepTheDocumentsOffset)
{
    h().printValues[6] = "Kratki tekst";
    // Rp not centred with slot 6 at zero gives ox = -5, so every x moves 5 mm right and every y
    // moves 3 mm down.
    layout("Rp", {{4, 20, 50, 0, 60, 10, "6", {}}, textRow(30, 80, "poslije")});
    customisation()[11] = 3;  // oy = -3: 3 mm lower
    ASSERT_TRUE(printDoc("Rp"));
    const auto t = texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[0].x, 20 + 5, 0.005);  // ox = -5
    EXPECT_NEAR(t[0].y, 53, 0.005);
    // The wrapped row produces the first two texts; the row after it must still get the +5 / +3
    // shift, and the printer's origin must stay at (-5, -3).
    EXPECT_NEAR(t[2].x, 35, 0.005);
    EXPECT_NEAR(t[2].y, 83, 0.005);
    EXPECT_DOUBLE_EQ(printed().scaleLeft(), -5);
    EXPECT_DOUBLE_EQ(printed().scaleTop(), -3);
}

TEST_F(EngineTest, FailuresAreReportedAndKeepTheValues)
{
    h().printValues[1] = "ostaje";
    // No such layout.
    PrintStatus s = printDoc("Nepostojeci");
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message, "Ispis nije moguć: u bazi Lista.mdb nema predloška ispisa \"Nepostojeci\".");
    // A layout with fewer than nine columns.
    layout("Kratak", {{1, 10, 10, 0, 0, 10, {}, {}}}, 8);
    s = printDoc("Kratak");
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message.contains("nema svih devet stupaca")) << s.message.toStdString();
    EXPECT_TRUE(printed().ops().empty());
    // A value row naming no slot: the rows before it are printed, none after.
    for (const db::Value& bad : {db::Value("x"), db::Value(121), db::Value(-1), db::Value(2.5), db::Value()}) {
        hp->clear();
        layout("Los", {textRow(10, 10, "prije"), {91, 10, 20, 0, 0, 10, bad, {}}, textRow(10, 30, "poslije")});
        s = printDoc("Los");
        EXPECT_FALSE(s) << bad.toString().toStdString();
        EXPECT_TRUE(s.message.contains("u retku 2")) << s.message.toStdString();
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_EQ(texts()[0].text, "prije");
    }
    // Failed prints leave the values as they were, unlike a successful print, which clears them.
    EXPECT_EQ(h().printValues[1].toString(), "ostaje");
    // Slots written as numbers or as texts with blanks are good.
    layout("Dobar", {{91, 10, 20, 0, 0, 10, 1, {}}, {91, 10, 30, 0, 0, 10, " 1 ", {}}});
    EXPECT_TRUE(printDoc("Dobar"));
    // No Lista.mdb at all.
    QFile::remove("Lista.mdb");
    s = printDoc("Rp");
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message, "Ispis nije moguć: u mapi programa nema baze Lista.mdb.");
}

TEST_F(EngineTest, ALayoutChangedBetweenTwoPrintsPrintsAsItNowStands)
{
    layout("Promjena", {textRow(10, 10, "prvi")});
    ASSERT_TRUE(printDoc("Promjena"));
    // One value changed in place: the file keeps its size and, most likely, its time.
    db::Database("Lista.mdb").exec("UPDATE Promjena SET A7 = 'drugi'");
    ASSERT_TRUE(printDoc("Promjena"));
    // A table taken away since the last print.
    db::Database("Lista.mdb").exec("DROP TABLE Promjena");
    const PrintStatus gone = printDoc("Promjena");
    EXPECT_FALSE(gone);
    EXPECT_EQ(gone.message, "Ispis nije moguć: u bazi Lista.mdb nema predloška ispisa \"Promjena\".");
    // Another program folder with its own layout of the same name.
    testsupport::ProgramFolder other;
    layout("Promjena", {textRow(10, 10, "treći")});
    ASSERT_TRUE(printDoc("Promjena"));
    // hp is never cleared in this test, so the three successful prints add their texts one after
    // another.
    ASSERT_EQ(texts().size(), 3u);
    EXPECT_EQ(texts()[0].text, "prvi");
    EXPECT_EQ(texts()[1].text, "drugi");
    EXPECT_EQ(texts()[2].text, "treći");
}
