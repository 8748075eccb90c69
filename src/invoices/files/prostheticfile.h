#pragma once
// The prosthetic invoice file: for every listed invoice its "10" header record, as
// printing stored it, then its "11" lines: one per item for the doctor's work, the
// laboratory's repair lines (DL020), one line per technician code with its
// quantity, and the extra elements of a denture (DL022). What the insurer pays the
// practice and its laboratory follows from these lines.
#include "invoices/coverletter.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace invoices::files {

// The folder of the prosthetic files, relative to the program folder.
QString prostheticFilesFolder();

// One item as the file reads it (ProtSkupRacuni2 by position, as printing left it).
struct ProstheticFileItem {
    QString code;          // 2, as entered
    qint64 quantity = 0;   // 3
    QString kind;          // 4, kind of the doctor's line
    QString lineCode;      // 5, code of the doctor's line
    QString quantityText;  // 6, "1.00"
    QString techKind;      // 10
    db::Value techCode;    // 11, Null when the price list had none
    QString dl020Kind;     // 16
    QString techPrice;     // 20
    QString doctorPrice;   // 22
    db::Value elements;    // 23 BrElem
};
ProstheticFileItem prostheticFileItem(const std::vector<db::Value>& row);

// The fields every "11" line of an invoice begins with.
struct ItemRecordHead {
    QString practiceCode;         // column 32
    QString basicNumber;          // 34
    QString supplementaryNumber;  // 35
    QString invoiceDate;          // 36
    QString endDate;              // 44
};

// The "11" lines of one invoice, each as its twelve fields: the doctor's line of
// every item (DM713 and DM714 billed as DM613 and DM614) with the DL020 repair line
// it brings, then one line per technician code in the order the codes first occur
// (an item without a code has a line of its own), the DL022 line of the extra
// elements after a DL021 line. A missing element count adds no extra element.
std::vector<QStringList> prostheticItemRecords(const ItemRecordHead& head, const std::vector<ProstheticFileItem>& items);

// The "10" record of an invoice row ("select *" of ProtSkupRacuni): columns 31 to
// 57, an empty field, 59 to 71, 74 and six empty fields; Null as the empty text.
QStringList prostheticHeaderRecord(const std::vector<db::Value>& invoice);

// The listed invoices of a batch, read and checked before anything is written.
struct ProstheticBatch {
    // Why the batch cannot be written (told as it stands); empty when it can.
    QString refusal;
    // Every record of the file, in order.
    std::vector<QStringList> records;
    // The numbers written, in slot order, each once.
    QStringList numbers;
    // Numbers that stood in more than one slot.
    QStringList repeated;
    std::vector<CoverLetterRow> letterRows;
};

// The invoices of the slots whose text is a number, in slot order, from the
// business year `year`: a number without an invoice of that year is passed over, a
// number listed twice is taken once. Refused: a group or a personal invoice, an
// invoice never printed, a field holding ':' or a line break.
ProstheticBatch readProstheticBatch(db::Database& pelko, const QStringList& slotTexts, int year);

// A slot's invoice number; nothing when its text is not a whole number.
std::optional<int> slotNumber(const QString& slotText);

}  // namespace invoices::files
