/*
 * Builds the official daily report of a day's insured visits and a plain listing of every visit of
 * a day. readOfficialDay joins each visit to its register row, gives it the patient's next
 * co-payment of the day, and sums procedures, prescriptions, referrals and catalogue amounts into
 * an OfficialDay. OfficialPage draws that day on a landscape page. Each row is laid out first, so
 * its height decides a page break before any of it is drawn. The column lines of a page are drawn
 * only once its last row is known. dailyReport reads everything before the first line is drawn and
 * ends the print document itself.
 */
#include "reports/dailyreports.h"

#include "core/print/engine.h"
#include "core/print/selection.h"
#include "core/state/dtptable.h"
#include "core/state/practicedata.h"
#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>

namespace reports {

namespace {

// Positions in the visit table.
constexpr int visitTime = visitcol::time, visitPatient = visitcol::patient, visitSurname = visitcol::surname,
              visitFirstName = visitcol::firstName, visitBirth = visitcol::birth, visitDg = visitcol::dg,
              visitRp = visitcol::rp, visitRpc = visitcol::rpc, visitUpSkz = visitcol::upSkz,
              visitUpBol = visitcol::upBol, visitExemption = visitcol::exemption;
using visitcol::firstSlot;
using visitcol::quantityOffset;

// Rounds with fmt::round to no decimals, so a stored quantity or count can be added up as an
// integer.
qint64 whole(double v) { return qint64(fmt::round(v, 0)); }

// ---- the page --------------------------------------------------------------------

constexpr double tableRight = 270;
constexpr double firstTableTop = 20;  // below the header of the first page
constexpr double laterTableTop = 0;   // pages after the first carry the table only
constexpr double wrappedLine = 3.2;   // a row's next line of procedures
// The step between the lines of the summary under the table, a little wider than a row's wrapped
// line.
constexpr double summaryLine = 3.5;
// The procedure list's width is the smaller of this and the room left of the count column: 204 -
// 0.5 - 109 = 94.5, so 93.5 is used.
constexpr double listWidth = 93.5;
// The width past which summaryLines closes a line of the totals' summary.
constexpr double summaryWidth = 172;

// The texts of the table heading by their line below the table's top: offset, centre, text.
struct HeadingText {
    // dy is measured below the table's top; centre is the x the text is centred on.
    double dy, centre;
    const char* text;
};
// Every text stands between 0 and 8 below the top, inside the 12 mm heading that tableHeading
// closes with a rule.
const HeadingText headingTexts[] = {
    {0, 102.5, "Šifra"},     {0, 234, "Sudjelovanje"}, {2, 258, "Broj"},           {2, 266, "Broj"},
    {2, 209, "Broj"},        {4, 4, "R.br."},          {4, 36, "Ime i prezime"},  {4, 72, "Dat. rođ."},
    {4, 88, "MBO"},          {4, 102.5, "dijagn."},    {4, 156, "Provedeni postupci - šifra×količina"},
    {4, 220, "Osnova"},      {4, 232, "Napl."},        {4, 246, "Br. dop."},       {6, 258, "rp."},
    {6, 266, "up."},         {6, 209, "post."},        {8, 102.5, "MKB"},          {8, 220, "oslob."},
    {8, 232, "kuna"},        {8, 246, "osig."},
};

// The column lines: from the table's top to its last rule; the totals cells' lines
// go 3.5 mm further, and the two inner lines of the co-payment group start under
// its heading.
const double rowLines[] = {0, 8, 65, 79, 97, 108};
// The outer rules of the count, co-payment, prescription and referral columns, whose cells also
// hold the day's totals.
const double totalLines[] = {204, 214, 254, 262, 270};
// The co-payment group's inner rules, between its exemption, charged and card cells.
const double groupLines[] = {226, 238};

// The cells of a row: the rules on either side and where the text stands, from a
// left edge or centred between the rules. A cell's text keeps clear of its rules.
struct Column {
    double left, right;
    double at;  // the text's left edge; 0: centred between the rules
};
// The rules of these columns are the x values of rowLines, totalLines and groupLines. Only the
// name and the diagnosis stand from a left edge; every other cell is centred.
constexpr Column numberColumn{0, 8, 0}, nameColumn{8, 65, 9}, birthColumn{65, 79, 0}, mboColumn{79, 97, 0},
    diagnosisColumn{97, 108, 99}, countColumn{204, 214, 0}, exemptionColumn{214, 226, 0},
    chargedColumn{226, 238, 0}, cardColumn{238, 254, 0}, rpColumn{254, 262, 0}, upColumn{262, 270, 0};
// The procedure list starts just right of the diagnosis column's rule at 108.
constexpr double listLeft = 109;
constexpr double ruleClearance = 0.5;
constexpr double rowFont = 8;
// A text too wide for its cell is printed smaller, down to this size, and broken
// into lines when even that is too wide.
constexpr double smallestFont = 6;

// A left-aligned cell's room runs from its text's edge to its right rule, less the clearance. A
// centred cell's room is its width less one clearance on each side. nameColumn gives 65 - 0.5 - 9
// = 55.5, and birthColumn gives 14 - 1 = 13.
double roomOf(const Column& c)
{
    return c.at > 0 ? c.right - ruleClearance - c.at : c.right - c.left - 2 * ruleClearance;
}

// Pieces joined into lines at most `room` wide: a line breaks only between pieces,
// and a piece that is wider than a line alone is broken between its characters.
QStringList linesOfWidth(const print::Printer& p, const QStringList& pieces, const QString& joiner, double room)
{
    QStringList lines;
    QString line;
    for (const QString& piece : pieces) {
        // The first piece of a line stands alone; later pieces follow the joiner.
        const QString longer = line.isEmpty() ? piece : line + joiner + piece;
        if (p.textWidth(longer) <= room) {
            line = longer;
            continue;
        }
        // A piece that does not fit closes the current line and starts the next one.
        if (!line.isEmpty()) lines << line;
        line = piece;
        // The characters that make the piece too wide go on to the next line (at
        // least one character stands on each line).
        while (p.textWidth(line) > room && line.size() > 1) {
            // The max with 1 takes at least one character on each pass, so the loop ends even when
            // no character fits.
            const qsizetype fits = std::max<qsizetype>(1, p.charactersPastWidth(line, 0, room) - 1);
            lines << line.left(fits);
            line = line.mid(fits);
        }
    }
    // An empty list of pieces gives an empty list of lines.
    if (!line.isEmpty()) lines << line;
    return lines;
}

// A cell's text as it is printed: its size and its lines.
struct Cell {
    double size = rowFont;
    QStringList lines;
};

// Sizes 8, 7 and 6 are tried in turn, and the first size at which the whole text fits is kept.
// Only when none fits is the text split at its spaces and broken at size 6 by linesOfWidth. An
// empty text gives no lines at the row size.
Cell fitCell(print::Printer& p, const Column& c, const QString& text)
{
    Cell cell;
    if (text.isEmpty()) return cell;
    const double room = roomOf(c);
    for (cell.size = rowFont; cell.size >= smallestFont; cell.size -= 1) {
        p.setFontSize(cell.size);
        if (p.textWidth(text) <= room) break;
    }
    // When no size fits, the loop leaves the size at 5.
    if (cell.size < smallestFont) {
        cell.size = smallestFont;
        p.setFontSize(smallestFont);
        cell.lines = linesOfWidth(p, text.split(u' ', Qt::SkipEmptyParts), QStringLiteral(" "), room);
    } else {
        cell.lines << text;
    }
    // Widths and heights are measured at the current size, so the row size is put back for the
    // measurements that follow.
    p.setFontSize(rowFont);
    return cell;
}

// The procedure list broken between its entries: `full` are the lines before the
// last, `rest` the last one.
struct Wrapped {
    QStringList full;
    QString rest;
};
// Entries are joined by two spaces. An empty list leaves both parts empty, so a row without
// procedures has an empty rest.
Wrapped wrapEntries(const print::Printer& p, const QStringList& entries)
{
    Wrapped w;
    w.full = linesOfWidth(p, entries, QStringLiteral("  "), std::min(listWidth, countColumn.left - ruleClearance - listLeft));
    if (!w.full.isEmpty()) w.rest = w.full.takeLast();
    return w;
}

// A row as it is laid out before it is drawn.
struct RowLayout {
    Wrapped list;
    std::vector<std::pair<Column, Cell>> cells;  // in the order they are printed
    // The largest number of lines of any cell, never below 1 even when every cell is empty.
    int cellLines = 1;
};

// Draws one OfficialDay on the printer it is given. It holds references to the printer, the day
// and the practice data, so all three must outlive draw. It also keeps the top of the current
// page's table and whether a row stands on the page yet.
class OfficialPage {
public:
    OfficialPage(print::Printer& p, const OfficialDay& d, const core::PracticeData& practice)
        : p_(p), d_(d), practice_(practice)
    {
    }

