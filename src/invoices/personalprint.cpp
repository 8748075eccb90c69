/*
 * Prepares and draws the printed personal invoice. itemDateRange and registerRefresh reduce the
 * items' dates and the patient's register row to what printing needs. personalPrintValues fills
 * the form's numbered slots from the refreshed invoice row, the practice data and that range.
 * drawPersonalInvoiceBody then draws the item table, the date boxes, the totals and the signature
 * block onto the printer's current page. A small Page helper wraps cursor placement, right
 * alignment, centring, page breaks and the closing of each page's table.
 */
#include "invoices/personalprint.h"

#include "core/state/practicedata.h"
#include "invoices/invoicecolumns.h"
#include "platform/format.h"
#include "platform/print/printer.h"
#include "platform/text/oldtext.h"

namespace invoices {

namespace {

constexpr double formTableTop = 122;  // the form's rule above the heading
constexpr double firstRow = 133.5;
constexpr double pageBottom = 265;
constexpr double newPageTop = 20;
// The x positions of the table's vertical lines, both outer edges included; closeTable draws each
// one from the section's top down to its bottom rule.
constexpr double columnLines[] = {6, 23, 103, 129, 146, 159, 175, 197};

// A Null value reads as empty text.
QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }
// An invalid date gives empty text, which leaves its date boxes blank.
QString compact(const QDate& d) { return d.isValid() ? fmt::formatDate(d, u"ddMMyyyy") : QString(); }

class Page {
public:
    explicit Page(print::Printer& p) : p_(p) {}
    void at(double x, double y, const QString& text, bool lineEnd = false)
    {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.print(text, lineEnd);
    }
    void rightAt(double edge, const QString& text, bool lineEnd = false)
    {
        // Only x is set, so the text ends at the edge on the cursor's current line.
        p_.setCurrentX(edge - p_.textWidth(text));
        p_.print(text, lineEnd);
    }
    void centredOn(double centre, const QString& text)
    {
        p_.setCurrentX(centre - p_.textWidth(text) / 2);
        p_.print(text, false);
    }
    void centredOn(double centre, double y, const QString& text)
    {
        p_.setCurrentY(y);
        centredOn(centre, text);
    }
    // A footer line that would fall past the bottom starts a new page at 20.
    double fits(double y)
    {
        if (y <= pageBottom)
            return y;
        p_.newPage();
        return newPageTop;
    }
    // Closes the table's part on this page: the rule under its last row and the
    // column lines from its top down to it.
    double closeTable(double top)
    {
        // The bottom rule lies 0.5 below where the cursor stands after the last row, and its y is
        // returned as the point the footer is measured from.
        const double y = p_.currentY() + 0.5;
        p_.line(6, y, 197, y);
        for (double x : columnLines)
            p_.line(x, top, x, y);
        return y;
    }

private:
    print::Printer& p_;
};

// Two decimals with digit grouping and the suffix " kn".
QString money(double v) { return fmt::number(v, u"#,##0.00") + QStringLiteral(" kn"); }

}  // namespace

ItemDateRange itemDateRange(const std::vector<QDate>& dates)
{
    ItemDateRange r;
    // Invalid dates are skipped, so an empty list, or one with only invalid dates, leaves both
    // ends invalid and compact prints them as empty.
    for (const QDate& d : dates) {
        if (!d.isValid())
            continue;
        if (!r.earliest.isValid() || d < r.earliest)
            r.earliest = d;
        if (!r.latest.isValid() || d > r.latest)
            r.latest = d;
    }
    return r;
}

