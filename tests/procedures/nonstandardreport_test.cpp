// The period report of the non-standard procedures register, run as the menu runs
// it and checked against the operations of a recording printer.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/print/fonts.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/registry.h"
#include "procedures/izvanstand.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <gtest/gtest.h>

namespace {

using Kind = print::RecordedOp::Kind;
// The report's scale starts 5 mm inside the printable area.
constexpr double origin = -5;

// A printed text with its position moved into the report's scale and the page it fell on.
struct Text {
    // Positions are in millimetres, and the report's table spans x 0 to 268, as rules() and the
    // verticals check assume.
    double x, y;  // in the report's scale
    int page;
    print::TextOp op;
};
// A printed line in the report's scale, with both ends moved by origin.
struct Line {
    double x1, y1, x2, y2;
    int page;
};

class Report : public ::testing::Test {
protected:
    Report()
    {
        core::resetState();
        print::resetHandOver();
        print::resetPrinterSelection();
        // The pinned clock is the source of "Datum: 02.04.2024" in the header.
        pclock::set(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        // The header test expects these slots: 0 as the practice name, 25 and 26 as the doctor
        // line, 4, 34 and 35 in the address, 13 as the institution code, 27 as the doctor code and
        // 32 as the phone.
        auto& pd = core::state().practiceData;
        pd[0] = QString("Ordinacija Ana Zubić");
        pd[4] = QString("Rijeka");
        pd[13] = QString("123456789");
        pd[25] = QString("Ana");
        pd[26] = QString("Zubić");
        pd[27] = QString("7654321");
        pd[32] = QString("051 123 456");
        pd[34] = QString("Korzo");
        pd[35] = QString("5");
    }
    ~Report() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        pclock::reset();
        core::resetState();
    }

    // amount and born are db::Value, so a test can pass db::Value() to store Null.
    void add(const QString& datum, const QString& surname, std::vector<db::Value> procedures,
             const db::Value& amount = 100.0, const db::Value& born = "1980-05-07")
    {
        // Fewer than five procedures may be passed; the rest are padded with "".
        procedures.resize(5, "");
        db::Database d("Pelko.mdb");
        d.exec("INSERT INTO IzvanstandPostupci (IDPac, Datum, Prezime, Ime, DatRodj, MBO, Postupak1, Postupak2, "
               "Postupak3, Postupak4, Postupak5, Iznos) VALUES (1, ?, ?, 'IVAN', ?, '123456789', ?, ?, ?, ?, ?, ?)",
               {datum, surname, born, procedures[0], procedures[1], procedures[2], procedures[3], procedures[4],
                amount});
    }
    // Many one-procedure rows on one day.
    void addMany(int n, const QString& datum = "2024-03-10")
    {
        // Each row has one procedure, amount 10 and a surname P001, P002 and so on, padded to
        // three digits. A report of n rows therefore takes n body lines and totals 10·n, so 92
        // rows give 920,00.
        db::Database d("Pelko.mdb");
        for (int i = 0; i < n; ++i)
            d.exec("INSERT INTO IzvanstandPostupci (IDPac, Datum, Prezime, Ime, DatRodj, MBO, Postupak1, Postupak2, "
                   "Postupak3, Postupak4, Postupak5, Iznos) VALUES (1, ?, ?, 'IVAN', NULL, '1', 'Izbjeljivanje', '', "
                   "'', '', '', 10)",
                   {datum, QString("P%1").arg(i + 1, 3, 10, QChar('0'))});
    }
    void run(const QString& from = "01.03.24", const QString& to = "31.03.24")
    {
        // The two inputs answer the start and end prompts in that order. The call goes straight to
        // izvj_Click, with no menu or visible window.
        dlg.input(from).input(to);
        ui::window<procedures::izvanstand>()->izvj_Click();
    }

