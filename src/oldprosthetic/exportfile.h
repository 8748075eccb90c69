#pragma once
// The insurer's file of old prosthetic invoices: for every listed invoice that was
// printed, its header record "10" and three records per item (the doctor's work
// "11", the technician's work "11", the material "12"), taken as they stand from the
// insurer record that printing stored; and the rows and totals of the covering
// letter that goes with the file.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace oldprosthetic {

// One written invoice on the covering letter.
struct LetterRow {
    QString number;   // the basic-insurance invoice number (column 34)
    QString patient;  // first name, a blank, surname
    std::array<db::Value, 3> amounts;  // columns 24, 25, 26 as stored
};

struct OldExport {
    std::vector<QStringList> records;  // the fields of each record, in file order
    std::vector<LetterRow> letter;
    std::array<double, 3> totals{};    // of columns 24, 25, 26
    QStringList notPrinted;            // box texts of invoices never printed (or changed since)
    QStringList repeated;              // numbers listed in more than one box, written once
    // A stored value that would break the file's fields (a ":" or a line break): the
    // message naming the invoice and the column; nothing is to be written then.
    QString refusal;
    int written() const { return int(letter.size()); }
};

// Reads the invoices of the listed numbers of that business year in box order.
// Boxes whose text is no number, and numbers without an invoice of the year, are
// passed over; a number listed twice is written once.
OldExport collectOldExport(db::Database& pelko, const QStringList& boxes, int businessYear);

// Characters 5 to 8 of the practice code, the file number, ".P" and the two digits
// of the export's calendar year: "56780007.P17".
QString oldExportFileName(const QString& practiceCode, const QString& fileNumber, const QDate& today);

// The message for the invoices listed more than once.
QString repeatedNumbersMessage(const QStringList& numbers);

}  // namespace oldprosthetic