    void draw()
    {
        setUp();
        header();
        tableHeading(firstTableTop);
        for (size_t i = 0; i < d_.rows.size(); ++i) {
            const RowLayout layout = layOut(int(i) + 1, d_.rows[i]);
            // A page is broken only once it holds a row, so a row taller than a page is drawn
            // where it is instead of starting page after page.
            if (p_.currentY() + rowHeight(layout) > bottom() && !pageEmpty_) {
                // The column lines of the page being left are drawn before the new page, reaching
                // down to its last rule.
                closePage(p_.currentY());
                p_.newPage();
                tableHeading(laterTableTop);
            }
            row(layout);
        }
        totals();
    }

private:
    void setUp()
    {
        p_.setPaperSize(print::paperA4);
        p_.setFillStyle(print::FillStyle::Transparent);
        p_.setFontName(QStringLiteral("Arial CE"));
        p_.setFontSize(10);
        p_.setOrientation(print::landscape);
        p_.setForeColour(print::windowTextColour());
        p_.setScaleLeft(-5);
        p_.setScaleTop(-5);
        p_.setFontBold(true);
        p_.setCurrentX(0);
        p_.setCurrentY(0);
    }

    // The lowest y that a row may reach: the printable area's foot.
    double bottom() const { return p_.scaleTop() + p_.pageHeight(); }

