#pragma once
// The register of the older personal invoices for treatment after a traffic
// accident or a fight. No menu opens it: the patient's general data and the drug
// list show it when they go back to it. A new invoice may take the visit's
// procedures; leaving it with an invoice without items offers to delete that invoice.
#include "injuryinvoices/invoiceregister.h"

namespace injuryinvoices {

class osrac : public InvoiceRegister {
    Q_OBJECT
public:
    osrac() : InvoiceRegister(personalKind()) {}
};

}  // namespace injuryinvoices
