#pragma once
// The monthly group DTP invoice: the unbilled drawer items, oldest first, up to the
// amount the user types, under one month mark ("mmgggg"; a second invoice of a
// month takes the month plus 20), with the next number of the business year.
//
// The items are chosen in memory. Only when the user has chosen to make the invoice
// (a CD for the insurer, or the digital signature for the portal) does one
// immediate transaction clear the mark's earlier items, mark the chosen ones and
// write the header row with its number, so that no ending leaves items marked
// without an invoice or an invoice without its items, and two workstations never
// take one number.
#include "invoices/invoiceregister.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace invoices {

// One chosen drawer item, with what the printout and the insurer's file show.
struct GroupInvoiceItem {
    qint64 drawerId = 0;
    qint64 patientId = 0;
    QDate date;           // the visit's date
    QString identifier;   // the MBO (9 digits) or the insured-person number (11)
    QString name;         // first name, a blank, surname
    QString code;         // the DTP code
    double quantity = 0;
    double price = 0;
    QString priceText;    // "0.00"
    QString amountText;   // quantity × price, "0.00"
};

// The most items one invoice takes.
constexpr int groupInvoiceMostItems = 3000;

struct GroupSelection {
    std::vector<GroupInvoiceItem> items;
    double total = 0;  // the sum of the line amounts, each rounded to cents
    // Nothing unbilled dated 2017 or later (the mark's own items count as unbilled).
    bool nothingUnbilled = false;
    // The selection stopped at the most items an invoice takes, below the limit.
    bool capped = false;
    // A chosen item whose name, code or identifier would break the insurer's file:
    // the patient's ID (0 when none).
    qint64 unsafePatient = 0;
};

// Chooses the unbilled items dated 2017 or later (and the items that carry this
// mark) by date, then ID, up to the item that passes the limit. An item whose
// patient is missing, has neither a 9-digit MBO nor an 11-digit insured-person
// number, or is of category "H" is passed over. Nothing is written.
GroupSelection selectGroupInvoiceItems(db::Database& pelko, const QString& mark, double limit,
                                       int mostItems = groupInvoiceMostItems);

// Everything one run of the group invoice hands on: to the header row, and to the
// printout, the insurer's file, the portal copy and the covering letters.
struct GroupInvoiceRun {
    QString monthMark;
    QString choice;                // "1" CD for the insurer, "2" digital signature
    QString typedSequence;         // Text4 as typed
    QString sequence;              // the 4-digit file number
    int year = 0;                  // the business year, 4 digits
    std::vector<GroupInvoiceItem> items;
    double total = 0;
    QDate settlementDate;
    qint64 headerId = 0;           // the header row in ProtSkupRacuni
    int number = 0;
    QString numberText;            // "7/1/1/17"
    QString fileName;              // "DTP_" and the 12-character insurer name
    QString signedCopyName;        // the portal copy, "…_Rn_….p7m"
    QString pdfName;               // its PDF twin
    int itemCount() const { return int(items.size()); }
};

// The header row's number text: number, premises mark, register mark and the
// year's last two digits, joined by "/".
QString groupInvoiceNumberText(int number, int year, const QString& premisesMark, const QString& registerMark);

// The header row of the mark's invoice in the register, 0 when there is none (the
// last one when there are several).
qint64 existingGroupInvoice(db::Database& pelko, const QString& mark);

// Stores the run in one immediate transaction: the mark's earlier items are
// unmarked, the chosen items take the mark, and the header row is written: the row
// reuseId (keeping its number) or a new row with the business year's next number.
// Fills run.headerId, run.number and run.numberText. Only rows that are still
// unbilled take the mark: when another workstation billed a chosen item since it was
// chosen, nothing is stored, every mark stays as it was, and the result is false.
bool storeGroupInvoice(db::Database& pelko, GroupInvoiceRun& run, qint64 reuseId, const QString& premisesMark,
                       const QString& registerMark);

// The lines of the preview report Temp.rtx.
QStringList groupInvoicePreviewLines(const GroupInvoiceRun& run, const QString& practiceName,
                                     const QString& practiceCode, const QString& doctorName);

}  // namespace invoices