    // The left column holds the practice and the doctor. The right column holds the activity and
    // code fields at x 205, with the codes themselves at 232. The title with the report's date
    // stands at 116.
    void header()
    {
        auto slot = [this](int i) { return practice_.text(i); };
        printAt(p_, 0, slot(core::PracticeData::PracticeName));
        p_.setFontBold(false);
        printAt(p_, 205, QStringLiteral("Šifra djelatnosti: 1050000"), true);
        p_.setFontBold(true);
        p_.print(slot(core::PracticeData::DoctorFirstName) + u' ' + slot(core::PracticeData::DoctorSurname) +
                     QStringLiteral(", dr. med. dent."),
                 false);
        printAt(p_, 116, QStringLiteral("DNEVNO IZVJEŠĆE ZA  ") + fmt::shortDate(d_.date));
        p_.setFontBold(false);
        printAt(p_, 205, QStringLiteral("Naziv djelatnosti: Stomatološka zdr. zašt."), true);
        p_.print(QStringLiteral("Adresa:  ") + slot(core::PracticeData::ActivityCode) + u' ' +
                     slot(core::PracticeData::Street) + u' ' + slot(core::PracticeData::HouseNumber),
                 false);
        printAt(p_, 205, QStringLiteral("Šifra ustanove:  "));
        printAt(p_, 232, slot(core::PracticeData::PracticeCode), true);
        p_.print(QStringLiteral("Telefon:  ") + slot(core::PracticeData::Telephone), false);
        printAt(p_, 205, QStringLiteral("Šifra doktora:  "));
        printAt(p_, 232, slot(core::PracticeData::DoctorCode), true);
    }

    // Draws the 12 mm heading at y0 and records y0 for the column lines that closePage and totals
    // draw later. It leaves the current y at the heading's foot, where the first row starts.
    void tableHeading(double y0)
    {
        y0_ = y0;
        p_.setFontSize(8);
        p_.setFontBold(true);
        p_.line(0, y0, tableRight, y0);
        for (const HeadingText& h : headingTexts) {
            p_.setCurrentY(y0 + h.dy);
            printCentred(p_, h.centre, QString::fromUtf8(h.text));
        }
        // The short rule under the co-payment group's heading; the group's inner lines start from
        // it.
        p_.line(214, y0 + 4, 254, y0 + 4);
        p_.line(0, y0 + 12, tableRight, y0 + 12);
        p_.setFontBold(false);
        p_.setCurrentY(y0 + 12);
        pageEmpty_ = true;
    }