    std::vector<Text> texts() const
    {
        std::vector<Text> out;
        // Operations come in print order, and empty texts are skipped, so tests can count and
        // index what is visible.
        for (const auto& op : printer->ops())
            if (op.kind == Kind::Text && !op.text.text.isEmpty())
                out.push_back({op.text.x + origin, op.text.y + origin, op.page, op.text});
        return out;
    }
    // Only the first match is returned. When nothing matches, a failure is recorded and a default
    // Text is returned, so the test goes on with page 0.
    Text text(const QString& s) const
    {
        for (const Text& t : texts())
            if (t.op.text == s) return t;
        // The test continues after this failure, so one missing text does not hide the remaining
        // checks.
        ADD_FAILURE() << "not printed: " << s.toStdString();
        return {};
    }
    // The texts whose left edge lies at x on that page, top to bottom.
    std::vector<Text> column(double x, int page) const
    {
        // A tolerance of 0.01 mm is used. Tests use x 31 for the name column and x 131 for the
        // procedure column, each 1 mm inside its cell.
        std::vector<Text> out;
        for (const Text& t : texts())
            if (t.page == page && qAbs(t.x - x) < 0.01) out.push_back(t);
        return out;
    }
    // Both ends are moved by origin, like the texts, so lines and texts share one scale.
    std::vector<Line> lines() const
    {
        std::vector<Line> out;
        for (const auto& op : printer->ops())
            if (op.kind == Kind::Line)
                out.push_back({op.line.x1 + origin, op.line.y1 + origin, op.line.x2 + origin, op.line.y2 + origin, op.page});
        return out;
    }
    // The full-width rules of a page, top to bottom.
    std::vector<double> rules(int page) const
    {
        // Only horizontal lines running exactly from 0 to 268 count, so column edges and partial
        // lines are left out.
        std::vector<double> out;
        for (const Line& l : lines())
            if (l.page == page && l.y1 == l.y2 && qAbs(l.x1) < 0.01 && qAbs(l.x2 - 268) < 0.01) out.push_back(l.y1);
        return out;
    }
    // A line counts as vertical only when both x values are exactly equal.
    std::vector<Line> verticals(int page) const
    {
        std::vector<Line> out;
        for (const Line& l : lines())
            if (l.page == page && l.x1 == l.x2) out.push_back(l);
        return out;
    }
    // The width comes from the text's own font, so a left edge plus half the width gives a centre,
    // and plus the whole width gives a right edge.
    static double width(const Text& t) { return print::textWidthMm(t.op.font, t.op.text); }
    // This is the highest page number among the recorded operations, or 0 when nothing was
    // printed.
    int pages() const
    {
        int n = 0;
        for (const auto& op : printer->ops()) n = std::max(n, op.page);
        return n;
    }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dlg;
    std::shared_ptr<print::RecordingPrinter> printer;
};

TEST_F(Report, NothingPrintsWithoutAPeriodOrWithoutRows)
{
    add("2024-03-10", "HORVAT", {"Izbjeljivanje"});
    // Cancel at the first date, Cancel at the second, an impossible date.
    dlg.inputCancel();
    // The first call cancels at the start date. The second gives a start and cancels at the end.
    // Neither shows a message.
    ui::window<procedures::izvanstand>()->izvj_Click();
    dlg.input("01.03.24").inputCancel();
    ui::window<procedures::izvanstand>()->izvj_Click();
    // 31.02.24 is refused with the format message before any end date is asked.
    dlg.input("31.02.24").message(ui::Answer::Ok, "Neispravno upisan datum. Datum mora biti u formatu dd.mm.gg");
    ui::window<procedures::izvanstand>()->izvj_Click();
    // A period without rows.
    dlg.input("01.04.24").input("30.04.24");
    // A valid period that holds no rows ends with this message instead of a document.
    dlg.message(ui::Answer::Ok, "U traženom razdoblju nema evidentiranih izvanstandardnih postupaka!");
    ui::window<procedures::izvanstand>()->izvj_Click();
    // Across all four attempts, no document is ended and no operation is recorded.
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_TRUE(printer->ops().empty());
    // The window itself was never shown.
    EXPECT_FALSE(ui::window<procedures::izvanstand>()->isVisible());
}

TEST_F(Report, TheHeaderTheTitleAndTheTableAreLaidOutOnTheFirstPage)
{
    // Only 2024-03-01 to 2024-03-31 is reported. The first and last days count, while 02-29 and
    // 04-01 fall outside.
    add("2024-03-31", "ZADNJI", {"Ljuskica 21"}, 1234.5);
    add("2024-03-01", "PRVI", {"Izbjeljivanje 11", "Navlaka 36", "Inlay 46"}, 250.0);
    add("2024-02-29", "PRIJE", {"Izbjeljivanje"});
    add("2024-04-01", "POSLIJE", {"Izbjeljivanje"});
    // DRUGI has no amount and no birth date, so those cells stay empty and the amount total
    // ignores it.
    add("2024-03-01", "DRUGI", {"Izbjeljivanje 12"}, db::Value(), db::Value());
    run();
    ASSERT_EQ(printer->documentsEnded(), 1);
    // The report prints on A4 in landscape.
    EXPECT_EQ(printer->paperSize(), print::paperA4);
    EXPECT_EQ(printer->orientation(), print::landscape);
    EXPECT_EQ(pages(), 1);

    // Header lines are spaced by the height of bold 10-point Arial CE, so the n-th header line
    // sits at n·lh10.
    const double lh10 = print::lineHeightMm({"Arial CE", 10, true, false});
    struct Expected {
        QString text;
        double x, y;
        double size;
        bool bold;
    };
    // The left block starts at 0, the date at 235 and the code labels at 120. The codes follow at
    // 147, apart from their labels.
    const Expected header[] = {
        {"Ordinacija Ana Zubić", 0, 0, 10, true},
        {"Datum: 02.04.2024", 235, 0, 10, true},
        {"Ana Zubić, dr. med. dent.", 0, lh10, 10, true},
        {"Adresa:  Rijeka Korzo 5", 0, 2 * lh10, 10, false},
        {"Šifra ustanove:  ", 120, 2 * lh10, 10, false},
        {"123456789", 147, 2 * lh10, 10, false},
        {"Telefon:  051 123 456", 0, 3 * lh10, 10, false},
        {"Šifra doktora:  ", 120, 3 * lh10, 10, false},
        {"7654321", 147, 3 * lh10, 10, false},
    };
    for (const Expected& e : header) {
        SCOPED_TRACE(e.text.toStdString());
        const Text t = text(e.text);
        EXPECT_NEAR(t.x, e.x, 0.01);
        EXPECT_NEAR(t.y, e.y, 0.01);
        EXPECT_EQ(t.op.font.size, e.size);
        EXPECT_EQ(t.op.font.bold, e.bold);
        EXPECT_EQ(t.op.font.name, "Arial CE");
    }
    // The title is 12-point, at y 20, centred on 140.
    const Text title = text("Izvješće o izvanstandardnim uslugama u razdoblju od 01.03.2024 do 31.03.2024");
    EXPECT_NEAR(title.y, 20, 0.01);
    // 140 is the middle of the 0 to 268 table plus 6; the test checks it by width rather than by
    // the left edge.
    EXPECT_NEAR(title.x + width(title) / 2, 140, 0.01);
    EXPECT_EQ(title.op.font.size, 12);

    // Each heading is centred between the edges checked in xs below. For example, (130 + 248) / 2
    // = 189 for the procedure column and (248 + 268) / 2 = 258 for the price.
    const std::pair<const char*, double> headings[] = {{"R.br.", 5},    {"Datum", 20},  {"Ime i prezime", 60},
                                                       {"Dat. rođ.", 100}, {"MBO", 120}, {"Izvanstandardni postupak", 189},
                                                       {"Cijena (kn)", 258}};
    for (const auto& [heading, centre] : headings) {
        const Text t = text(QString::fromUtf8(heading));
        EXPECT_NEAR(t.x + width(t) / 2, centre, 0.01) << heading;
        EXPECT_NEAR(t.y, 30, 0.01) << heading;
        EXPECT_EQ(t.op.font.size, 9);
        EXPECT_TRUE(t.op.font.bold);
    }

    // Rows in date order, the first and the last day included, within a day by entry.
    const std::vector<Text> names = column(31, 1);
    // PRVI and DRUGI share 2024-03-01 and print in the order they were added, ahead of ZADNJI on
    // 03-31.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].op.text, "IVAN PRVI");
    EXPECT_EQ(names[1].op.text, "IVAN DRUGI");
    EXPECT_EQ(names[2].op.text, "IVAN ZADNJI");
    EXPECT_FALSE(names[0].op.font.bold);
    EXPECT_EQ(names[0].op.font.size, 9);
    // Body lines 34 + 4n: the first row takes three lines, the others one each.
    EXPECT_NEAR(names[0].y, 34, 0.01);
    EXPECT_NEAR(names[1].y, 46, 0.01);
    EXPECT_NEAR(names[2].y, 50, 0.01);
    const std::vector<Text> procedures = column(131, 1);
    ASSERT_EQ(procedures.size(), 5u);
    // The five procedures are 3 + 1 + 1, one per body line from 34 down.
    for (size_t i = 0; i < procedures.size(); ++i) EXPECT_NEAR(procedures[i].y, 34 + 4.0 * double(i), 0.01);
    EXPECT_EQ(procedures[2].op.text, "Inlay 46");

    // The amount stands on the row's last line, right-aligned on 264.
    const Text amount = text("250,00");
    EXPECT_NEAR(amount.y, 42, 0.01);
    // Amounts are right-aligned 4 mm inside the 268 table edge, with a point for thousands and a
    // comma with two decimals.
    EXPECT_NEAR(amount.x + width(amount), 264, 0.01);
    EXPECT_NEAR(text("1.234,50").y, 50, 0.01);
    // The cells of a row: number, date, birth date and MBO centred; no birth date
    // and no amount leave their cells empty.
    const Text number = text("3");
    // The row number is the row's position in the report: the third row prints "3", centred in the
    // 0 to 10 cell.
    EXPECT_NEAR(number.x + width(number) / 2, 5, 0.01);
    EXPECT_NEAR(number.y, 50, 0.01);
    const Text day = text("31.03.24");
    EXPECT_NEAR(day.x + width(day) / 2, 20, 0.01);
    const Text born = text("07.05.1980");
    EXPECT_NEAR(born.x + width(born) / 2, 100, 0.01);
    // Birth dates and amounts are counted to show that the row without them prints neither.
    int bornCount = 0, amounts = 0;
    for (const Text& t : texts()) {
        bornCount += t.op.text == "07.05.1980";
        amounts += qAbs(t.x + width(t) - 264) < 0.01 && t.y > 34;
    }
    EXPECT_EQ(bornCount, 2);
    // Only texts below 34 are counted, so any header text that happens to end at 264 is left out.
    EXPECT_EQ(amounts, 2);

    // Rules: the header row's two, then one under every row.
    EXPECT_EQ(rules(1), (std::vector<double>{30, 34, 46, 50, 54}));
    // The header rules are at 30 and 34, then one rule under each row, at 46, 50 and 54.
    const std::vector<Line> v = verticals(1);
    ASSERT_EQ(v.size(), 8u);
    // All eight column edges run from the header's top rule at 30 down to the last rule at 54.
    const double xs[] = {0, 10, 30, 90, 110, 130, 248, 268};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(v[i].x1, xs[i], 0.01);
        EXPECT_NEAR(v[i].y1, 30, 0.01);
        EXPECT_NEAR(v[i].y2, 54, 0.01);
    }

