/*
 * Prints one copy of a personal invoice. The record's print values go to the layout engine, which
 * prints the form. The current printer then draws the article mark, the item table, the date boxes
 * and three signature rows carrying the total, the capitation and the amount to collect. A failed
 * layout ends the document and returns the layout's own status; otherwise the status of ending the
 * document is returned.
 */
#include "injuryinvoices/personalprint.h"

#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "injuryinvoices/invoicepage.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"

namespace injuryinvoices {

print::PrintStatus printPersonalCopy(InvoiceRegister& w, const PersonalCopy& copy, const QString& article)
{
    print::HandOver& h = print::handOver();
    for (size_t i = 0; i < copy.printValues.size(); ++i) h.printValues[i] = copy.printValues[i];
    h.printDocumentName = QStringLiteral("OsobniRacun");
    h.printOrientation = 1;
    const print::PrintStatus layout = print::printLayoutDocument();
    // The document is ended even when the layout fails, and the caller gets the layout's status
    // rather than the status of ending it.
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
    // The mark moves 4 units per article number, so article "3" puts it at 18.2 and "4" at 22.2.
    // An empty article box draws no mark.
    if (!article.isEmpty()) page.at(6.2 + 4 * oldtext::val(article), 103.5, QStringLiteral("X"), true);

    static const ItemTable table{115, true, {6, 23, 103, 129, 146, 159, 175, 197}};
    // Everything below starts 5 units under the point that drawItemTable returns, so a long item
    // list pushes the date boxes and signatures down.
    const double d = drawItemTable(w, page, table, copy.itemCount) + 5;
    drawDateBoxes(page, d, copy.compactEndDate);

    // The signatures and the three amounts.
    const core::PracticeData& practice = core::state().practiceData;
    // Every amount on the copy uses the same two-decimal pattern with the kn suffix.
    auto kn = [](double v) { return fmt::number(v, u"#,##0.00 kn"); };
    // Each row's position goes through page.fits. The next row is placed from what it returns, so
    // when a row moves, the rows after it move with it.
    const double r1 = page.fits(d + 12);
    page.centred(45, r1, copy.insuredPerson);
    page.rightAt(155, r1, QStringLiteral("UKUPNI IZNOS:"));
    page.rightAt(191, r1, kn(copy.total));
    p.line(10, r1 + 4.5, 80, r1 + 4.5);
    p.line(160, r1 + 4.5, 195, r1 + 4.5);
    page.caption(45, r1 + 4.5, QStringLiteral("Ime, prezime i potpis osigurane osobe, staratelja, skrbnika"));

    const double r2 = page.fits(r1 + 10.5);
    page.centred(45, r2,
                 practice[core::PracticeData::NurseFirstName].toString() + QLatin1Char(' ') +
                     practice[core::PracticeData::NurseSurname].toString());
    page.rightAt(155, r2, QStringLiteral("PLAĆENO U GLAVARINI:"));
    // The capitation as the record holds it, with its decimal point.
    page.rightAt(191, r2, copy.capitation + QStringLiteral(" kn"));
    p.line(10, r2 + 4.5, 80, r2 + 4.5);
    p.line(160, r2 + 4.5, 195, r2 + 4.5);
    page.caption(45, r2 + 4.5, QStringLiteral("Ime, prezime i potpis osobe koja je izvršila obračun"));

    const double r3 = page.fits(r2 + 13.5);
    page.centred(45, r3,
                 practice[core::PracticeData::DoctorFirstName].toString() + QLatin1Char(' ') +
                     practice[core::PracticeData::DoctorSurname].toString());
    // Only the caption and the amount to collect are bold; bold is switched off again before the
    // last caption.
    p.setFontBold(true);
    page.at(105, r3, QStringLiteral("IZNOS ZA NAPLATU"), true);
    p.setCurrentX(105);
    p.print(QStringLiteral("OD OSNOVNOG OSIG. HZZO-a:"), false);
    page.right(191, kn(copy.split.toCollect));
    p.line(10, r3 + 4.5, 80, r3 + 4.5);
    // The two close lines under the amount to collect form a double rule, which sets it apart from
    // the single lines under the other two amounts.
    p.line(160, r3 + 8.5, 195, r3 + 8.5);
    p.line(160, r3 + 8.8, 195, r3 + 8.8);
    p.setFontBold(false);
    page.caption(45, r3 + 4.5, QStringLiteral("Ime, prezime i potpis odgovorne osobe"));
    p.setFontItalic(false);
    page.at(42, r3 + 10, QStringLiteral("M.P."), true);

    return print::endDocumentAndReturn();
}

}  // namespace injuryinvoices
