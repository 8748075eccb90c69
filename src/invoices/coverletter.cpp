/*
 * Sums the letter's three amount columns and prints the prosthetic cover letter. The header values
 * go through the shared hand-over slots into the layout document "PopratniProtetski", and the rows
 * and totals are then drawn directly on the current printer. If the layout fails, the document is
 * abandoned and its status returned before any row is drawn. Rows run down from 97 mm and move to
 * a new page at 15 mm. They end with a rule and bold totals, which are right-aligned on the same
 * three column edges as the rows.
 */
#include "invoices/coverletter.h"

#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/practicedata.h"
#include "platform/format.h"
#include "platform/print/printer.h"
#include "platform/print/printerhub.h"

namespace invoices {

namespace {

// Each value is in millimetres, as the printer's current X and Y take them.
constexpr double firstRow = 97;
constexpr double pageBottom = 270;
constexpr double newPageTop = 15;
// The right edges of the co-payment, supplementary and basic columns, in that order; each amount
// ends at its edge.
constexpr double edges[] = {130, 157, 184};

}  // namespace

CoverLetterTotals coverLetterTotals(const CoverLetter& letter)
{
    CoverLetterTotals t;
    for (const CoverLetterRow& r : letter.rows) {
        t.participation += r.participation;
        t.supplementary += r.supplementary;
        t.basic += r.basic;
    }
    return t;
}

print::PrintStatus printProstheticCoverLetter(const CoverLetter& letter, const core::PracticeData& practice)
{
    const CoverLetterTotals totals = coverLetterTotals(letter);
    print::HandOver& h = print::handOver();
    // Every slot is emptied first, so that no value from an earlier document shows in a slot this
    // letter leaves unset.
    for (db::Value& v : h.printValues)
        v = db::Value(QString());
    h.printValues[0] = practice.text(0) + QStringLiteral("   ") + practice.text(13);
    h.printValues[1] = practice.text(1);
    h.printValues[2] = practice.text(2);
    h.printValues[3] = letter.mediumDate;
    // From the file name "01235113.P15", characters 5 to 8 give "5113" and the last three give
    // "P15", so the file's number prints as "5113/P15".
    h.printValues[4] = letter.fileName.mid(4, 4) + u'/' + letter.fileName.right(3);
    h.printValues[5] = QString::number(letter.rows.size());
    h.printValues[6] = fmt::number(totals.supplementary, u"#,##0.00 kn");
    h.printValues[7] = fmt::number(totals.basic, u"#,##0.00 kn");
    h.printDocumentName = QStringLiteral("PopratniProtetski");
    h.printOrientation = 1;
    const print::PrintStatus form = print::printLayoutDocument();
    if (!form) {
        print::abandonDocumentAndReturn();
        return form;
    }

    print::Printer& p = print::currentPrinter();
    const auto at = [&p](double x, double y, const QString& t) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.print(t, false);
    };
    const auto endingAt = [&p, &at](double x, double y, const QString& t) { at(x - p.textWidth(t), y, t); };
    p.setFontSize(9);
    p.setFontBold(false);
    p.setFontItalic(false);
    double y = firstRow;
    for (const CoverLetterRow& r : letter.rows) {
        // The test runs before a row is drawn, so a row at exactly 270 mm still prints on this
        // page and only the one after it moves.
        if (y > pageBottom) {
            p.newPage();
            y = newPageTop;
        }
        at(10, y, r.number);
        at(54, y, r.patient);
        // A zero or negative amount leaves its cell blank, while the totals below are printed even
        // when they are zero.
        const double cells[] = {r.participation, r.supplementary, r.basic};
        for (int i = 0; i < 3; ++i)
            if (cells[i] > 0)
                endingAt(edges[i], y, fmt::amount(cells[i]));
        y += p.textHeight();
    }
    y += 0.8;
    p.line(9, y, 185, y);
    y += 1;
    at(95, y, QStringLiteral("Ukupno:"));
    p.setFontBold(true);
    const double sums[] = {totals.participation, totals.supplementary, totals.basic};
    for (int i = 0; i < 3; ++i)
        endingAt(edges[i], y, fmt::amount(sums[i]));
    p.setFontBold(false);
    return print::endDocumentAndReturn();
}

}  // namespace invoices
