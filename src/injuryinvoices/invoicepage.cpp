/*
 * Draws the body of the printed invoice. InvoicePage places text at given coordinates,
 * right-aligned or centred. drawItemTable walks the item rows and prints one line each, naming the
 * item through itemName from the catalogue matching its kind. drawDateBoxes prints the issue date
 * one character per box and leaves empty boxes for the due date.
 */
#include "injuryinvoices/invoicepage.h"

#include "injuryinvoices/invoiceregister.h"
#include "platform/format.h"
#include "platform/print/printer.h"
#include "platform/ui/datacontrol.h"

namespace injuryinvoices {

namespace {

// tableTop is where the vertical column lines start. Rows start at firstRow. Below pageBottom a
// new page begins at newPageTop.
constexpr double tableTop = 122;
constexpr double firstRow = 133.5;
constexpr double pageBottom = 265;
constexpr double newPageTop = 20;

// A number on paper; a Null prints as nothing.
QString paperNumber(const db::Value& v, QStringView pattern)
{
    return v.isNull() ? QString() : fmt::number(v.toDouble(), pattern);
}

}  // namespace

void InvoicePage::at(double x, double y, const QString& text, bool lineEnd)
{
    p_.setCurrentX(x);
    p_.setCurrentY(y);
    p_.print(text, lineEnd);
}

// Right-aligns at the edge on the current line without changing the y position.
void InvoicePage::right(double edge, const QString& text, bool lineEnd)
{
    p_.setCurrentX(edge - p_.textWidth(text));
    p_.print(text, lineEnd);
}

void InvoicePage::rightAt(double edge, double y, const QString& text) { at(edge - p_.textWidth(text), y, text); }

// Text 10 units wide centred at 137.5 starts at 132.5.
void InvoicePage::centred(double centre, double y, const QString& text) { at(centre - p_.textWidth(text) / 2, y, text); }

void InvoicePage::caption(double centre, double y, const QString& text)
{
    // The font is set back to 10 afterwards, whatever size was in use before.
    p_.setFontSize(7);
    centred(centre, y, text);
    p_.setFontSize(10);
}

// This returns y unchanged while it fits. Otherwise it starts a new page and returns newPageTop.
double InvoicePage::fits(double y)
{
    if (y <= pageBottom) return y;
    p_.newPage();
    return newPageTop;
}

QString itemName(InvoiceRegister& w, const QString& kind, const QString& code)
{
    auto found = [&code](ui::DataControl* d) {
        return d->isOpen() && d->findFirst(QStringLiteral("Sifra = ?"), {code});
    };
    // An index past the catalogue's field count gives Null, which prints as empty text.
    auto field = [](ui::DataControl* d, int i) { return i < d->fieldCount() ? d->value(i) : db::Value(); };
    const bool workInjury = w.kind().automaticItem;
    ui::DataControl* catalogue = nullptr;
    if (kind == QLatin1String("P")) {
        // On a work-injury invoice, these two codes get a fixed name without a catalogue lookup.
        if (workInjury && (code == QLatin1String("99984") || code == QLatin1String("99985")))
            return QStringLiteral("Obavijest i obrada računa za OR/PB");
        catalogue = w.Data3();
    } else if (kind == QLatin1String("R") || (workInjury && kind == QLatin1String("T"))) {
        catalogue = w.Data6();
    } else if (kind == QLatin1String("S")) {
        catalogue = w.Data8();
    }
    // A closed catalogue or an unknown code gives an empty name.
    if (catalogue) return found(catalogue) ? field(catalogue, 4).toString() : QString();
    ui::DataControl* drugs = w.Data4();
    if (!found(drugs)) return {};
    // Items matched by no catalogue kind are looked up in the drug list, and its fields 1 and 4
    // are joined with a space.
    return field(drugs, 1).toString() + QLatin1Char(' ') + field(drugs, 4).toString();
}

double drawItemTable(InvoiceRegister& w, InvoicePage& page, const ItemTable& table, int itemCount)
{
    print::Printer& p = page.printer();
    p.setFontSize(10);
    p.setFontBold(false);
    p.setFontItalic(false);
    ui::DataControl* items = w.Data5();
    p.setCurrentY(firstRow);
    if (items->moveFirst()) {
        for (bool more = items->hasRow(); more; more = items->hasNext() && items->moveNext()) {
            // The page break is tested before each row, using the y position left by the previous
            // row's line end.
            if (p.currentY() > pageBottom) {
                p.newPage();
                p.setCurrentY(newPageTop);
            }
            const double y = p.currentY();
            const QString kind = items->value(item::Kind).toString();
            const QString code = items->value(item::Code).toString();
            const QDate date = items->value(item::Date).toDate();
            page.at(7, y, date.isValid() ? fmt::shortDate(date) : QString());
            const QString name = itemName(w, kind, code);
            page.at(25, y, code + QStringLiteral("  ") + name);
            const db::Value quantity = items->value(item::Quantity);
            page.at(table.quantityX, y, quantity.isNull() ? QString() : fmt::text(quantity.toDouble()));
            if (table.kindColumn) {
                const QString kindField = items->value(item::RecordFirst + 5).toString();
                page.centred(137.5, y, kindField);
            }
            const db::Value price = items->value(item::Price);
            // Only items whose stored record type is "11" print their points together with a
            // further stored position. All other items print the price.
            if (items->value(item::RecordFirst).toString() == QLatin1String("11")) {
                page.right(156, paperNumber(items->value(item::Points), u"0.00"));
                page.right(171, items->value(item::RecordFirst + 9).toString());
            } else {
                page.right(171, paperNumber(price, u"0.00"));
            }
            // The amount is printed only when both values are present. A quantity of 2 at 15.50
            // prints 31.00.
            const bool amountKnown = !price.isNull() && !quantity.isNull();
            page.right(192, amountKnown ? fmt::number(price.toDouble() * quantity.toDouble(), u"#,##0.00") : QString(),
                       true);
        }
    }

    double y = p.currentY() + 0.5;
    p.line(6, y, 197, y);
    // For fewer than 22 items, the column lines are drawn down to the closing line. A short
    // table's end is then lowered to 205, so that what follows starts at a fixed height.
    if (itemCount < 22) {
        for (double x : table.bounds) p.line(x, tableTop, x, y);
        if (y < 200) y = 205;
    }
    return y;
}

void drawDateBoxes(InvoicePage& page, double d, const QString& compactIssueDate)
{
    print::Printer& p = page.printer();
    p.setFontSize(10);
    page.at(10, d, QStringLiteral("Datum izdavanja računa:"));
    p.setFontItalic(true);
    // Character k of the date is drawn at x = 50 + 4k, so the first lands at 54, just inside the
    // box starting at 53.
    for (int k = 1; k <= 8; ++k) page.at(50 + 4 * k, d, compactIssueDate.mid(k - 1, 1));
    page.at(95, d, QStringLiteral("Datum dospjeća:"));
    p.line(53, d + 4, 85, d + 4);
    p.line(125, d + 4, 157, d + 4);
    // Ticks at x = 53, 57, …, 85 divide each date into eight boxes. The same ticks shifted by 72
    // mark the due date's boxes.
    for (double x = 53; x <= 85; x += 4) {
        p.line(x, d + 1, x, d + 4);
        p.line(x + 72, d + 1, x + 72, d + 4);
    }
}

}  // namespace injuryinvoices
