#pragma once
// The patient handed to the fiscalisation program as a customer, so that fiscal
// invoices can be made out to the patient there. The customer row of its table
// Kupci is found by the OIB: an existing customer is overwritten, a new one added.
#include <QString>

namespace patients {

struct FiscalCustomer {
    QString surname;
    QString firstName;
    QString oib;
    QString place;
    QString postCode;
    QString street;
};

enum class FiscalExport { Written, NotInstalled, BadOib, Unusable };

struct FiscalExportResult {
    FiscalExport outcome = FiscalExport::Written;
    QString message;  // what the user is told; empty when written
};

// Writes the customer into the fiscalisation program's database. Nothing is
// written unless the OIB has 11 digits (with no OIB the key would match every
// customer that has none).
FiscalExportResult exportToFiscal(const FiscalCustomer& c);

}  // namespace patients
