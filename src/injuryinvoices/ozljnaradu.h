#pragma once
// The register of invoices for injuries at work and occupational diseases, billed
// to the insurer's work-injury fund. Every new invoice starts with the item 99985
// (notice and processing of the invoice); the main window opens it for the
// current visit's patient.
#include "injuryinvoices/invoiceregister.h"

namespace injuryinvoices {

class ozljnaradu : public InvoiceRegister {
    Q_OBJECT
public:
    ozljnaradu() : InvoiceRegister(workInjuryKind()) {}
};

}  // namespace injuryinvoices