    // Totals on the line under the last rule; a row without an amount adds nothing.
    const QString totals[][2] = {{"Ukupan broj pacijenata: 3", "127"},
                                 {"Ukupan broj postupaka: 5", "177"},
                                 {"Ukupan iznos: 1.484,50 kn", "227"}};
    // The totals sit on the same y as the last rule, at 54. 250 + 1234.5 = 1484.50, and the
    // patient count of 3 counts rows.
    for (const auto& [s, x] : totals) {
        const Text t = text(s);
        EXPECT_NEAR(t.x, x.toDouble(), 0.01) << s.toStdString();
        EXPECT_NEAR(t.y, 54, 0.01);
        EXPECT_TRUE(t.op.font.bold);
    }
}

TEST_F(Report, ProceduresAreCutSkippedOrEndTheWalkAndARowWithoutOneHasItsOwnLine)
{
    // Six repetitions make a text wider than the procedure cell, which runs from 130 to 248.
    const QString longText = QString("Estetska rekonstrukcija ").repeated(6);
    // Short texts are passed over, a Null ends the walk.
    add("2024-03-02", "A", {longText, "ab", "x", "", "Navlaka 36"});
    // The Null in the second field ends B's walk, so "Krunica 11" is never printed.
    add("2024-03-03", "B", {"Inlay 46", db::Value(), "Krunica 11"});
    // C has only blank and two-character fields, so it lists no procedure.
    add("2024-03-04", "C", {"", "ab", "", "", ""}, 40.0);
    add("2024-03-05", "D", {"Ljuskica 21"});
    run();

    const std::vector<Text> procedures = column(131, 1);
    // Four procedure lines print: A's cut text and "Navlaka 36", then B's "Inlay 46" and D's
    // "Ljuskica 21". The "ab", "x" and "" fields are left out.
    ASSERT_EQ(procedures.size(), 4u);
    const Text& cut = procedures[0];
    EXPECT_TRUE(longText.startsWith(cut.op.text));
    EXPECT_LT(cut.op.text.size(), longText.size());
    // The cut keeps the shortest prefix wider than 116 mm: dropping one more character brings it
    // to 116 or less.
    EXPECT_GT(width(cut), 116);
    Text shorter = cut;
    shorter.op.text.chop(1);
    EXPECT_LE(width(shorter), 116);
    EXPECT_EQ(procedures[1].op.text, "Navlaka 36");
    EXPECT_EQ(procedures[2].op.text, "Inlay 46");
    EXPECT_NEAR(procedures[2].y, 42, 0.01);

    // C lists nothing: its data and amount keep a line of their own, and D comes under it.
    EXPECT_NEAR(text("IVAN C").y, 46, 0.01);
    // A row with no procedure still takes one line, holding its name and amount.
    EXPECT_NEAR(text("40,00").y, 46, 0.01);
    EXPECT_NEAR(text("IVAN D").y, 50, 0.01);
    EXPECT_EQ(rules(1), (std::vector<double>{30, 34, 42, 46, 50, 54}));
    // The procedure total is 2 + 1 + 0 + 1 = 4, while the patient count of 4 counts C.
    EXPECT_EQ(text("Ukupan broj postupaka: 4").page, 1);
    EXPECT_EQ(text("Ukupan broj pacijenata: 4").page, 1);
}