ColumnValues registerRefresh(const RegisterIdentifiers& r)
{
    ColumnValues c;
    const QString mbo = textOf(r.mbo);
    const QString insured = textOf(r.insuredNumber);
    // Same order as a new invoice: MBO first, then the split insured number; convention fields are
    // added whenever they are not Null, even if empty.
    if (!r.mbo.isNull() && oldtext::like(mbo, u"#########")) {
        c.push_back({inv::MBO, mbo});
    } else if (!r.insuredNumber.isNull() && oldtext::like(insured, u"###########")) {
        c.push_back({inv::BrOsigDio1, insured.left(3)});
        c.push_back({inv::BrOsigDio2, insured.right(8)});
    }
    if (!r.conventionIndicator.isNull())
        c.push_back({inv::IndikatorKonvencije, r.conventionIndicator});
    if (!r.conventionNumber.isNull())
        c.push_back({inv::BrojKonvencije, r.conventionNumber});
    if (!r.conventionCountry.isNull())
        c.push_back({inv::DrzavaKonvencije, r.conventionCountry});
    return c;
}

std::array<db::Value, personalPrintSlots> personalPrintValues(const std::vector<db::Value>& row,
                                                               const core::PracticeData& practice,
                                                               const ItemDateRange& dates)
{
    // An index past the end of the row gives empty text instead of a read beyond it.
    auto field = [&row](int i) { return i < int(row.size()) ? textOf(row[size_t(i)]) : QString(); };
    using P = core::PracticeData;
    std::array<db::Value, personalPrintSlots> v;
    // Slots 15, 17 and 24 are not set below, so they print as empty strings.
    v.fill(db::Value(QString()));
    v[0] = field(inv::BrojOsobnogR);
    v[1] = practice.text(P::PracticeName);
    v[2] = practice.text(P::PracticeCode);
    v[3] = practice.text(P::OfficeName);
    v[4] = practice.text(P::PracticeAddress);
    v[5] = practice.text(P::Giro);
    v[6] = practice.text(P::RegistrationNumber);
    v[7] = QStringLiteral("00 ") + field(inv::BrojOsobnogR);
    v[8] = field(inv::ImePac) + QLatin1Char(' ') + field(inv::PrezimePac);
    v[9] = field(inv::AdresaPac);
    v[10] = practice.text(P::OfficeAddress);
    // Slots 11 and 14 both carry the latest item date, and slot 13 carries the earliest.
    v[11] = compact(dates.latest);
    v[12] = practice.text(P::ActivityName);
    v[13] = compact(dates.earliest);
    v[14] = compact(dates.latest);
    v[16] = QStringLiteral("H");
    v[18] = practice.text(P::DoctorCode);
    v[19] = field(inv::BrOsigDio1);
    v[20] = field(inv::BrOsigDio2);
    v[21] = field(inv::MBO);
    v[22] = field(inv::BrojKonvencije);
    v[23] = field(inv::DrzavaKonvencije);
    v[25] = field(inv::Dg);
    v[26] = practice.text(P::Oib);
    return v;
}

