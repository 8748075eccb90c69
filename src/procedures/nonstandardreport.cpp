/*
 * Reads the period's non-standard procedure rows and draws them as a landscape report.
 * ReportDrawer prints the practice header and title, then a table whose lines are placed from
 * top_, the top of the current page's table, and used_, the number of lines taken below its
 * heading. body adds one block per row and breaks the page when a line's top passes lastLineTop.
 * The counters for rows, procedures and the amount total run across pages and end up in the totals
 * line.
 */
#include "procedures/nonstandardreport.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printer.h"

#include <array>

namespace procedures {

namespace {

// Field positions of a register row.
constexpr int fDatum = 2, fPrezime = 3, fIme = 4, fDatRodj = 5, fMbo = 6, fFirstProcedure = 7, fIznos = 12;
constexpr int procedureFields = 5;

constexpr double tableRight = 268;
constexpr double lineHeight = 4;
constexpr double firstPageTop = 30;
// A page ends after a line whose top lies below this.
constexpr double lastLineTop = 190;
// A procedure text is cut once it is wider than this.
constexpr double procedureWidth = 116;
// X positions of the column borders. Each heading's centre lies midway between two of them: Datum
// at 20 between 10 and 30, the procedure at 189 between 130 and 248.
constexpr std::array<double, 8> verticalRules{0, 10, 30, 90, 110, 130, 248, 268};

struct Heading {
    const char* text;
    double centre;
};
constexpr Heading headings[] = {{"R.br.", 5},    {"Datum", 20},  {"Ime i prezime", 60},
                                {"Dat. rođ.", 100}, {"MBO", 120}, {"Izvanstandardni postupak", 189},
                                {"Cijena (kn)", 258}};

class ReportDrawer {
public:
    ReportDrawer(print::Printer& p) : p_(p) {}

    // Order matters: setUp comes before any printing, the header is drawn at the page top, and
    // then top_ is set for the first table. The totals line goes one line below the last rule.
    void run(const std::vector<std::vector<db::Value>>& rows, const QDate& from, const QDate& to)
    {
        setUp();
        header(from, to);
        top_ = firstPageTop;
        headerRow();
        for (const auto& row : rows) body(row);
        verticals();
        const double y = nextLineTop();
        p_.setFontBold(true);
        at(127, y, QStringLiteral("Ukupan broj pacijenata: ") + fmt::number(double(rowNumber_), u"0"));
        at(177, y, QStringLiteral("Ukupan broj postupaka: ") + fmt::number(double(procedureCount_), u"0"));
        at(227, y, QStringLiteral("Ukupan iznos: ") + fmt::number(total_, u"#,##0.00 kn"));
    }

private:
    // Top of the next free line: the heading takes one line, then one more per line used. Example:
    // top_ 30 and used_ 2 give 30 + 4 + 8 = 42.
    double nextLineTop() const { return top_ + lineHeight + lineHeight * used_; }

    void at(double x, double y, const QString& text)
    {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.print(text, false);
    }
    // Centres on the given x by shifting left by half the text's width.
    void centred(double centre, double y, const QString& text) { at(centre - p_.textWidth(text) / 2, y, text); }
    void rule(double y) { p_.line(0, y, tableRight, y); }

    void setUp()
    {
        p_.setPaperSize(print::paperA4);
        p_.setOrientation(print::landscape);
        p_.setScaleLeft(-5);
        p_.setScaleTop(-5);
        p_.setFillStyle(print::FillStyle::Transparent);
        p_.setForeColour(print::windowTextColour());
        p_.setFontName(QStringLiteral("Arial CE"));
        p_.setFontSize(10);
        p_.setFontBold(true);
        p_.setCurrentX(0);
        p_.setCurrentY(0);
    }

    void header(const QDate& from, const QDate& to)
    {
        const core::PracticeData& pd = core::state().practiceData;
        using S = core::PracticeData;
        p_.print(pd.text(S::PracticeName), false);
        p_.setCurrentX(235);
        p_.print(QStringLiteral("Datum: ") + fmt::shortDate(pclock::today()));
        p_.print(pd.text(S::DoctorFirstName) + u' ' + pd.text(S::DoctorSurname) + QStringLiteral(", dr. med. dent."));
        p_.setFontBold(false);
        p_.print(QStringLiteral("Adresa:  ") + pd.text(4) + u' ' + pd.text(S::Street) + u' ' + pd.text(S::HouseNumber),
                 false);
        p_.setCurrentX(120);
        p_.print(QStringLiteral("Šifra ustanove:  "), false);
        p_.setCurrentX(147);
        p_.print(pd.text(S::PracticeCode));
        p_.print(QStringLiteral("Telefon:  ") + pd.text(S::Telephone), false);
        p_.setCurrentX(120);
        p_.print(QStringLiteral("Šifra doktora:  "), false);
        p_.setCurrentX(147);
        p_.print(pd.text(S::DoctorCode));

        p_.setFontSize(12);
        p_.setFontBold(true);
        centred(140, 20,
                QStringLiteral("Izvješće o izvanstandardnim uslugama u razdoblju od ") + fmt::shortDate(from) +
                    QStringLiteral(" do ") + fmt::shortDate(to));
    }

