#pragma once
namespace injuryinvoices {
// Lets the main window, the patient window and the drug list reach the two
// invoice registers by name ("ozljnaradu", "osrac").
void installInjuryInvoiceWindows();
}
