#pragma once
// The personal-invoice export's list of invoice numbers, as the user gives it one
// answer at a time: a number, or a range such as 115-156 that stands for each of
// its numbers.
#include <QString>
#include <QStringList>
#include <optional>

namespace invoices::files {

// The prompt and the title of the box that asks for the next number.
QString invoiceNumberPrompt();

// What one answer adds to the entries already asked (`asked` of them): the
// numbers of a range followed by one empty entry, or the answer itself (also a
// range whose lower bound is above its upper one: its leading number counts).
// Nothing, with the reason in Croatian, for a range with a bound above 32767 or
// one that would carry the list past 900 entries.
struct AnswerEntries {
    QStringList entries;
    QString refusal;
};
AnswerEntries entriesOfAnswer(const QString& answer, int asked);

// Asks until an empty answer (or Cancel) or until 200 entries were asked; a
// refused range is told and the asking goes on.
QStringList askInvoiceNumbers();

}  // namespace invoices::files
