#pragma once
// The insurer file of either register ("Disketa ili CD ..."): the user names a
// business year, the invoices and the file number; the records stored by printing
// go into the archive folder, then onto the chosen medium, and a covering letter
// with the total billed may be printed.
namespace injuryinvoices {

struct InsurerFileKind;

void writeInsurerFile(const InsurerFileKind& kind);

}  // namespace injuryinvoices
