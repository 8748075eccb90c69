#include "injuryinvoices/workinjuryprint.h"

#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "injuryinvoices/invoiceregister.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"

namespace injuryinvoices {

namespace {

constexpr double tableTop = 122;
constexpr double firstRow = 133.5;
constexpr double pageBottom = 265;
constexpr double newPageTop = 20;
constexpr double columnRules[] = {6, 23, 120, 146, 159, 175, 197};

QString paperNumber(const db::Value& v, QStringView pattern) { return fmt::number(v.toDouble(), pattern); }

// The name printed after an item's code, from the catalogue of its kind. The find
// moves the catalogue's grid to the row, as a look-up by the user would.
QString itemName(InvoiceRegister& w, const QString& kind, const QString& code)
{
    auto found = [&code](ui::DataControl* d) {
        return d->isOpen() && d->findFirst(QStringLiteral("Sifra = ?"), {code});
    };
    auto field = [](ui::DataControl* d, int i) { return i < d->fieldCount() ? d->value(i) : db::Value(); };
    ui::DataControl* catalogue = nullptr;
    if (kind == QLatin1String("P")) {
        if (code == QLatin1String("99984") || code == QLatin1String("99985"))
            return QStringLiteral("Obavijest i obrada računa za OR/PB");
        catalogue = w.Data3();
    } else if (kind == QLatin1String("T") || kind == QLatin1String("R")) {
        catalogue = w.Data6();
    } else if (kind == QLatin1String("S")) {
        catalogue = w.Data8();
    }
    if (catalogue) return found(catalogue) ? field(catalogue, 4).toString() : QString();
    ui::DataControl* drugs = w.Data4();
    if (!found(drugs)) return {};
    return field(drugs, 1).toString() + QLatin1Char(' ') + field(drugs, 4).toString();
}

class Page {
public:
    explicit Page(print::Printer& p) : p_(p) {}
    void at(double x, double y, const QString& text, bool lineEnd = false)
    {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.print(text, lineEnd);
    }
    void right(double edge, const QString& text, bool lineEnd = false)
    {
        p_.setCurrentX(edge - p_.textWidth(text));
        p_.print(text, lineEnd);
    }
    void centred(double centre, double y, const QString& text)
    {
        at(centre - p_.textWidth(text) / 2, y, text);
    }
    // A line of the footer: on a new page at 20 when it would fall past the bottom.
    double fits(double y)
    {
        if (y <= pageBottom) return y;
        p_.newPage();
        return newPageTop;
    }
    print::Printer& p_;
};

}  // namespace

print::PrintStatus printWorkInjuryCopy(InvoiceRegister& w, const WorkInjuryCopy& copy, const QString& article)
{
    print::HandOver& h = print::handOver();
    for (int i = 0; i < int(copy.printValues.size()); ++i) h.printValues[size_t(i)] = copy.printValues[size_t(i)];
    h.printDocumentName = QStringLiteral("OZZRacun");
    h.printOrientation = 1;
    const print::PrintStatus layout = print::printLayoutDocument();
    if (!layout) {
        print::endDocumentAndReturn();
        return layout;
    }
    print::Printer& p = print::currentPrinter();
    Page page(p);

    // The article of the law is marked in its box of the form, on the first page.
    p.setFontSize(10);
    p.setFontBold(false);
    p.setFontItalic(false);
    if (!article.isEmpty()) page.at(89.2 + 4 * oldtext::val(article), 103.5, QStringLiteral("X"), true);

    // The item rows.
    ui::DataControl* items = w.Data5();
    ui::DataControl* header = w.Data2();
    p.setCurrentY(firstRow);
    if (items->moveFirst()) {
        for (bool more = items->hasRow(); more; more = items->hasNext() && items->moveNext()) {
            if (p.currentY() > pageBottom) {
                p.newPage();
                p.setCurrentY(newPageTop);
            }
            const double y = p.currentY();
            const QString kind = items->value(item::Kind).toString();
            const QString code = items->value(item::Code).toString();
            page.at(7, y, fmt::shortDate(items->value(item::Date).toDate()));
            const QString name = itemName(w, kind, code);
            page.at(25, y, code + QStringLiteral("  ") + name);
            page.at(132, y, fmt::text(items->value(item::Quantity).toDouble()));
            if (items->value(item::RecordFirst).toString() == QLatin1String("11")) {
                page.right(156, paperNumber(items->value(item::Points), u"0.00"));
                page.right(171, items->value(item::RecordFirst + 9).toString());
            } else {
                page.right(171, paperNumber(items->value(item::Price), u"0.00"));
            }
            page.right(192,
                       fmt::number(items->value(item::Price).toDouble() * items->value(item::Quantity).toDouble(),
                                   u"#,##0.00"),
                       true);
        }
    }

    // The close of the table.
    double y = p.currentY() + 0.5;
    p.line(6, y, 197, y);
    if (copy.itemCount < 22) {
        for (double x : columnRules) p.line(x, tableTop, x, y);
        if (y < 200) y = 205;
    }

    // The issue date and the empty due date.
    const double b = y + 5;
    p.setFontSize(10);
    page.at(10, b, QStringLiteral("Datum izdavanja računa:"));
    p.setFontItalic(true);
    for (int k = 1; k <= 8; ++k) page.at(50 + 4 * k, b, copy.compactEndDate.mid(k - 1, 1));
    page.at(95, b, QStringLiteral("Datum dospjeća:"));
    p.line(53, b + 4, 85, b + 4);
    p.line(125, b + 4, 157, b + 4);
    for (double x = 53; x <= 85; x += 4) {
        p.line(x, b + 1, x, b + 4);
        p.line(x + 72, b + 1, x + 72, b + 4);
    }

    // The signatures and the amount.
    const core::PracticeData& practice = core::state().practiceData;
    auto caption = [&](double y1, const char* text) {
        p.setFontSize(7);
        page.centred(45, y1, QString::fromUtf8(text));
        p.setFontSize(10);
    };
    double n1 = page.fits(b + 12);
    page.centred(45, n1, header->value(37).toString() + QLatin1Char(' ') + header->value(38).toString());
    p.line(10, n1 + 4.5, 80, n1 + 4.5);
    caption(n1 + 4.5, "Ime, prezime i potpis osigurane osobe, staratelja, skrbnika");
    double n2 = page.fits(n1 + 10.5);
    page.centred(45, n2,
                 practice[core::PracticeData::NurseFirstName].toString() + QLatin1Char(' ') +
                     practice[core::PracticeData::NurseSurname].toString());
    p.line(10, n2 + 4.5, 80, n2 + 4.5);
    caption(n2 + 4.5, "Ime, prezime i potpis osobe koja je izvršila obračun");
    double n3 = page.fits(n2 + 13.5);
    page.centred(45, n3,
                 practice[core::PracticeData::DoctorFirstName].toString() + QLatin1Char(' ') +
                     practice[core::PracticeData::DoctorSurname].toString());
    p.setFontBold(true);
    page.at(95, n3, QStringLiteral("IZNOS ZA NAPLATU OD HZZOZZR-a:"));
    page.right(191, fmt::number(header->value(header::Total).toDouble(), u"#,##0.00") + QStringLiteral(" kn"));
    p.line(10, n3 + 4.5, 80, n3 + 4.5);
    p.line(160, n3 + 4.5, 195, n3 + 4.5);
    p.line(160, n3 + 4.8, 195, n3 + 4.8);
    p.setFontBold(false);
    caption(n3 + 4.5, "Ime, prezime i potpis odgovorne osobe");
    p.setFontItalic(false);
    page.at(42, n3 + 10, QStringLiteral("M.P."), true);

    return print::endDocumentAndReturn();
}

}  // namespace injuryinvoices