    // number is the row's 1-based position in the day. The cells are listed in the order row
    // prints them, with the count cell last.
    RowLayout layOut(int number, const OfficialRow& r)
    {
        RowLayout l;
        l.list = wrapEntries(p_, r.procedures);
        const std::pair<Column, QString> cells[] = {
            {numberColumn, QString::number(number)}, {nameColumn, r.name},         {birthColumn, r.birth},
            {mboColumn, r.mbo},                      {diagnosisColumn, r.diagnosis}, {exemptionColumn, r.exemption},
            {chargedColumn, r.charged},              {cardColumn, r.card},           {rpColumn, r.prescriptions},
            {upColumn, r.referrals},                 {countColumn, QString::number(r.procedureCount)},
        };
        for (const auto& [column, text] : cells) {
            l.cells.push_back({column, fitCell(p_, column, text)});
            l.cellLines = std::max(l.cellLines, int(l.cells.back().second.lines.size()));
        }
        return l;
    }

    // How far below its top a row's last rule or text reaches.
    double rowHeight(const RowLayout& l) const
    {
        // The list's height is its full lines at 3.2 mm each plus one last line of at least the
        // text's height. A row without procedures reserves one text height. With two full lines, a
        // rest and a text height of 3, the list reaches 6.4 + 3.2 = 9.6.
        const double lines = double(l.list.full.size());
        const double list = l.list.rest.isEmpty() ? lines * wrappedLine + p_.textHeight()
                                                  : lines * wrappedLine + std::max(wrappedLine, p_.textHeight());
        // The row is as tall as the longer of its list and its tallest cell.
        return std::max(list, l.cellLines * wrappedLine);
    }

    void row(const RowLayout& l)
    {
        // Every cell starts at the row's top. Its lines go 3.2 mm apart, and the y goes back to
        // the top after each cell.
        const double top = p_.currentY();
        for (const auto& [column, cell] : l.cells) {
            p_.setFontSize(cell.size);
            for (int k = 0; k < int(cell.lines.size()); ++k) {
                p_.setCurrentY(top + k * wrappedLine);
                if (column.at > 0)
                    printAt(p_, column.at, cell.lines[k]);
                else
                    printCentred(p_, (column.left + column.right) / 2, cell.lines[k]);
            }
            p_.setCurrentY(top);
        }
        p_.setFontSize(rowFont);
        for (const QString& line : l.list.full) {
            printAt(p_, listLeft, line);
            p_.setCurrentY(p_.currentY() + wrappedLine);
        }
        // With no procedures, the y is taken back one wrapped line before an empty print, so the
        // rule below is placed from where that print leaves the y.
        if (l.list.rest.isEmpty()) {
            p_.setCurrentY(p_.currentY() - wrappedLine);
            p_.print(QString(), true);
        } else {
            printAt(p_, listLeft, l.list.rest);
        }
        // The rule goes one wrapped line below the list or under the tallest cell, whichever is
        // lower. A two-line cell on a row with its top at 40 reaches 40 + 2 × 3.2 = 46.4.
        const double y = std::max(p_.currentY() + wrappedLine, top + l.cellLines * wrappedLine);
        p_.line(0, y, tableRight, y);
        p_.setCurrentY(y);
        // Marks the page as holding a row, which allows the next page break.
        pageEmpty_ = false;
    }

    // The column lines of a page whose rows end at yLast, when the totals follow
    // on a page of their own.
    void closePage(double yLast)
    {
        for (double x : rowLines) p_.line(x, y0_, x, yLast);
        for (double x : totalLines) p_.line(x, y0_, x, yLast);
        for (double x : groupLines) p_.line(x, y0_ + 4, x, yLast);
    }

