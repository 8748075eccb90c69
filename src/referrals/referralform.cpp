/*
 * Splits a referral note over the form's four lines by printed width, raises the visit's referral
 * counter box in the main window, and hands the form to the print engine. splitNoteLines takes the
 * measuring as a function, so noteLinesOnPrinter can supply the current printer's width in the
 * form's font.
 */
#include "referrals/referralform.h"

#include "core/print/engine.h"
#include "core/print/selection.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/registry.h"

#include <QLineEdit>

namespace referrals {

QStringList splitNoteLines(const QString& note, const std::function<double(const QString&)>& width)
{
    // Four empty lines are made first, so a short note still yields all four entries and the
    // unused ones stay empty.
    QStringList lines(4);
    qsizetype i = 0;
    // Widths only grow with the text, so once a prefix reaches 360 mm every
    // character after it goes to the last line without measuring.
    for (; i < note.size(); ++i) {
        // The whole prefix is measured rather than the single character, so the line is chosen by
        // the running total width; a note of n characters costs up to n width calls.
        const double w = width(note.left(i + 1));
        const int line = w < 100 ? 0 : w < 230 ? 1 : w < 360 ? 2 : 3;
        if (line == 3) break;
        lines[line] += note.at(i);
    }
    // When the loop ended without reaching 360 mm, i equals the note's size and the fourth line is
    // empty; otherwise it takes everything from the first character that crossed.
    lines[3] = note.mid(i);
    return lines;
}

QStringList noteLinesOnPrinter(const QString& note)
{
    print::Printer& p = print::currentPrinter();
    // The font is set before measuring and stays set on the printer after the call.
    p.setFontName(QStringLiteral("Times New Roman CE"));
    p.setFontSize(10);
    return splitNoteLines(note, [&p](const QString& s) { return p.textWidth(s); });
}

void raiseVisitReferralCounter(bool hospital)
{
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    if (!main) return;
    auto* box = main->findChild<QLineEdit*>(hospital ? QStringLiteral("Text5(3)") : QStringLiteral("Text5(2)"));
    if (!box) return;
    // The box's current text is read as a number, and the sum is written back as text.
    box->setText(fmt::text(oldtext::val(box->text()) + 1));
}

bool printReferralForm() { return print::printLayoutDocumentAndEnd(); }

QString leftOf(const QString& text, int n) { return text.left(n); }
QString midOf(const QString& text, int from, int n) { return oldtext::mid(text, from, n); }

}  // namespace referrals
