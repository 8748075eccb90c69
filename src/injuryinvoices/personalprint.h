#pragma once
// One printed copy of a personal invoice: the form "OsobniRacun" with the values of
// the record, the item table drawn row by row (a new page past 265 mm), the issue
// date, the signatures with the invoice total, the amount paid in capitation and the
// amount to collect from the insurer, and the mark of the article of the law. Every
// copy is a document of its own.
#include "core/print/engine.h"
#include "injuryinvoices/personalrecord.h"

namespace injuryinvoices {

class InvoiceRegister;

// Prints the copy; article is the text of Text2(1). A failed status has not been
// shown to the user yet.
print::PrintStatus printPersonalCopy(InvoiceRegister& w, const PersonalCopy& copy, const QString& article);

}  // namespace injuryinvoices
