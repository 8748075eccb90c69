#pragma once
namespace invoices {
// ProtSkupRacuni2, ProtRadDTPN, ProtRad2N and Ladice of Pelko.mdb.
void declareInvoiceTables();
}