    // Draws the heading at top_ between two rules, one at top_ and one a line lower. used_ isn't
    // changed, because nextLineTop already starts below the heading.
    void headerRow()
    {
        p_.setFontSize(9);
        p_.setFontBold(true);
        rule(top_);
        for (const Heading& h : headings) centred(h.centre, top_, QString::fromUtf8(h.text));
        rule(top_ + lineHeight);
        p_.setFontBold(false);
    }

    // Closes the current page's table with one vertical rule per border, from top_ down to the
    // next free line.
    void verticals()
    {
        const double bottom = nextLineTop();
        for (double x : verticalRules) p_.line(x, top_, x, bottom);
    }

    // top_ is reset before the heading is drawn, so the heading lands at the page top; used_
    // restarts at zero for the new page.
    void breakPage()
    {
        p_.newPage();
        top_ = 0;
        headerRow();
        used_ = 0;
    }

    // The text as far as it fits: characters are added until the text is wider
    // than the column, the one that crosses the limit included.
    QString cut(const QString& text) const
    {
        const qsizetype n = p_.charactersPastWidth(text, 0, procedureWidth);
        // A count of zero keeps the whole text.
        return n ? text.left(n) : text;
    }

    // Prints the amount right-aligned at 264, inside the last column, and adds it to the total. A
    // Null or empty amount prints nothing and adds nothing.
    void amount(const db::Value& v, double y)
    {
        if (v.isNull() || v.toString().isEmpty()) return;
        const double value = v.toDouble();
        const QString text = fmt::amount(value);
        at(264 - p_.textWidth(text), y, text);
        total_ += value;
    }

    void body(const std::vector<db::Value>& row)
    {
        // Fields past the row's end read as Null.
        auto field = [&](int i) { return i < int(row.size()) ? row[size_t(i)] : db::Value(); };
        ++rowNumber_;
        // The row's own data share a line with its first procedure, since no line is counted as
        // used before the procedure loop.
        const double first = nextLineTop();
        centred(5, first, fmt::number(double(rowNumber_), u"0"));
        const QDate day = field(fDatum).toDate();
        centred(20, first, day.isValid() ? fmt::visitDate(day) : QString());
        at(31, first, field(fIme).toString() + u' ' + field(fPrezime).toString());
        const QDate born = field(fDatRodj).toDate();
        centred(100, first, born.isValid() ? fmt::shortDate(born) : QString());
        centred(120, first, field(fMbo).toString());

        // The procedures that print: the walk stops at the first Null field and
        // passes over texts of one or two characters.
        std::vector<QString> printed;
        for (int i = fFirstProcedure; i < fFirstProcedure + procedureFields; ++i) {
            const db::Value v = field(i);
            if (v.isNull()) break;
            if (v.toString().size() > 2) printed.push_back(v.toString());
        }

        bool amountDone = false;
        double lastTop = first;
        for (size_t k = 0; k < printed.size(); ++k) {
            lastTop = nextLineTop();
            at(131, lastTop, cut(printed[k]));
            ++used_;
            ++procedureCount_;
            // A procedure line below lastLineTop closes the page there. If it was the row's last
            // line, the amount and the row's closing rule go on this page first; otherwise the
            // rest of the row continues on the next page.
            if (lastTop > lastLineTop) {
                const bool lastOfRow = k + 1 == printed.size();
                if (lastOfRow) {
                    amount(field(fIznos), lastTop);
                    amountDone = true;
                }
                verticals();
                if (lastOfRow) rule(nextLineTop());
                breakPage();
            }
        }
        if (printed.empty()) {
            // A row with nothing to list still has a line of its own, so that its
            // data never shares the next row's line.
            ++used_;
        }
        // Otherwise the amount goes on the row's last procedure line, or on the row's own line
        // when no procedure was printed.
        if (!amountDone) amount(field(fIznos), lastTop);
        rule(nextLineTop());
        // A row without procedures breaks the page here, since the procedure loop never tested its
        // line.
        if (printed.empty() && first > lastLineTop) {
            verticals();
            breakPage();
        }
    }

    print::Printer& p_;
    double top_ = firstPageTop;
    int used_ = 0;
    int rowNumber_ = 0;
    int procedureCount_ = 0;
    double total_ = 0;
};

}  // namespace

// The upper bound is the day after to and is excluded, so rows dated on the period's last day are
// still included.
std::vector<std::vector<db::Value>> nonStandardRows(db::Database& pelko, const QDate& from, const QDate& to)
{
    // The dates are stored as "yyyy-MM-dd", so a day's rows sort and compare as text.
    return pelko.rows(QStringLiteral("select * from IzvanstandPostupci where Datum >= ? and Datum < ? order by Datum, ID"),
                      {fmt::isoDate(from), fmt::isoDate(to.addDays(1))});
}

void drawNonStandardReport(print::Printer& p, const std::vector<std::vector<db::Value>>& rows, const QDate& from,
                           const QDate& to)
{
    // A new drawer for each call, so numbering and totals start from zero; the document is left
    // open for the caller to end.
    ReportDrawer(p).run(rows, from, to);
}

}  // namespace procedures
