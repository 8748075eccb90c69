// The covering letter of a file of personal invoices: its print values, the list
// below the form with its page breaks and right edges, the total, and the printer
// given back after a letter that went to the PDF printer.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "invoices/files/personalletter.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

using invoices::files::LetterLine;

// Installs the HP printer as current and Bullzip as the second printer. The practice fields set
// here are the ones the letter's values read.
class PersonalLetterTest : public ::testing::Test {
protected:
    PersonalLetterTest()
    {
        core::resetState();
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
        print::PrinterHub::instance().install({printer, pdf}, 0);
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PracticeName] = "Ordinacija Demo";
        p[core::PracticeData::PracticeCode] = "123456789";
        p[core::PracticeData::PracticeAddress] = "Ilica 1, Zagreb";
        p[core::PracticeData::Giro] = "HR1210010051863000160";
    }
    // Clears the PDF switch reader, the printers, the selection and the state, so the next test
    // starts without them.
    ~PersonalLetterTest() override
    {
        print::setPdfSwitchReader({});
        print::PrinterHub::instance().reset();
        print::resetPrinterSelection();
        core::resetState();
    }
    // Amounts are right-aligned, so they are checked by where their text ends: x plus the text's
    // width in millimetres.
    static double rightEdge(const print::TextOp& t) { return t.x + print::textWidthMm(t.font, t.text); }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<print::RecordingPrinter> printer, pdf;
};

TEST_F(PersonalLetterTest, TheValuesNameThePracticeTheFileAndTheSums)
{
    // The same invoice listed twice counts twice here. The count is 3, and the sums are 1234.5 +
    // 1234.5 + 10 = 2479 and 1200 + 1200 + 10 = 2410, written with dot thousands, comma decimals
    // and kn.
    const std::vector<LetterLine> lines{{"5/1/2/17", "HANS MÜLLER", 1234.5, 1200}, {"5/1/2/17", "HANS MÜLLER", 1234.5, 1200},
                                        {"9/1/2/17", "ANA KOVAČ", 10, 10}};
    // The file name's last four digits and its extension become "0007/P17"; the practice name and
    // code are joined by three spaces.
    EXPECT_EQ(invoices::files::personalLetterValues("15.03.2017", "45670007.P17", lines),
              (std::vector<QString>{"Ordinacija Demo   123456789", "Ilica 1, Zagreb", "HR1210010051863000160",
                                    "15.03.2017", "0007/P17", "3", "2.479,00 kn", "2.410,00 kn"}));
    // An empty list still gives the file number, a count of 0 and a zero sum.
    const auto none = invoices::files::personalLetterValues("", "45670012.P18", {});
    EXPECT_EQ(none[4], "0012/P18");
    EXPECT_EQ(none[5], "0");
    EXPECT_EQ(none[6], "0,00 kn");
}

TEST_F(PersonalLetterTest, TheListGoesOnOnANewPagePast270AndEndsWithTheTotal)
{
    std::vector<LetterLine> lines;
    // Sixty lines are more than the first page holds between 97 and 270.
    for (int i = 1; i <= 60; ++i)
        lines.push_back({QString("%1/1/2/17").arg(i), "HANS MÜLLER", 1234.5, 1000});
    ASSERT_TRUE(invoices::files::printPersonalCoveringLetter("15.03.2017", "45670007.P17", lines));
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"PopratniOsobni"});
    std::map<int, std::vector<double>> rows;  // page: tops of the list lines
    for (const auto& op : printer->ops()) {
        if (op.kind != print::RecordedOp::Kind::Text)
            continue;
        // List rows are recognised by their number; each one sits at x 10 in 9-point regular.
        if (op.text.text.endsWith("/1/2/17")) {
            EXPECT_DOUBLE_EQ(op.text.x, 10);
            rows[op.page].push_back(op.text.y);
            EXPECT_EQ(op.text.font.size, 9);
            EXPECT_FALSE(op.text.font.bold);
        }
        // The first amount column ends at 147 and the second at 180.
        if (op.text.text == "1.234,50")
            EXPECT_NEAR(rightEdge(op.text), 147, 0.01);
        if (op.text.text == "1.000,00")
            EXPECT_NEAR(rightEdge(op.text), 180, 0.01);
    }
    ASSERT_EQ(rows.size(), 2u);
    // The first page's list starts at 97 and no row starts past 270; the second page resumes at
    // 15.
    EXPECT_DOUBLE_EQ(rows[1].front(), 97);
    EXPECT_GT(rows[1].back(), 265);
    EXPECT_LE(rows[1].back(), 270.01);
    EXPECT_DOUBLE_EQ(rows[2].front(), 15);
    EXPECT_EQ(rows[1].size() + rows[2].size(), 60u);
    // The rule under the last line, and the bold sum a millimetre below it.
    const auto& ops = printer->ops();
    // Searched from the end, so the rule found is the last one drawn, under the final line.
    auto rule = std::find_if(ops.rbegin(), ops.rend(), [](const print::RecordedOp& op) {
        return op.kind == print::RecordedOp::Kind::Line && op.line.x1 == 9 && op.line.x2 == 185;
    });
    ASSERT_NE(rule, ops.rend());
    EXPECT_EQ(rule->page, 2);
    EXPECT_GT(rule->line.y1, rows[2].back());
    const print::TextOp* sum = nullptr;
    const print::TextOp* caption = nullptr;
    for (const auto& op : ops)
        if (op.kind == print::RecordedOp::Kind::Text && op.text.text == "60.000,00")
            sum = &op.text;
        else if (op.kind == print::RecordedOp::Kind::Text && op.text.text == "Za naplatu od osn. osig. HZZO:" &&
                 op.page == 2)
            caption = &op.text;
    ASSERT_TRUE(sum && caption);
    EXPECT_TRUE(sum->font.bold);
    EXPECT_FALSE(caption->font.bold);
    EXPECT_DOUBLE_EQ(caption->x, 115);
    // The sum 60 × 1000 = 60.000,00 is drawn one millimetre below the rule and ends at 180, like
    // the column above it.
    EXPECT_DOUBLE_EQ(sum->y, rule->line.y1 + 1);
    EXPECT_NEAR(rightEdge(*sum), 180, 0.01);
}

TEST_F(PersonalLetterTest, ALetterThatWentToThePdfPrinterGivesThePrinterBack)
{
    // A reader that answers true sends the letter to the PDF printer.
    print::setPdfSwitchReader([] { return true; });
    ASSERT_TRUE(invoices::files::printPersonalCoveringLetter("15.03.2017", "45670007.P17", {}));
    EXPECT_EQ(pdf->documentsEnded(), 1);
    EXPECT_EQ(printer->documentsEnded(), 0);
    // The HP printer is current again once the letter is done.
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    // No invoice: the form, the rule and a total of nothing.
    bool zero = false;
    for (const auto& t : pdf->texts())
        zero = zero || t.text == "0,00";
    EXPECT_TRUE(zero);
}

}  // namespace
