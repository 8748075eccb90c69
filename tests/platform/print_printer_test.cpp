// The printer layer: font mapping and metrics, the scale and its origin, the print
// position, and what the recording printer keeps.
#include "platform/print/code128bars.h"
#include "platform/print/fonts.h"
#include "platform/print/recordingprinter.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace print;

namespace {

FontSpec fontSpec(const QString& name, double size, bool bold = false, bool italic = false)
{
    FontSpec f;
    f.name = name;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

}  // namespace

TEST(PrintFonts, DocumentFontsAreDrawnWithTheLiberationFaces)
{
    const struct {
        const char* name;
        const char* family;
    } cases[] = {
        {"Arial CE", "Liberation Sans"},          {"Times New Roman CE", "Liberation Serif"},
        {"Courier New CE", "Liberation Mono"},    {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},  {"Nepoznato pismo", "Liberation Sans"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(familyFor(c.name), c.family) << c.name;
        // The face is really there: the font resolves to that family.
        EXPECT_EQ(QFontInfo(qtFont(fontSpec(c.name, 10))).family(), c.family) << c.name;
    }
}

TEST(PrintFonts, WidthsAreTheFacesAdvanceWidths)
{
    // Liberation Sans has Arial's advance widths: "Hello world" is 10130 units
    // of 2048 to the em; at 10 points (3.5278 mm to the em) 17.449 mm.
    EXPECT_NEAR(textWidthMm(fontSpec("Arial CE", 10), "Hello world"), 10130.0 / 2048 * 10 * 25.4 / 72, 0.005);
    // Widths grow exactly with the size.
    const double w10 = textWidthMm(fontSpec("Arial CE", 10), "Ordinacija dentalne medicine");
    EXPECT_NEAR(textWidthMm(fontSpec("Arial CE", 12.5), "Ordinacija dentalne medicine"), w10 * 1.25, 0.001);
    // No kerning: a pair is as wide as its two letters.
    EXPECT_NEAR(textWidthMm(fontSpec("Arial CE", 10), "AV"),
                textWidthMm(fontSpec("Arial CE", 10), "A") + textWidthMm(fontSpec("Arial CE", 10), "V"), 1e-6);
    // The faces differ as Arial, Times and Courier do.
    EXPECT_LT(textWidthMm(fontSpec("Times New Roman CE", 10), "Ordinacija"), textWidthMm(fontSpec("Arial CE", 10), "Ordinacija"));
    EXPECT_GT(textWidthMm(fontSpec("Arial CE", 10, true), "Ordinacija"), textWidthMm(fontSpec("Arial CE", 10), "Ordinacija"));
    // Courier: every character 0.6 em.
    EXPECT_NEAR(textWidthMm(fontSpec("Courier New CE", 10), "Čćžšđ i"), 7 * 0.6 * 10 * 25.4 / 72, 0.005);
    EXPECT_EQ(textWidthMm(fontSpec("Arial CE", 10), ""), 0);
}

TEST(PrintFonts, MetricsFollowEveryChangeOfFontBetweenTwoMeasurings)
{
    // Each measuring in a font other than the one before must use that font: the
    // same text in turn in every face, size and style, twice round, against the
    // face's own metrics.
    const FontSpec fonts[] = {fontSpec("Arial CE", 10),           fontSpec("Arial CE", 10, true),
                              fontSpec("Arial CE", 10, false, true), fontSpec("Arial CE", 12),
                              fontSpec("Times New Roman CE", 10),  fontSpec("Courier New CE", 10),
                              fontSpec("Arial", 10)};
    for (int round = 0; round < 2; ++round)
        for (const FontSpec& f : fonts)
            for (const QString& text : {QStringLiteral("Ordinacija"), QStringLiteral("Čćžšđ 12,50")}) {
                const QFontMetricsF m(qtFont(f));
                EXPECT_DOUBLE_EQ(textWidthMm(f, text), m.horizontalAdvance(text) * fontUnitMm(f)) << f.name.toStdString();
                EXPECT_DOUBLE_EQ(lineHeightMm(f), m.lineSpacing() * fontUnitMm(f)) << f.name.toStdString();
                EXPECT_DOUBLE_EQ(ascentMm(f), m.ascent() * fontUnitMm(f)) << f.name.toStdString();
            }
}

TEST(PrintFonts, ThePieceCrossingAWidthIsFoundAsOneCharacterAtATimeFindsIt)
{
    RecordingPrinter p;
    const QString texts[] = {QStringLiteral("  A101×1  B202×12  Z999×3  fifl ffi ĆČŽŠĐ čćžšđ  W×W×W"),
                             QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"), QStringLiteral("W"),
                             QString()};
    for (const char* font : {"Arial CE", "Times New Roman CE", "Courier New CE"}) {
        p.setFontName(font);
        for (const QString& t : texts)
            for (double limit : {0.0, 1.0, 2.5, 7.0, 20.0, 1000.0})
                for (qsizetype from : {qsizetype(0), qsizetype(1), qsizetype(5), t.size()}) {
                    if (from > t.size()) continue;
                    // What adding one character at a time and measuring each time gives.
                    qsizetype expected = 0;
                    for (qsizetype n = 1; from + n <= t.size(); ++n)
                        if (p.textWidth(t.mid(from, n)) > limit) {
                            expected = n;
                            break;
                        }
                    EXPECT_EQ(p.charactersPastWidth(t, from, limit), expected) << font << " " << t.toStdString() << " " << limit << " " << from;
                }
    }
}

TEST(PrintFonts, BarcodeFaceWidthIsElevenModulesPerSymbol)
{
    // Start C, two pairs, check, stop: 4 x 11 + 13 modules; a quarter em per symbol.
    const QString encoded = QString(QChar(210)) + QChar(203) + QChar(108) + QChar(78) + QChar(211);
    EXPECT_EQ(code128::textModules(encoded), 57);
    EXPECT_NEAR(textWidthMm(fontSpec("Code 128", 40), encoded), 57 * 40 * 25.4 / 72 / 44, 1e-9);
    EXPECT_NEAR(lineHeightMm(fontSpec("Code 128", 40)), 40 * 25.4 / 72, 1e-9);
}

TEST(PrintCode128, PatternsAreWellFormed)
{
    // Every symbol: 6 elements of 1 to 4 modules, 11 in all, an even number of bar
    // modules (the symbology's parity); the stop has 7 elements and 13 modules.
    QSet<QString> seen;
    for (int v = 0; v <= 106; ++v) {
        const QString p = QString::fromLatin1(code128::pattern(v));
        ASSERT_EQ(p.size(), v == 106 ? 7 : 6) << v;
        int total = 0, bars = 0;
        for (int i = 0; i < p.size(); ++i) {
            const int w = p.at(i).digitValue();
            ASSERT_GE(w, 1);
            ASSERT_LE(w, 4);
            total += w;
            if (i % 2 == 0)
                bars += w;
        }
        EXPECT_EQ(total, v == 106 ? 13 : 11) << v;
        EXPECT_EQ(bars % 2, 0) << v;
        EXPECT_FALSE(seen.contains(p)) << v;
        seen.insert(p);
        EXPECT_EQ(code128::symbolValue(code128::symbolChar(v)), v);
    }
    EXPECT_STREQ(code128::pattern(107), "");
    EXPECT_EQ(code128::symbolValue(QChar(150)), -1);
}

TEST(RecordingPrinter, PositionsFollowTheScaleOrigin)
{
    RecordingPrinter p;
    p.setFontName("Arial CE");
    p.setFontSize(10);
    // A negative left value moves the drawing right, a negative top moves it down.
    p.setScaleLeft(-30.75);
    p.setScaleTop(-3);
    p.setCurrentX(20);
    p.setCurrentY(30);
    p.print("Ime", false);
    const double w = p.textWidth("Ime");
    EXPECT_NEAR(p.currentX(), 20 + w, 1e-9);
    EXPECT_NEAR(p.currentY(), 30, 1e-9);
    p.print(" i prezime", true);
    // The line end goes back to X = 0 of the scale, one line down.
    EXPECT_NEAR(p.currentX(), 0, 1e-9);
    EXPECT_NEAR(p.currentY(), 30 + p.textHeight(), 1e-9);
    p.print("Adresa\nGrad", false);
    p.line(10, 100, 50, 100);

    const QStringList expected{
        "text 50.75 33.00 \"Arial CE\" 10 plain \"Ime\"",
        QStringLiteral("text %1 33.00 \"Arial CE\" 10 plain \" i prezime\"").arg(50.75 + w, 0, 'f', 2),
        QStringLiteral("text 30.75 %1 \"Arial CE\" 10 plain \"Adresa\"").arg(33 + p.textHeight(), 0, 'f', 2),
        QStringLiteral("text 30.75 %1 \"Arial CE\" 10 plain \"Grad\"").arg(33 + 2 * p.textHeight(), 0, 'f', 2),
        "line 40.75 103.00 80.75 103.00 1 #000000",
    };
    EXPECT_EQ(p.lines().join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST(RecordingPrinter, EachLineBreakOfAPrintedTextStartsALine)
{
    // The breaks are "\r\n", "\n" and "\r"; a text ends on its last line unless
    // the print ends the line. Checked against the text split at the same breaks.
    const struct {
        const char* text;
        bool lineEnd;
    } cases[] = {{"Adresa", false}, {"Adresa", true},     {"", false},         {"", true},
                 {"A\r\nB", false}, {"A\rB\nC", true},  {"A\n\rB", false},    {"A\r\n\r\n", false},
                 {"\nA", true},     {"A\n", false},      {"A\r", true},       {"\r\n", true}};
    for (const auto& c : cases) {
        RecordingPrinter p;
        p.setCurrentX(20);
        p.setCurrentY(30);
        p.print(QString::fromUtf8(c.text), c.lineEnd);

        RecordingPrinter expected;
        expected.setCurrentX(20);
        expected.setCurrentY(30);
        const QStringList pieces = QString::fromUtf8(c.text).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            expected.print(pieces[i], i < pieces.size() - 1 || c.lineEnd);
        }
        EXPECT_EQ(p.lines(), expected.lines()) << c.text;
        EXPECT_DOUBLE_EQ(p.currentX(), expected.currentX()) << c.text;
        EXPECT_DOUBLE_EQ(p.currentY(), expected.currentY()) << c.text;
    }
}

TEST(RecordingPrinter, PositionStaysOnThePageWhenTheOriginMoves)
{
    RecordingPrinter p;
    p.setCurrentX(40);
    p.setCurrentY(50);
    p.setScaleLeft(15);
    p.setScaleTop(-5);
    EXPECT_NEAR(p.currentX(), 55, 1e-9);
    EXPECT_NEAR(p.currentY(), 45, 1e-9);
}

TEST(RecordingPrinter, PaperOrientationAndRefusedSizes)
{
    RecordingPrinter p;
    EXPECT_EQ(p.paperSize(), paperA4);
    EXPECT_DOUBLE_EQ(p.pageWidth(), 210);
    EXPECT_DOUBLE_EQ(p.pageHeight(), 297);
    EXPECT_TRUE(p.setPaperSize(paperA5));
    p.setOrientation(landscape);
    EXPECT_DOUBLE_EQ(p.pageWidth(), 210);
    EXPECT_DOUBLE_EQ(p.pageHeight(), 148);
    p.setOrientation(7);  // not an orientation: ignored
    EXPECT_EQ(p.orientation(), landscape);
    // A size the printer refuses leaves the previous one.
    RecordingPrinter q;
    q.refusePaper(paperA5);
    EXPECT_FALSE(q.setPaperSize(paperA5));
    EXPECT_EQ(q.paperSize(), paperA4);
    EXPECT_FALSE(q.setPaperSize(8));
    EXPECT_EQ(q.paperSize(), paperA4);
}

TEST(RecordingPrinter, RectanglesStylesPagesAndDocuments)
{
    RecordingPrinter p;
    p.setFontBold(true);
    p.setFontItalic(true);
    p.setForeColour(Qt::red);
    p.setCurrentX(1);
    p.setCurrentY(2);
    p.print("Crveno");
    p.setDrawWidth(0);  // at least one dot
    p.rectangle(1, 2, 3, 4);
    p.setFillStyle(FillStyle::Solid);
    p.setFillColour(Qt::white);
    p.setForeColour(Qt::white);
    p.setDrawWidth(3);
    p.rectangle(5, 6, 7, 8);
    p.newPage();
    p.line(0, 0, 1, 1);
    EXPECT_TRUE(p.inDocument());
    p.endDoc();
    EXPECT_FALSE(p.inDocument());
    p.endDoc();  // nothing drawn since: no second document
    EXPECT_EQ(p.documentsEnded(), 1);
    const QStringList expected{
        "text 1.00 2.00 \"Arial CE\" 10 bolditalic \"Crveno\" #ff0000",
        "rect 1.00 2.00 3.00 4.00 1 #ff0000",
        "rect 5.00 6.00 7.00 8.00 3 #ffffff fill #ffffff",
        "page",
        "line 0.00 0.00 1.00 1.00 3 #ffffff",
        "end",
    };
    EXPECT_EQ(p.lines().join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(p.ops()[4].page, 2);
}
