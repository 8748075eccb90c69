/*
 * Prints the personal covering letter as one document: personalLetterValues fills the form's eight
 * hand-over values, printLayoutDocument prints the form "PopratniOsobni", and the invoice list and
 * the insurer total are then drawn below it on the current printer before endDocumentAndReturn
 * closes the document. When the form fails, the document is still ended before the failure is
 * shown, so none is left open; either failure returns false.
 */
#include "invoices/files/personalletter.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"

namespace invoices::files {

namespace {

// Vertical positions: the list starts at 97, and once a line would start below 270 a new page is
// begun at 15.
constexpr double listTop = 97;
constexpr double pageBottom = 270;
constexpr double newPageTop = 15;

QString money(double v) { return fmt::number(v, u"#,##0.00"); }

}  // namespace

std::vector<QString> personalLetterValues(const QString& mediumDate, const QString& fileName,
                                          const std::vector<LetterLine>& lines)
{
    double total = 0, insurer = 0;
    for (const LetterLine& l : lines) {
        total += l.invoiceAmount;
        insurer += l.insurerAmount;
    }
    const core::PracticeData& p = core::state().practiceData;
    return {p.text(core::PracticeData::PracticeName) + QStringLiteral("   ") + p.text(core::PracticeData::PracticeCode),
            p.text(core::PracticeData::PracticeAddress),
            p.text(core::PracticeData::Giro),
            mediumDate,
            fileName.mid(4, 4) + QLatin1Char('/') + fileName.right(3),
            QString::number(lines.size()),
            money(total) + QStringLiteral(" kn"),
            money(insurer) + QStringLiteral(" kn")};
}

bool printPersonalCoveringLetter(const QString& mediumDate, const QString& fileName,
                                 const std::vector<LetterLine>& lines)
{
    print::HandOver& h = print::handOver();
    const std::vector<QString> values = personalLetterValues(mediumDate, fileName, lines);
    // The values go to slots 0 to 7 in order and must be set before the form is printed.
    for (size_t i = 0; i < values.size(); ++i)
        h.printValues[i] = values[i];
    h.printDocumentName = QStringLiteral("PopratniOsobni");
    h.printOrientation = 1;
    const print::PrintStatus form = print::printLayoutDocument();
    if (!form) {
        print::endDocumentAndReturn();
        print::showFailure(form);
        return false;
    }
    // The list below the form, on further pages past 270.
    print::Printer& p = print::currentPrinter();
    p.setFontSize(9);
    p.setFontBold(false);
    p.setCurrentY(listTop);
    // Only the insurer column is summed here for the total line; the form's values already carry
    // both sums.
    double insurer = 0;
    for (const LetterLine& l : lines) {
        if (p.currentY() > pageBottom) {
            p.newPage();
            p.setCurrentY(newPageTop);
        }
        // Each column is set back to the line's y, and only the last column's print is passed
        // true.
        const double y = p.currentY();
        p.setCurrentX(10);
        p.print(l.number, false);
        p.setCurrentX(54);
        p.setCurrentY(y);
        p.print(l.patient, false);
        const QString amount = money(l.invoiceAmount);
        // Amounts are right-aligned at 147 and 180 by starting them their text width to the left.
        p.setCurrentX(147 - p.textWidth(amount));
        p.setCurrentY(y);
        p.print(amount, false);
        const QString paid = money(l.insurerAmount);
        p.setCurrentX(180 - p.textWidth(paid));
        p.setCurrentY(y);
        p.print(paid, true);
        insurer += l.insurerAmount;
    }
    // The total under a rule.
    const double y = p.currentY();
    // A rule from 9 to 185 under the last line, then the total one step below it.
    p.line(9, y, 185, y);
    p.setCurrentY(y + 1);
    p.setCurrentX(115);
    p.print(QStringLiteral("Za naplatu od osn. osig. HZZO:"), false);
    p.setFontBold(true);
    const QString sum = money(insurer);
    p.setCurrentX(180 - p.textWidth(sum));
    p.setCurrentY(y + 1);
    p.print(sum, false);
    p.setFontBold(false);
    const print::PrintStatus ended = print::endDocumentAndReturn();
    if (!ended) {
        print::showFailure(ended);
        return false;
    }
    return true;
}

}  // namespace invoices::files