TEST_F(Report, PagesBreakAfterTheLineAt194ThenEvery48Lines)
{
    // 92 one-line rows: 41 fit on page 1, 48 on page 2, and 3 on page 3.
    addMany(41 + 48 + 3);
    run();
    ASSERT_EQ(pages(), 3);
    const std::vector<Text> first = column(131, 1), second = column(131, 2), third = column(131, 3);
    // Page 1's body runs from 34 to 34 + 4·40 = 194, which holds 41 lines.
    ASSERT_EQ(first.size(), 41u);
    EXPECT_NEAR(first.back().y, 194, 0.01);
    ASSERT_EQ(second.size(), 48u);
    // Later pages start their body at 4, under a header row at 0. 48 lines end at 4 + 4·47 = 192.
    EXPECT_NEAR(second.front().y, 4, 0.01);
    EXPECT_NEAR(second.back().y, 192, 0.01);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_NEAR(third.front().y, 4, 0.01);

    // The 41st row's amount and closing rule stay on page 1; page 2 opens with the
    // header row at 0 and the next row.
    EXPECT_NEAR(column(31, 1).back().y, 194, 0.01);
    // Each row's amount stays on the page of its single line, so page 1 has all 41.
    int amountsOnPage1 = 0;
    for (const Text& t : texts()) amountsOnPage1 += t.page == 1 && t.op.text == "10,00";
    EXPECT_EQ(amountsOnPage1, 41);
    // The rule under the last row of page 1 is at 194 + 4 = 198.
    EXPECT_NEAR(rules(1).back(), 198, 0.01);
    EXPECT_NEAR(text("R.br.").y, 30, 0.01);
    // The header row repeats on every page, so there are three headings: at 30 on page 1 and at 0
    // on pages 2 and 3.
    int headings = 0;
    for (const Text& t : texts())
        if (t.op.text == "R.br.") {
            ++headings;
            if (t.page > 1) {
                EXPECT_NEAR(t.y, 0, 0.01);
            }
        }
    EXPECT_EQ(headings, 3);
    // Page 1's column edges stop at its last rule, 198. Page 2's run from 0 to 192 + 4 = 196.
    for (const Line& l : verticals(1)) EXPECT_NEAR(l.y2, 198, 0.01);
    for (const Line& l : verticals(2)) {
        EXPECT_NEAR(l.y1, 0, 0.01);
        EXPECT_NEAR(l.y2, 196, 0.01);
    }
    EXPECT_EQ(text("Ukupan broj pacijenata: 92").page, 3);
    EXPECT_NEAR(text("Ukupan broj pacijenata: 92").y, 16, 0.01);
    EXPECT_EQ(text("Ukupan iznos: 920,00 kn").page, 3);
}

