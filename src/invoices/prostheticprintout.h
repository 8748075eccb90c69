#pragma once
// The printed prosthetic invoice: the form "ProtetskiRacunOsnovno" or
// "ProtetskiRacunDopunsko" drawn by the layout engine from 52 print values, and the
// item lines that the invoice draws itself under the form, from 134 mm down.
//
// Both printouts of a prosthetic invoice use this: the print button of the invoice
// window (one print job per copy) and the portal batch, which prints stored
// invoices by number into one job. The old prosthetic invoices print the same form
// and use the same texts (the eight-digit dates, the item-line amounts).
#include "core/print/engine.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace core {
class PracticeData;
}
namespace db {
class Database;
}
namespace print {
class Printer;
}

namespace invoices {

inline const QString basicLayout = QStringLiteral("ProtetskiRacunOsnovno");
inline const QString supplementaryLayout = QStringLiteral("ProtetskiRacunDopunsko");

// ---- texts of the printout -------------------------------------------------------

// A date typed "dd.mm.gg" as the form's eight boxes: "15.03.17" gives "15032017".
QString eightDigitDate(const QString& typed);
// The payment date of the form: the stored invoice date "dd.mm.gg" plus 45 days,
// "ddMMyyyy" ("20.12.16" gives "03022017"); empty when the text is no date.
QString dueDateDigits(const QString& storedDate);
// The exemption mark: " ×" for a patient exempt from participation, else "×".
QString exemptionMark(bool exempt);
// An amount of an item line: a decimal point and no grouping ("1234.50"), as the
// points and point values beside it.
QString itemLineAmount(double v);
// A quantity as the item lines print it: a blank on each side (" 2 ").
QString printedQuantity(qint64 n);
// A points or point-value text of an item ("0.76"), read with its decimal point;
// nothing when it holds no number.
std::optional<double> itemNumber(const db::Value& v);

// ---- the item lines --------------------------------------------------------------

// One item as the printout reads it (ProtSkupRacuni2 by position, after printing
// wrote its insurer columns).
struct PrintoutItem {
    QString code;          // 2 Sifra
    int quantity = 0;      // 3 Kol
    QString kind;          // 4 participation code of the procedure
    QString lineCode;      // 5 the procedure code as billed
    db::Value pointValue;  // 7 "52.00"
    db::Value points;      // 8 "0.76"
    QString name;          // 9
    QString techKind;      // 10
    QString techCode;      // 11 ("DL021")
    db::Value techPointValue;  // 13
    db::Value techPoints;      // 14
    QString techName;          // 15
    db::Value elements;        // 23 BrElem
};
// Reads an item row ("select *" of ProtSkupRacuni2).
PrintoutItem printoutItem(const std::vector<db::Value>& row);

struct ItemLine {
    QString date, codeAndName, quantity, kind, points, pointValue, amount;
};

// The lines of the items in order: for each item its procedure line, its
// technician line, the extra-element line (DL022) under a DL021 item with three or
// more elements, and the repair line (DL020) under DM713 and DM714. The extra
// elements are billed without the quantity, and the line shows what is billed.
std::vector<ItemLine> prostheticItemLines(const std::vector<PrintoutItem>& items, const QString& date);

// Draws the lines from 134 mm down, in size 10, neither bold nor italic; a line
// that would start below 265 mm goes on a new page at 20 mm.
void drawProstheticItemLines(print::Printer& p, const std::vector<ItemLine>& lines);

// ---- the print values ------------------------------------------------------------

// What the print values are made of, from the window or from the stored rows.
struct PrintoutSource {
    QString basicNumber;          // column 34
    QString supplementaryNumber;  // column 35
    QString surname, firstName;   // columns 56, 57
    QString address;              // column 72
    QString createdTime;          // column 58
    QString storedDate;           // column 3, for the payment date
    QString datum, datumOd, datumDo;  // as typed, "dd.mm.gg"
    QString kat, isp, conventionNumber, conventionCountry, dg, supplementaryCard, certificate, exemptionCode;
    bool exempt = false;
    db::Value total, participation, supplementaryAmount, capitation, basic;
    // The patient's register row.
    QString jmbg, mbo, insuredNumber;
};

// Print values 0 to 51 for the layout; a value that would be Null is the empty text.
QStringList prostheticPrintValues(const PrintoutSource& s, const QString& layout, const core::PracticeData& practice);

// Draws one copy on the current printer: the form, then the item lines. Neither
// starts nor ends the job. A failed status has not been shown.
print::PrintStatus drawProstheticCopy(const QStringList& values, const QString& layout,
                                      const std::vector<ItemLine>& lines);

// ---- by number -------------------------------------------------------------------

// Prints the stored prosthetic invoice of that number and business year (two
// digits: 17 is 2017) on the current printer, without ending the job: the basic
// copy and, for an invoice with supplementary insurance, the supplementary copy,
// each followed by a new page. Reads only. False (and nothing printed) when no such
// invoice exists; status carries a failure of the form.
struct ByNumberResult {
    bool found = false;
    print::PrintStatus status;
};
ByNumberResult printProstheticInvoiceByNumber(db::Database& pelko, int number, int yy,
                                              const core::PracticeData& practice);

// The three reads of printing by number (the invoice, its items, its patient),
// prepared once for a run of invoices printed one after another.
class ProstheticByNumberReads {
public:
    explicit ProstheticByNumberReads(db::Database& pelko);
    ByNumberResult print(int number, int yy, const core::PracticeData& practice);

private:
    db::Statement invoice_, items_, patient_;
};

}  // namespace invoices