    void totals()
    {
        const Wrapped summary = summaryLines();
        const double textHeight = p_.textHeight();
        double yT = p_.currentY();
        const double lines = double(summary.full.size() + (summary.rest.trimmed().isEmpty() ? 0 : 1));
        const double reach =
            std::max({summaryLine, 0.2 + std::max(0.0, lines - 1) * summaryLine + textHeight, 3.9 + textHeight});
        bool ownPage = false;
        // When the totals do not fit, the current page gets its column lines down to the totals'
        // top, and the totals open the next page at its top.
        if (yT + reach > bottom()) {
            closePage(yT);
            p_.newPage();
            yT = laterTableTop;
            ownPage = true;
        }
        p_.setCurrentY(yT);
        // The four totals stand centred in the count, charged, prescription and referral columns.
        printCentred(p_, 209, QString::number(d_.procedures));
        printCentred(p_, 232, fmt::number(d_.charged, u"0"));
        printCentred(p_, 258, QString::number(d_.prescriptions));
        printCentred(p_, 266, QString::number(d_.referrals));
        // On a page of their own, only the totals' cells are framed, 3.5 mm high. Otherwise the
        // whole page's column lines run down to the totals, and the totals' cells go 3.5 mm
        // further.
        if (ownPage) {
            for (double x : totalLines) p_.line(x, yT, x, yT + 3.5);
            for (double x : groupLines) p_.line(x, yT, x, yT + 3.5);
        } else {
            for (double x : rowLines) p_.line(x, y0_, x, yT);
            for (double x : totalLines) p_.line(x, y0_, x, yT + 3.5);
            for (double x : groupLines) p_.line(x, y0_ + 4, x, yT + 3.5);
        }
        // A rectangle 0.2 mm high at the totals' top draws a heavier rule between the last row and
        // the totals.
        p_.rectangle(0, yT - 0.1, tableRight, yT + 0.1);
        p_.line(204, yT + 3.5, tableRight, yT + 3.5);

        // The summary's lines stand at x 20 beside the label, 3.5 mm apart.
        p_.setCurrentY(yT + 0.2);
        printAt(p_, 0, QStringLiteral("Ukupno: "));
        for (const QString& line : summary.full) {
            printAt(p_, 20, line);
            p_.setCurrentY(p_.currentY() + summaryLine);
        }
        printAt(p_, 20, summary.rest.trimmed());
        // The DTP amount goes 3.9 below the totals' top, starting at the totals' cells on the
        // right.
        p_.setCurrentY(yT + 3.9);
        printAt(p_, 204, QStringLiteral("Ukupno kuna (DTP):  ") + fmt::amount(d_.dtpAmount), true);
    }

    // The summary broken entry by entry where its width passes 172 mm.
    Wrapped summaryLines() const
    {
        // Each entry is added with a leading space. A line is closed after the entry that takes it
        // past 172 mm, so that entry stays on it. Whatever is left becomes the rest, which is
        // printed trimmed.
        Wrapped w;
        for (const QString& entry : d_.summary) {
            w.rest += u' ' + entry;
            if (p_.textWidth(w.rest) > summaryWidth) {
                w.full << w.rest.trimmed();
                w.rest.clear();
            }
        }
        return w;
    }

