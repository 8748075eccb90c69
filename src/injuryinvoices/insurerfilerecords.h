#pragma once
// The records of one insurer file of work-injury or personal invoices, read from
// what printing stored in the invoices' rows: for each invoice named, its header
// record and then the records of its items, every position as stored.
#include "invoices/files/personalletter.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace injuryinvoices {

// Where the two files differ.
struct InsurerFileKind {
    const char* headerTable;
    const char* itemTable;
    const char* itemKey;     // the items' order
    const char* folder;      // the archive folder, relative to the program folder
    bool personal;           // five empty positions after the header record, twelve item positions
    const char* letterLayout;
};
const InsurerFileKind& workInjuryFileKind();
const InsurerFileKind& personalFileKind();

// One invoice as the covering letter lists it: the invoice number text of the
// record, first name and surname, the invoice total and what the insurer is asked for.
using InsurerFileEntry = invoices::files::LetterLine;

struct InsurerFileSelection {
    std::vector<InsurerFileEntry> written;
    std::vector<QStringList> records;  // positions without their ':'
    std::vector<int> repeated;         // numbers of written invoices named more than once
    // Why nothing may be written: a position holding ':' or a line break, which
    // would shift the insurer's fields.
    QString refusal;
};

// Takes the printed invoices of the business year named by the entries, in typed
// order and each once; never-printed and unknown numbers are passed over.
InsurerFileSelection selectInsurerFileInvoices(db::Database& pelko, const InsurerFileKind& kind, int businessYear,
                                               const QStringList& entries);

}  // namespace injuryinvoices