void drawPersonalInvoiceBody(print::Printer& p, const std::vector<PersonalPrintItem>& items,
                             const PersonalPrintFooter& footer)
{
    Page page(p);
    p.setFontSize(10);
    p.setFontBold(false);
    p.setFontItalic(false);

    // The item table. Every page of it gets its own rule and column lines: from the
    // form's heading on the first page, from the first row on the next ones.
    double top = formTableTop;
    p.setCurrentY(firstRow);
    for (const PersonalPrintItem& item : items) {
        // The break is tested before each row, so a row is drawn whenever the cursor has not yet
        // passed pageBottom; the old page's table is closed from its own top before the new page
        // starts.
        if (p.currentY() > pageBottom) {
            page.closeTable(top);
            p.newPage();
            p.setCurrentY(newPageTop);
            top = newPageTop;
        }
        const double y = p.currentY();
        page.at(7, y, fmt::shortDate(item.date));
        page.at(24, y, item.code + QLatin1Char(' ') + item.name.left(46));
        page.at(115, y, fmt::text(item.quantity));
        // A drug (kind 2) prints "G001" in this column and every other kind prints "P024".
        page.centredOn(137.5, item.kind == 2 ? QStringLiteral("G001") : QStringLiteral("P024"));
        page.rightAt(172, fmt::number(item.price, u"0.00"));
        // The line ends with the amount, which moves the cursor down for the next row and for the
        // break test.
        page.rightAt(192, fmt::number(item.quantity * item.price, u"#,##0.00"), true);
    }
    double y = page.closeTable(top);
    // A short table still puts the footer at a fixed place: a table closing at 160 moves y to 205,
    // while one closing at 230 keeps 230.
    if (y < 200)
        y = 205;

    // The issue date and the due date, 60 days on, one digit per box.
    double Y = y + 5;
    page.at(10, Y, QStringLiteral("Datum izdavanja računa:"));
    p.setFontItalic(true);
    const QString issued = compact(footer.latest);
    // An invalid issue date leaves both strings empty, so all sixteen date boxes stay blank.
    const QString due = compact(footer.latest.isValid() ? footer.latest.addDays(60) : QDate());
    // The eight characters of ddMMyyyy go one per box, 4 apart: the issue date from x 54, the due
    // date from x 126.
    for (int k = 1; k <= 8; ++k)
        page.at(50 + 4 * k, Y, issued.mid(k - 1, 1));
    page.at(95, Y, QStringLiteral("Datum dospjeća:"));
    for (int k = 1; k <= 8; ++k)
        page.at(122 + 4 * k, Y, due.mid(k - 1, 1));
    p.line(53, Y + 4, 85, Y + 4);
    p.line(125, Y + 4, 157, Y + 4);
    // x runs 53, 57 … 85, giving nine separators for eight boxes; the +72 copy frames the due-date
    // boxes from 125 to 157.
    for (int x = 53; x <= 85; x += 4) {
        p.line(x, Y + 1, x, Y + 4);
        p.line(x + 72, Y + 1, x + 72, Y + 4);
    }

    auto signatureLines = [&p](double at, double rightY) {
        p.line(10, at + 4.5, 80, at + 4.5);
        p.line(160, rightY, 195, rightY);
    };
    auto caption = [&](double at, const char* text) {
        p.setFontSize(7);
        page.centredOn(45, at, QString::fromUtf8(text));
        p.setFontSize(10);
    };

    // The total.
    Y = page.fits(Y + 12);
    page.centredOn(45, Y, footer.patientName);
    page.rightAt(155, QStringLiteral("UKUPNI IZNOS:"));
    // The total is procedures plus drugs, capitation shows the drugs and the insurance amount
    // shows the procedures: 300 and 50 print 350, 50 and 300.
    page.rightAt(191, money(footer.procedures + footer.drugs));
    signatureLines(Y, Y + 4.5);
    Y += 4.5;
    caption(Y, "Ime, prezime i potpis osigurane osobe, staratelja, skrbnika");

    // What capitation paid.
    Y = page.fits(Y + 6);
    page.centredOn(45, Y, footer.nurseName);
    page.rightAt(155, QStringLiteral("PLAĆENO U GLAVARINI:"));
    page.rightAt(191, money(footer.drugs));
    signatureLines(Y, Y + 4.5);
    Y += 4.5;
    caption(Y, "Ime, prezime i potpis osobe koja je izvršila obračun");

    // The amount due from the basic insurance.
    Y = page.fits(Y + 9);
    page.centredOn(45, Y, footer.doctorName);
    p.setFontBold(true);
    // The heading takes two lines: the first ends its line, so the second is printed at the
    // cursor's new y.
    page.at(105, Y, QStringLiteral("IZNOS ZA NAPLATU"), true);
    page.at(105, p.currentY(), QStringLiteral("OD OSNOVNOG OSIG. HZZO-a:"));
    page.rightAt(191, money(footer.procedures));
    p.line(10, Y + 4.5, 80, Y + 4.5);
    p.line(160, Y + 8.5, 195, Y + 8.5);
    // The second rule, 0.3 below the first, doubles the line under the amount due.
    p.line(160, Y + 8.8, 195, Y + 8.8);
    p.setFontSize(7);
    p.setFontBold(false);
    page.centredOn(45, Y + 4.5, QStringLiteral("Ime, prezime i potpis odgovorne osobe"));
    p.setFontSize(10);
    p.setFontItalic(false);
    page.at(42, Y + 10, QStringLiteral("M.P."), true);
}

}  // namespace invoices
