#pragma once
// One printed copy of a work-injury invoice: the form "OZZRacun" with the values of
// the record just filled, the item table drawn row by row (a new page past 265
// mm), the issue date, the signatures, the amount and the mark of the article of
// the law. Every copy is a document of its own.
#include "core/print/engine.h"
#include "injuryinvoices/workinjuryrecord.h"

namespace injuryinvoices {

class InvoiceRegister;

// Prints the copy; article is the text of Text2(1). A failed status has not been
// shown to the user yet.
print::PrintStatus printWorkInjuryCopy(InvoiceRegister& w, const WorkInjuryCopy& copy, const QString& article);

}  // namespace injuryinvoices