    print::Printer& p_;
    const OfficialDay& d_;
    const core::PracticeData& practice_;
    // The top of the current page's table: firstTableTop on the first page, laterTableTop after a
    // break.
    double y0_ = firstTableTop;
    // True from a heading until the first row is drawn below it.
    bool pageEmpty_ = true;
};

// ---- the informative report ----

const struct {
    // first and last are the visit columns of a group's codes, taken two apart, with each quantity
    // in the column after its code. Each label is padded to seven characters, the width of the
    // blanks that replace it on a group's later lines.
    int first, last;
    const char* label;
} procedureGroups[] = {{12, 30, "Konz.  "}, {32, 50, "Prot.  "}, {52, 70, "Prev.  "}, {73, 91, "DTP    "}};

}  // namespace

// Visits come in their Br order with private ones left out, each carrying the register's MB as its
// last column. When no such visit exists, the result is empty and no co-payments are read.
std::optional<OfficialDay> readOfficialDay(db::Database& pelko, const QString& day, const QDate& date,
                                           const core::DtpTable& dtp)
{
    // The register row of each visit's patient comes with the visit.
    const std::vector<Row> visits = pelko.rows(
        QStringLiteral("SELECT v.*, r.MB FROM Pelko v LEFT JOIN Popis r ON r.ID = CAST(v.ID AS INTEGER) "
                       "WHERE v.Datum = ? AND coalesce(v.Privatni, 0) = 0 ORDER BY v.Br"),
        {day});
    if (visits.empty()) return std::nullopt;

    // The day's co-payments by patient, in the order they were entered; each visit of
    // the patient takes the next one.
    struct CoPayment {
        db::Value card, charged, insurer;
    };
    QHash<qint64, std::vector<CoPayment>> coPayments;
    const auto rows =
        pelko.rows(QStringLiteral("SELECT IDPac, BrojIskDopOs, Iznos, DopOs FROM SudjelovanjePacijenata "
                                  "WHERE Datum >= ? AND Datum < ? ORDER BY ID"),
                   {fmt::isoDate(date), fmt::isoDate(date.addDays(1))});
    for (const Row& c : rows)
        if (!c[0].isNull()) coPayments[qint64(numberOf(c[0]))].push_back({c[1], c[2], c[3]});
    QHash<qint64, size_t> coPaymentsTaken;

    OfficialDay d;
    d.date = date;
    std::map<QString, double> summary;  // in the order of the codes
    for (const Row& v : visits) {
        OfficialRow r;
        const QString idText = textOf(v[visitPatient]);
        // A visit without a patient id takes no co-payment.
        const bool hasPatient = !idText.trimmed().isEmpty();
        const qint64 id = qint64(oldtext::val(idText));
        r.name = textOf(v[visitFirstName]) + u' ' + textOf(v[visitSurname]);
        r.birth = textOf(v[visitBirth]);
        // The last column is the register's MB, added by the join.
        r.mbo = textOf(v.back());
        r.diagnosis = textOf(v[visitDg]);
        const QString exemption = textOf(v[visitExemption]);
        // Only a two-character exemption is printed.
        if (exemption.size() == 2) r.exemption = exemption;
        if (hasPatient) {
            auto found = coPayments.constFind(id);
            // Each patient's counter starts at 0 on the first visit. With two visits and one
            // co-payment, the first visit takes the co-payment and the second gets none.
            size_t& taken = coPaymentsTaken[id];
            if (found != coPayments.constEnd() && taken < found->size()) {
                const CoPayment& c = (*found)[taken++];
                const double charged = numberOf(c.charged);
                // A charge is printed and summed only when it is positive, and the card number is
                // printed only when the insurer's part is positive.
                if (charged > 0) {
                    r.charged = fmt::number(charged, u"0");
                    d.charged += charged;
                }
                if (numberOf(c.insurer) > 0) r.card = textOf(c.card);
            }
        }
        // Both prescription columns are added and rounded; so are both referral columns.
        const qint64 rp = whole(numberOf(v[visitRp]) + numberOf(v[visitRpc]));
        d.prescriptions += rp;
        if (rp > 0) r.prescriptions = QString::number(rp);
        const qint64 up = whole(numberOf(v[visitUpSkz]) + numberOf(v[visitUpBol]));
        d.referrals += up;
        if (up > 0) r.referrals = QString::number(up);
        // Slots are read up to the first null slot or the first text that is not a DTP code. The
        // entry shows the quantity as stored, while the count adds it rounded.
        for (int k = firstSlot; k < firstSlot + visitcol::slotCount; ++k) {
            const db::Value& slot = v[size_t(k)];
            const QString code = textOf(slot);
            if (slot.isNull() || !isDtpCode(code)) break;
            const db::Value& qty = v[size_t(k + quantityOffset)];
            const double quantity = numberOf(qty);
            r.procedures << code + QStringLiteral("×") + textOf(qty).trimmed();
            r.procedureCount += whole(quantity);
            summary[code] += quantity;
            // A code the catalogue does not find still counts, but adds no amount.
            if (const int found = dtp.find(code)) d.dtpAmount += quantity * dtp(found, core::DtpTable::Amount).toDouble();
        }
        d.procedures += r.procedureCount;
        d.rows.push_back(std::move(r));
    }
    // The map keeps the codes sorted, so the summary lists them in code order.
    for (const auto& [code, quantity] : summary) d.summary << code + QStringLiteral("×") + fmt::text(quantity);
    return d;
}

void drawOfficialDailyReport(print::Printer& p, const OfficialDay& d, const core::PracticeData& practice)
{
    OfficialPage(p, d, practice).draw();
}

void dailyReport()
{
    if (!saveVisitFirst()) return;
    const QString choice = ui::inputBox(QStringLiteral("Želite li?\r\n\r\n1. Službeno dnevno izvješće za HZZO (za "
                                                       "kontrolore)\r\n2. Ogledno (informativno) dnevno izvješće"),
                                        QStringLiteral("Izbor vrste izvješća"), QStringLiteral("1"));
    // Any answer but 2 leads to the official report.
    if (choice == QLatin1String("2")) {
        printInformativeDailyReport();
        return;
    }
    const std::optional<QString> day = askReportDay();
    if (!day) return;
    // The day must be a day of the calendar: "32.13.17" is refused like a mistyped one.
    const QDate date = fmt::readDate(*day, u"dd.MM.yy");
    if (!date.isValid()) {
        ui::msg(QStringLiteral("Neispravno upisan datum!"));
        return;
    }
    std::optional<OfficialDay> data;
    {
        // The database is open only while the day is read.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        data = readOfficialDay(pelko, *day, date, core::state().dtpTable);
    }
    if (!data) {
        ui::msg(QStringLiteral("Za traženi datum nema evidentiranih posjeta!"));
        return;
    }
    // Everything is read before the first line is drawn: a failure of the database
    // leaves no document begun.
    drawOfficialDailyReport(print::currentPrinter(), *data, core::state().practiceData);
    // A failing status from ending the document is shown to the user.
    const print::PrintStatus status = print::endDocumentAndReturn();
    if (!status) print::showFailure(status);
}

// Visits come in their Br order. Each gets a numbered line with the time, a name line, a line of
// diagnosis, prescriptions and referrals, then one line per code.
QStringList informativeDailyReportLines(db::Database& pelko, const QString& day)
{
    const std::vector<Row> visits =
        pelko.rows(QStringLiteral("SELECT * FROM Pelko WHERE Datum = ? ORDER BY Br"), {day});
    textfile::TabbedText t;
    t.add(QStringLiteral("Dnevno izvješće za ") + day).endLine().endLine();
    int number = 0;
    for (const Row& v : visits) {
        auto field = [&v](int i) { return textOf(v[size_t(i)]); };
        t.endLine();
        t.add(QString::number(++number) + QStringLiteral(". ") + field(visitTime)).zone();
        t.add(field(visitSurname) + u' ' + field(visitFirstName) + u' ' + field(visitBirth)).endLine();
        t.add(QStringLiteral("Dg.: ") + field(visitDg)).zone();
        t.add(QStringLiteral("Rp. plavi: ") + field(visitRp)).zone();
        t.add(QStringLiteral("Rp. crveni: ") + field(visitRpc)).zone();
        t.add(QStringLiteral("Up. SKZ: ") + field(visitUpSkz)).zone();
        t.add(QStringLiteral("Up. Boln.: ") + field(visitUpBol)).endLine();
        // The group label is printed on a group's first code only, and later codes of the group
        // get seven blanks. lastLabel starts empty for each visit.
        QString lastLabel;
        for (const auto& g : procedureGroups)
            for (int k = g.first; k <= g.last; k += 2) {
                const QString code = field(k);
                // Empty slots are skipped rather than ended at, so codes after a gap still show.
                if (code.isEmpty()) continue;
                const QString label = QString::fromLatin1(g.label);
                t.zone().add(label == lastLabel ? QString(7, u' ') : label);
                t.add(QStringLiteral("  ") + code + QStringLiteral(" × ") + field(k + 1)).endLine();
                lastLabel = label;
            }
    }
    // The title and its empty line stay when the day has no visit.
    QStringList lines = t.lines();
    return lines;
}

void printInformativeDailyReport()
{
    const std::optional<QString> day = askReportDay();
    if (!day) return;
    QStringList lines;
    {
        // The database is closed before the report is shown.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        lines = informativeDailyReportLines(pelko, *day);
    }
    core::showTempReport(lines);
}

}  // namespace reports
