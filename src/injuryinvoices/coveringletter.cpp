/*
 * Prints the covering letter for a file of work-injury invoices sent to the insurer. The header
 * values and the layout's name go into the shared hand-over, printLayoutDocument prints the
 * layout, and then the current printer adds one line per entry, a rule and the total.
 * endDocumentAndReturn ends the document whether the layout printed or not.
 */
#include "injuryinvoices/coveringletter.h"

#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"

namespace injuryinvoices {

print::PrintStatus printWorkInjuryCoveringLetter(const std::vector<InsurerFileEntry>& written, const QString& fileName,
                                                 const QString& mediumDate)
{
    // The total adds the invoice amounts, not the insurer's; an empty list prints a count of 0 and
    // a total of 0.
    double sum = 0;
    for (const InsurerFileEntry& e : written) sum += e.invoiceAmount;
    const core::PracticeData& practice = core::state().practiceData;
    print::HandOver& h = print::handOver();
    h.printValues[0] = practice.text(core::PracticeData::PracticeName) + QStringLiteral("   ") +
                       practice.text(core::PracticeData::PracticeCode);
    h.printValues[1] = practice.text(core::PracticeData::PracticeAddress);
    h.printValues[2] = practice.text(core::PracticeData::Giro);
    h.printValues[3] = mediumDate;
    // Characters 4 to 7 of the name, "/" and its last three: "abcdEFGH.xyz" gives "EFGH/xyz".
    h.printValues[4] = fileName.mid(4, 4) + QLatin1Char('/') + fileName.right(3);
    h.printValues[5] = QString::number(written.size());
    h.printValues[6] = fmt::number(sum, u"#,##0.00 kn");
    h.printDocumentName = QStringLiteral("PopratniZZR");
    h.printOrientation = 1;
    const print::PrintStatus layout = print::printLayoutDocument();
    // When the layout fails, the document is still ended and the layout's status is returned.
    if (!layout) {
        print::endDocumentAndReturn();
        return layout;
    }

    print::Printer& p = print::currentPrinter();
    // The text ends at the edge: a text 12 wide at edge 147 starts at 135.
    auto right = [&p](double edge, const QString& text, bool lineEnd) {
        p.setCurrentX(edge - p.textWidth(text));
        p.print(text, lineEnd);
    };
    p.setCurrentY(97);
    p.setFontSize(9);
    p.setFontBold(false);
    for (const InsurerFileEntry& e : written) {
        // Lines start at 97, below the layout's header; past 270 they go on at 15 of a new page.
        if (p.currentY() > 270) {
            p.newPage();
            p.setCurrentY(15);
        }
        p.setCurrentX(10);
        p.print(e.number, false);
        p.setCurrentX(54);
        p.print(e.patient, false);
        right(147, fmt::amount(e.invoiceAmount), false);
        right(180, fmt::amount(e.insurerAmount), true);
    }
    // A rule runs under the last entry, and the total is printed below it in bold, right-aligned
    // at 180.
    const double y = p.currentY();
    p.line(9, y, 185, y);
    p.setCurrentY(y + 1);
    p.setCurrentX(144);
    p.print(QStringLiteral("Za naplatu:"), false);
    p.setFontBold(true);
    right(180, fmt::amount(sum), true);
    p.setFontBold(false);
    return print::endDocumentAndReturn();
}

}  // namespace injuryinvoices
