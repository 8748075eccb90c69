#pragma once
// What the printed referrals share: the note split into the form's four lines by
// its printed width, the visit's referral counters in the main window, and one
// printed page with its way back to the printer that was current before.
#include <QString>
#include <QStringList>
#include <functional>

namespace referrals {

// The note in the four lines of the form. For each character in turn, the printed
// width of the note up to and including it decides the line it goes to: under
// 100 mm the first, under 230 mm the second, under 360 mm the third, else the
// fourth, which takes the whole rest. Lines break between any two characters.
// width: the printed width of a text in millimetres.
QStringList splitNoteLines(const QString& note, const std::function<double(const QString&)>& width);
// The same, measured on the current printer in the form's font at size 10.
QStringList noteLinesOnPrinter(const QString& note);

// Raises the current visit's referral counter in the main window by one: the
// hospital referrals' counter (UpBol) or the specialist referrals' (UpSKZ). The
// box is bound to the visit row, which keeps the new value. Nothing happens while
// the main window is not loaded.
void raiseVisitReferralCounter(bool hospital);

// Prints the document named in the hand-over through its layout and ends it,
// returning to the printer that was current before a switch to the PDF printer.
// False when the engine or the printer failed; the user has then been told.
bool printReferralForm();

// The value with its first n characters, and the characters from position
// from (counted from 1) on, at most n of them.
QString leftOf(const QString& text, int n);
QString midOf(const QString& text, int from, int n);

}  // namespace referrals