TEST_F(Report, ARowRunningPastTheBreakGoesOnUnderAFreshHeaderWithItsAmount)
{
    addMany(40);
    // Its first procedure is page 1's last line; a zero-length field lies between
    // it and the second.
    add("2024-03-20", "PRELOM", {"Izbjeljivanje 11", "", "Navlaka 36"}, 75.0);
    // IDUCI follows on page 2 directly under PRELOM's continuation.
    add("2024-03-21", "IDUCI", {"Ljuskica 21"});
    run();
    ASSERT_EQ(pages(), 2);
    // PRELOM's name and first procedure take 194, the last line page 1 can hold.
    const Text first = text("IVAN PRELOM");
    EXPECT_EQ(first.page, 1);
    EXPECT_NEAR(first.y, 194, 0.01);
    EXPECT_NEAR(column(131, 1).back().y, 194, 0.01);
    const Text second = text("Navlaka 36");
    EXPECT_EQ(second.page, 2);
    // The empty second field takes no line, so "Navlaka 36" is the next printed line and opens
    // page 2 at 4.
    EXPECT_NEAR(second.y, 4, 0.01);
    const Text amount = text("75,00");
    EXPECT_EQ(amount.page, 2);
    // The amount moves with the row's last line to page 2.
    EXPECT_NEAR(amount.y, 4, 0.01);
    // No closing rule under the unfinished row on page 1.
    EXPECT_NEAR(rules(1).back(), 194, 0.01);
    // Page 2 has header rules at 0 and 4, then one under PRELOM at 8 and one under IDUCI at 12. On
    // page 1, the last rule remains at 194, under row 40.
    EXPECT_EQ(rules(2), (std::vector<double>{0, 4, 8, 12}));
    EXPECT_NEAR(text("IVAN IDUCI").y, 8, 0.01);
    // 40 + 2 + 1 = 43 procedures.
    EXPECT_EQ(text("Ukupan broj postupaka: 43").page, 2);
}

TEST_F(Report, APrinterThatRefusesTheJobIsReported)
{
    add("2024-03-10", "HORVAT", {"Izbjeljivanje"});
    printer->failNextDocument("Pisač nije dostupan.");
    // Two dates and one message are scripted; the message slot takes the printer's refusal.
    dlg.input("01.03.24").input("31.03.24").message(ui::Answer::Ok);
    ui::window<procedures::izvanstand>()->izvj_Click();
    // The refusal text set on the printer is expected inside the last message shown.
    EXPECT_TRUE(dlg.messages().last().contains("Pisač nije dostupan."));
}

}  // namespace
