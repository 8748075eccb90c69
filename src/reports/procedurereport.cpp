/*
 * Counts one catalogue group's procedures over a month from the visit database and prints them as
 * landscape pages of days by codes. countProcedureMonth reads the group's catalogue, then every
 * visit of the month with Privatni zero or null and a non-empty ID. It adds quantities and points
 * per code and day, and per-day totals, into a ProcedureMonth, then adds the month's co-payments
 * last. printProcedureReport asks for the month and keeps the database open only while counting.
 * It prints one page per block of used codes, each with the same header and day rows, drawing the
 * layout document first and the values over it.
 */
#include "reports/procedurereport.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/practicedata.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"

#include <QHash>
#include <cmath>

namespace reports {

namespace {

// Each entry names the catalogue table, the visit column where the group's code slots start, and
// the page title. Only index 0 prints the prescription, referral and co-payment columns.
const CatalogueGroup groups[] = {{"KonzervativaPostupci", 12, "Konzervativa"},
                                 {"ProtetikaPostupci", 32, "Protetika"},
                                 {"PreventivaPostupci", 52, "Preventiva"},
                                 {"DTPPostupci", 73, "Preventiva - DTP"}};

// The columns of a visit that the page by procedures reads, by position.
QString procedureColumns(db::Database& pelko, int index)
{
    // Column names come by position from the Pelko table. The result's columns are 0 the date, 1
    // and 2 the prescriptions, 3 and 4 the referrals, then from 5 each code followed by its
    // quantity, groupPairs pairs in all.
    const auto cols = pelko.columns(QStringLiteral("Pelko"));
    QStringList names;
    auto add = [&](int position) { names << db::quoteName(cols.at(size_t(position)).name); };
    add(visitcol::datum);
    for (int c : {visitcol::rp, visitcol::rpc, visitcol::upSkz, visitcol::upBol}) add(c);
    const int first = catalogueGroup(index).firstColumn;
    for (int c = first; c < first + 2 * groupPairs; ++c) add(c);
    return names.join(QStringLiteral(", "));
}

void fillHeader(print::HandOver& h, const ProcedureMonth& m, const QString& typed, int index)
{
    using P = core::PracticeData;
    const P& practice = core::state().practiceData;
    h.printValues[0] = practice.text(P::PracticeName) + u' ' + practice.text(P::PracticeCode);
    h.printValues[1] = typed.left(2);
    h.printValues[2] = typed.right(4);
    h.printValues[3] = practice.text(P::PlaceLocative);
    h.printValues[4] = practice.text(P::ActivityName);
    h.printValues[5] = practice.text(P::DoctorCode);
    h.printValues[6] = practice.text(P::ActivityCode);
    h.printValues[9] = practice.text(P::DoctorFirstName) + u' ' + practice.text(P::DoctorSurname);
    h.printValues[10] = practice.text(P::NurseFirstName) + u' ' + practice.text(P::NurseSurname);
    // The header's total points is the month row's sum, which adds each code's points already
    // rounded to cents.
    h.printValues[11] = fmt::amount(m.dayTotals[monthRow][ProcedureMonth::Points]);
    h.printValues[13] = QString::fromLatin1(catalogueGroup(index).title);
    h.printDocumentName = QStringLiteral("Izvjesce");
    h.printOrientation = print::landscape;
}

// Day 1 prints at 38.6 and each later row 4.5 lower, so day 10 prints at 79.1.
double dayRowY(int d) { return 38.6 + 4.5 * (d - 1); }

void drawDayRows(print::Printer& p, const ProcedureMonth& m, const QString& key, int labels, bool conservative)
{
    using M = ProcedureMonth;
    for (int d = 1; d <= monthRow; ++d) {
        const auto& t = m.dayTotals[size_t(d)];
        p.setCurrentY(dayRowY(d));
        // Only real days of the month get a label, 1 to 28 in a February of 28 days; the rows
        // after them, the month row included, print unlabelled.
        if (d <= labels) printAt(p, 4.5, QStringLiteral("%1.").arg(d, 2, 10, QChar(u'0')) + key);
        printCentred(p, 20, fmt::number(t[M::Visits], u"0"));
        printCentred(p, 232, fmt::number(t[M::Quantity], u"0"));
        printCentred(p, 245, fmt::amount(t[M::Points]));
        if (conservative) {
            printCentred(p, 257.5, fmt::number(t[M::Prescriptions], u"0"));
            printCentred(p, 266, fmt::number(t[M::Referrals], u"0"));
            printCentred(p, 273.3, fmt::number(t[M::CoPayments], u"0"));
        }
    }
}

void drawCodeColumn(print::Printer& p, const ProcedureMonth& m, int entry, int c)
{
    // Neighbouring columns stand only 5.8 apart: column 0 sits at x 27 and column 1 at 32.8. So
    // even and odd columns print their code and points at different heights, and their dividing
    // lines sit at the top or the bottom.
    const bool even = c % 2 == 0;
    const double x = 27 + 5.8 * c;
    const auto& days = m.codeDays[size_t(entry)];
    p.setFontBold(true);
    p.setCurrentY(even ? 23.5 : 30.5);
    printCentred(p, x, m.codes[size_t(entry)].code);
    p.setFontBold(false);
    p.setCurrentY(even ? 27 : 34);
    printCentred(p, x, u'(' + fmt::number(m.codes[size_t(entry)].points, u"0.00") + u')');
    if (even)
        p.line(x, 30.3, x, 38);
    else
        p.line(x, 182, x, 188);
    for (int d = 1; d <= monthRow; ++d) {
        p.setCurrentY(dayRowY(d));
        printCentred(p, x, fmt::number(days[size_t(d)], u"0"));
    }
    p.setCurrentY(even ? 183.5 : 188);
    // Slot 33 holds the code's unrounded points over the whole month.
    printCentred(p, x, fmt::number(days[33], u"0.00"));
}

}  // namespace

// Any index is clamped, so -1 gives the first group and 7 the last.
const CatalogueGroup& catalogueGroup(int index) { return groups[qBound(0, index, 3)]; }

std::vector<CatalogueCode> readCatalogue(db::Database& pelko, const QString& table)
{
    std::vector<CatalogueCode> codes;
    // Catalogue column 1 is the code and column 2 its points, in rowid order. Rows with an empty
    // code are dropped, so a code's index is its place in the vector, not its row.
    db::Statement s = pelko.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteName(table)));
    while (s.step()) {
        const QString code = textOf(s.column(1));
        if (!code.isEmpty()) codes.push_back({code, numberOf(s.column(2))});
    }
    return codes;
}

