/*
 * Prints one copy of a work-injury invoice. It copies the form values into the print hand-over and
 * lays out the "OZZRacun" form. Then it draws the article mark, the item table, the date boxes,
 * the signature blocks and the amount through an InvoicePage on the current printer. The document
 * is ended on both return paths, after a failed layout as well as at the end.
 */
#include "injuryinvoices/workinjuryprint.h"

#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "injuryinvoices/invoicepage.h"
#include "injuryinvoices/invoiceregister.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"

namespace injuryinvoices {

print::PrintStatus printWorkInjuryCopy(InvoiceRegister& w, const WorkInjuryCopy& copy, const QString& article)
{
    print::HandOver& h = print::handOver();
    // Only the copy's 29 slots are written; this function leaves any other hand-over slot
    // untouched.
    for (int i = 0; i < int(copy.printValues.size()); ++i) h.printValues[size_t(i)] = copy.printValues[size_t(i)];
    h.printDocumentName = QStringLiteral("OZZRacun");
    h.printOrientation = 1;
    const print::PrintStatus layout = print::printLayoutDocument();
    // A failed layout still ends the document before its status is returned.
    if (!layout) {
        print::endDocumentAndReturn();
        return layout;
    }
    print::Printer& p = print::currentPrinter();
    InvoicePage page(p);

    // The article of the law is marked in its box of the form, on the first page.
    p.setFontSize(10);
    p.setFontBold(false);
    p.setFontItalic(false);
    // Each article number moves the mark 4 mm to the right of 89.2: article "3" lands at 101.2.
    if (!article.isEmpty()) page.at(89.2 + 4 * oldtext::val(article), 103.5, QStringLiteral("X"), true);

    static const ItemTable table{132, false, {6, 23, 120, 146, 159, 175, 197}};
    // b sits 5 below where the item table ends, and the date boxes are drawn from there.
    const double b = drawItemTable(w, page, table, copy.itemCount) + 5;
    drawDateBoxes(page, b, copy.compactEndDate);

    // The signatures and the amount.
    ui::DataControl* header = w.Data2();
    const core::PracticeData& practice = core::state().practiceData;
    // Each signature row goes through page.fits, placed 12, 10.5 and 13.5 below the previous one.
    double n1 = page.fits(b + 12);
    // Header fields 37 and 38 are joined by a space, the same pair the record puts into form slot
    // 8.
    page.centred(45, n1, header->value(37).toString() + QLatin1Char(' ') + header->value(38).toString());
    p.line(10, n1 + 4.5, 80, n1 + 4.5);
    page.caption(45, n1 + 4.5, QStringLiteral("Ime, prezime i potpis osigurane osobe, staratelja, skrbnika"));
    double n2 = page.fits(n1 + 10.5);
    page.centred(45, n2,
                 practice[core::PracticeData::NurseFirstName].toString() + QLatin1Char(' ') +
                     practice[core::PracticeData::NurseSurname].toString());
    p.line(10, n2 + 4.5, 80, n2 + 4.5);
    page.caption(45, n2 + 4.5, QStringLiteral("Ime, prezime i potpis osobe koja je izvršila obračun"));
    double n3 = page.fits(n2 + 13.5);
    page.centred(45, n3,
                 practice[core::PracticeData::DoctorFirstName].toString() + QLatin1Char(' ') +
                     practice[core::PracticeData::DoctorSurname].toString());
    p.setFontBold(true);
    page.at(95, n3, QStringLiteral("IZNOS ZA NAPLATU OD HZZOZZR-a:"));
    // The total is right-aligned at 191, with grouping, two decimals and " kn".
    page.right(191, fmt::number(header->value(header::Total).toDouble(), u"#,##0.00") + QStringLiteral(" kn"));
    p.line(10, n3 + 4.5, 80, n3 + 4.5);
    // This line and the next, 0.3 apart, make a double underline under the amount.
    p.line(160, n3 + 4.5, 195, n3 + 4.5);
    p.line(160, n3 + 4.8, 195, n3 + 4.8);
    p.setFontBold(false);
    page.caption(45, n3 + 4.5, QStringLiteral("Ime, prezime i potpis odgovorne osobe"));
    p.setFontItalic(false);
    page.at(42, n3 + 10, QStringLiteral("M.P."), true);

    // The status from ending the document is the copy's status.
    return print::endDocumentAndReturn();
}

}  // namespace injuryinvoices
