// Word-wrapped printing in a column.
#include "core/print/wrap.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"

#include <gtest/gtest.h>

using namespace print;

namespace {

class WrapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec = std::make_shared<RecordingPrinter>();
        PrinterHub::instance().install({rec});
        rec->setFontName("Arial CE");
        rec->setFontSize(10);
        rec->setCurrentY(50);
    }
    void TearDown() override { PrinterHub::instance().reset(); }

    double w(const QString& s) const { return rec->textWidth(s); }
    double lineH() const { return rec->textHeight(); }
    // The printed pieces as (text, line number from the first line).
    std::vector<std::pair<QString, int>> pieces() const
    {
        std::vector<std::pair<QString, int>> out;
        for (const TextOp& t : rec->texts())
            out.push_back({t.text, int(std::lround((t.y - 50) / lineH()))});
        return out;
    }

    std::shared_ptr<RecordingPrinter> rec;
};

using Pieces = std::vector<std::pair<QString, int>>;

}  // namespace

TEST_F(WrapTest, WordsThatFitStayOnOneLineWithTheirBlanks)
{
    printWrappedText(0, 20, 100, "Alergija na penicilin", 10);
    EXPECT_EQ(pieces(), (Pieces{{"Alergija ", 0}, {"na ", 0}, {"penicilin", 0}}));
    // The pieces follow each other from the column's left edge.
    const auto t = rec->texts();
    EXPECT_NEAR(t[0].x, 20, 1e-9);
    EXPECT_NEAR(t[1].x, 20 + w("Alergija "), 1e-9);
    EXPECT_NEAR(t[2].x, 20 + w("Alergija na "), 1e-9);
    // The text ends in a letter: the position is at the next line's start (the
    // column's left edge), and the scale is back at 0.
    EXPECT_EQ(rec->scaleLeft(), 0);
    EXPECT_EQ(rec->scaleTop(), 0);
    EXPECT_NEAR(rec->currentX(), 20, 1e-9);
    EXPECT_NEAR(rec->currentY(), 50 + lineH(), 1e-9);
}

TEST_F(WrapTest, AWordReachingPastTheEdgeStartsANewLineAtTheColumnsLeftEdge)
{
    // The column ends inside "treći" together with its blank.
    const double width = w("prvi drugi treći") - 1;
    printWrappedText(10, 30, width, "prvi drugi treći četvrti", 10);
    EXPECT_EQ(pieces(), (Pieces{{"prvi ", 0}, {"drugi ", 0}, {"treći ", 1}, {"četvrti", 1}}));
    EXPECT_NEAR(rec->texts()[2].x, 20, 1e-9);  // x - leftOffset

    // "treći" alone would fit; with its blank it does not.
    rec->clear();
    rec->setCurrentY(50);
    printWrappedText(10, 30, w("prvi drugi treći") + 0.01, "prvi drugi treći četvrti", 10);
    EXPECT_EQ(pieces(), (Pieces{{"prvi ", 0}, {"drugi ", 0}, {"treći ", 1}, {"četvrti", 1}}));
}

TEST_F(WrapTest, ATextWithoutBreaksIsCutAtTheColumnsWidth)
{
    const QString text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const double width = w("ABCDEFGH") + 0.1;
    rec->setScaleLeft(0);
    rec->setCurrentX(0);
    wrapText(*rec, text, width);
    QString joined;
    int line = 0;
    for (const auto& [piece, n] : pieces()) {
        EXPECT_EQ(n, line++);  // one piece per line
        EXPECT_LE(w(piece), width);
        joined += piece;
    }
    EXPECT_EQ(joined, text);  // every character once, in order
    EXPECT_EQ(pieces().front().first, "ABCDEFGH");
    // The last line ends with a line end too.
    EXPECT_NEAR(rec->currentY(), 50 + line * lineH(), 1e-9);
    EXPECT_NEAR(rec->currentX(), 0, 1e-9);
}

TEST_F(WrapTest, BreaksAtTheBlankBeforeAPoint)
{
    printWrappedText(0, 0, 100, "a.b c", 10);
    EXPECT_EQ(pieces(), (Pieces{{"a.b ", 0}, {"c", 0}}));
    rec->clear();
    // Without blanks: the point, then the comma, then the exclamation mark.
    rec->setCurrentY(50);
    printWrappedText(0, 0, 100, "x,y.z!w", 10);
    EXPECT_EQ(pieces(), (Pieces{{"x,y.", 0}, {"z!", 0}, {"w", 0}}));
}

TEST_F(WrapTest, ATextEndingInAPointStaysOnItsLastLine)
{
    printWrappedText(0, 0, 100, "Kontrola za tjedan dana.", 10);
    EXPECT_NEAR(rec->currentY(), 50, 1e-9);
    EXPECT_NEAR(rec->currentX(), w("Kontrola za tjedan dana."), 1e-9);
    rec->clear();
    rec->setCurrentY(50);
    printWrappedText(0, 0, 100, "Kontrola za tjedan dana   ", 10);  // trailing blanks dropped
    EXPECT_EQ(rec->texts().back().text, "dana");
    EXPECT_NEAR(rec->currentY(), 50 + lineH(), 1e-9);
}

TEST_F(WrapTest, AFirstWordWiderThanTheColumnFollowsAnEmptyLine)
{
    printWrappedText(0, 0, w("Pa") , "Parodontopatija i", 10);
    const auto p = pieces();
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[0], (std::pair<QString, int>{"Parodontopatija ", 1}));
    EXPECT_EQ(p[1].second, 2);
}

TEST_F(WrapTest, EmptyTextPrintsNothingButResetsTheScale)
{
    rec->setScaleLeft(-30);
    rec->setScaleTop(-3);
    printWrappedText(-30, 20, 50, "    ", 10);
    EXPECT_TRUE(rec->ops().empty());
    EXPECT_EQ(rec->scaleLeft(), 0);
    EXPECT_EQ(rec->scaleTop(), 0);
}

TEST_F(WrapTest, StopsWhenThePositionLeavesThePage)
{
    // A character wider than the column can never be placed: the loop ends at the
    // page's bottom.
    printWrappedText(0, 0, 0.5, "WWW", 10);
    EXPECT_GT(rec->currentY(), rec->pageHeight());
    EXPECT_LT(rec->currentY(), rec->pageHeight() + 2 * lineH());
    // A long text in a narrow column ends at the page's bottom as well.
    rec->clear();
    rec->setCurrentY(280);
    printWrappedText(0, 0, 20, QString("riječ ").repeated(200), 10);
    for (const TextOp& t : rec->texts())
        EXPECT_LE(t.y, rec->pageHeight() + lineH());
}