int findCatalogueCode(const std::vector<CatalogueCode>& codes, const QString& code)
{
    // The first entry with the code wins; -1 means none.
    for (size_t k = 0; k < codes.size(); ++k)
        if (codes[k].code == code) return int(k);
    return -1;
}

bool isOldModelCode(const QString& code)
{
    // Only codes matching ##### or PZZ## exactly count in this report; any other code in a slot is
    // ignored.
    return oldtext::like(code, u"#####", oldtext::LikeCase::Exact) ||
           oldtext::like(code, u"PZZ##", oldtext::LikeCase::Exact);
}

double oldModelQuantity(const db::Value& field)
{
    // A code without a quantity counts once. Otherwise the quantity is rounded by the current
    // rounding mode, by default halves to even, so 2.5 gives 2 and 3.5 gives 4.
    if (field.isNull()) return 1;
    return std::nearbyint(numberOf(field));
}

std::vector<int> ProcedureMonth::usedCodes() const
{
    std::vector<int> used;
    // A code counts as used when any day 1 to 31 has a positive quantity; quantities only outside
    // those days do not make it used.
    for (size_t k = 0; k < codeDays.size(); ++k)
        for (int d = 1; d <= 31; ++d)
            if (codeDays[k][size_t(d)] > 0) {
                used.push_back(int(k));
                break;
            }
    return used;
}

ProcedureMonth countProcedureMonth(db::Database& pelko, int index, const QString& key, int month, int year)
{
    using M = ProcedureMonth;
    ProcedureMonth m;
    m.codes = readCatalogue(pelko, QString::fromLatin1(catalogueGroup(index).table));
    m.codeDays.assign(m.codes.size(), {});
    // month_ is the month row of dayTotals, which receives every count whatever its day.
    auto& month_ = m.dayTotals[monthRow];

    db::Statement s = pelko.prepare(QStringLiteral("SELECT ") + procedureColumns(pelko, index) +
                                    QStringLiteral(" FROM Pelko WHERE coalesce(Privatni, 0) = 0 AND ID IS NOT NULL "
                                                   "AND ID <> '' AND ") +
                                    monthDaysCondition(QStringLiteral("Datum")) + QStringLiteral(" ORDER BY Br"));
    s.bindAll(monthDayKeys(key));
    // In kinds, -2 marks a text that is not an old-model code, and -1 one that is but has no
    // catalogue entry.
    constexpr int notACode = -2;
    QHash<QString, int> kinds;  // the catalogue row of a code, -1 for none
    while (s.step()) {
        const int day = int(oldtext::val(textOf(s.column(0)).left(2)));
        // A day outside the month counts in the month's totals only.
        auto* dayRow = day >= 1 && day <= 31 ? &m.dayTotals[size_t(day)] : nullptr;
        auto add = [&](int measure, double v) {
            if (dayRow) (*dayRow)[measure] += v;
            month_[measure] += v;
        };
        for (int c = 1; c <= 2; ++c)
            if (!s.column(c).isNull()) add(M::Prescriptions, numberOf(s.column(c)));
        for (int c = 3; c <= 4; ++c)
            if (!s.column(c).isNull()) add(M::Referrals, numberOf(s.column(c)));
        // The visit counts once when any slot holds an old-model code, even one missing from the
        // catalogue, which then adds no quantity or points.
        bool marked = false;
        for (int pair = 0; pair < groupPairs; ++pair) {
            const db::Value code = s.column(5 + 2 * pair);
            if (code.isNull()) continue;
            // A month holds thousands of codes of a few dozen kinds: each kind is
            // tested and looked up in the catalogue once.
            const QString text = code.toString();
            auto known = kinds.constFind(text);
            if (known == kinds.constEnd())
                known = kinds.insert(text, isOldModelCode(text) ? findCatalogueCode(m.codes, text) : notACode);
            if (*known == notACode) continue;
            marked = true;
            const int k = *known;
            if (k < 0) continue;
            const double quantity = oldModelQuantity(s.column(6 + 2 * pair));
            const double points = m.codes[size_t(k)].points;
            auto& days = m.codeDays[size_t(k)];
            if (dayRow) days[size_t(day)] += quantity;
            days[monthRow] += quantity;
            // Slot 33 sums points times quantity unrounded, while the day and month totals add
            // each product rounded to cents. 0.333 points times 1 adds 0.333 here but 0.33 to the
            // totals.
            days[33] += points * quantity;
            add(M::Quantity, quantity);
            add(M::Points, fmt::round2(points * quantity));
        }
        if (marked) add(M::Visits, 1);
    }

    // Every co-payment of the month, whatever its visit.
    if (month >= 1 && month <= 12) {
        const QDate first(year, month, 1);
        const auto rows = pelko.rows(QStringLiteral("SELECT Datum, Iznos FROM SudjelovanjePacijenata WHERE Datum >= ? "
                                                    "AND Datum < ? AND Iznos IS NOT NULL"),
                                     {fmt::isoDate(first), fmt::isoDate(first.addMonths(1))});
        for (const Row& r : rows) {
            const QDate d = dateOf(r[0]);
            const double amount = numberOf(r[1]);
            if (d.isValid()) m.dayTotals[size_t(d.day())][M::CoPayments] += amount;
            month_[M::CoPayments] += amount;
        }
    }
    return m;
}

int labelledDays(int month, int twoDigitYear) { return daysOfMonth(month, twoDigitYear); }

void printProcedureReport(int index)
{
    // When saveVisitFirst returns false, nothing is asked or printed.
    if (!saveVisitFirst()) return;
    const std::optional<QString> typed = askLooseMonth(
        QStringLiteral("Molim upišite mjesec i godinu za koji želite izvješće po postupcima (u formatu MMGGGG)!"));
    if (!typed) return;
    const QString key = monthKey(*typed);
    const int month = int(oldtext::val(key.left(2)));
    // The first two characters of key are the month and its last two the year, which becomes 2000
    // + yy.
    const int yy = int(oldtext::val(key.right(2)));

    ProcedureMonth m;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        // The database is closed before printing starts.
        m = countProcedureMonth(pelko, index, key, month, 2000 + yy);
    }
    const std::vector<int> used = m.usedCodes();
    const int labels = labelledDays(month, yy);

    // One page per 35 used codes; a month without any still prints its page.
    print::HandOver& h = print::handOver();
    // Rounds up: with 35 codes per page, 70 codes give 2 pages and 71 give 3.
    const size_t pages = std::max<size_t>(1, (used.size() + codesPerPage - 1) / codesPerPage);
    for (size_t page = 0; page < pages; ++page) {
        if (page > 0) print::currentPrinter().newPage();
        // Each page gets the header again, and the layout document is printed under its day rows
        // and its share of code columns.
        fillHeader(h, m, *typed, index);
        const print::PrintStatus layout = print::printLayoutDocument();
        if (!layout) {
            // A failed layout abandons the whole document, pages already drawn included.
            print::abandonDocumentAndReturn();
            print::showFailure(layout);
            return;
        }
        print::Printer& p = print::currentPrinter();
        p.setFontSize(8);
        p.setFontBold(false);
        p.setFontItalic(false);
        drawDayRows(p, m, key, labels, index == 0);
        // Page p draws the used codes from p × codesPerPage on, each at column position c within
        // the page.
        for (size_t c = 0; c < codesPerPage && page * codesPerPage + c < used.size(); ++c)
            drawCodeColumn(p, m, used[page * codesPerPage + c], int(c));
    }
    // The way back from a PDF printer that the layout chose.
    const print::PrintStatus status = print::endDocumentAndReturn();
    if (!status) print::showFailure(status);
}

}  // namespace reports
