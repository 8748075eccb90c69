#pragma once
#include "platform/ui/controls.h"
// The invoice register ProtSkupRacuni: the kinds of invoice, the one number sequence
// per business year shared by all kinds, renumbering and deletion. Every write runs
// in one immediate transaction, so that two workstations never draw one number and a
// deletion never leaves a header without its items or items without their header.
#include "core/numbering/renumberdialog.h"
#include "platform/db/database.h"

#include <QString>

class QGridLayout;
class QGroupBox;
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
namespace ui {
class DataControl;
}

namespace invoices {

enum class InvoiceKind { Prosthetic, Personal, Group };

// The kind of an invoice from the beginning of its patient text. Callers test
// different beginnings, and keep their own: groupPrefix 10 tests "SKUPNI DTP", 7
// tests "SKUPNI "; personalPrefix 4 tests "OS.R", 5 tests "OS.R:".
InvoiceKind invoiceKind(const QString& patientText, int groupPrefix = 10, int personalPrefix = 4);

// Column values of a new register row, by position.
using ColumnValues = std::vector<std::pair<int, db::Value>>;

struct NewInvoice {
    qint64 id = 0;
    int number = 0;
};

// The name of a register table's column at a position, as the schema declares it
// (throws std::logic_error for a position the table does not have).
QString registerColumn(const QString& table, int position);

// Draws the business year's next number of a register laid out by column position
// (the largest of the year plus 1, or 1) and adds the row with Broj and God set and
// the columns that `columns` gives for that number, all in one immediate transaction.
NewInvoice addNumberedRow(db::Database& pelko, const QString& table, int year,
                          const std::function<ColumnValues(int number)>& columns);
// The same in ProtSkupRacuni.
NewInvoice addNumberedInvoice(db::Database& pelko, int year, const std::function<ColumnValues(int number)>& columns);

// The number text of a personal invoice: "12/1/1/17".
QString personalNumberText(int number, int year, const QString& premisesMark, const QString& registerMark);

// Gives the invoice a new number and business year unless another row (or the
// invoice itself) already has them, and tells the user when one has; a personal
// invoice also gets its number text rewritten. The check and the change run in one
// immediate transaction.
core::Renumbering renumberInvoice(db::Database& pelko, qint64 id, const core::NewNumber& n, const QString& premisesMark,
                                  const QString& registerMark);

// Deletes the invoice and the items of the table of its kind (personal items for a
// personal invoice, prosthetic items otherwise) in one transaction.
void deleteInvoice(db::Database& pelko, qint64 id, InvoiceKind kind);

// The Croatian text for a database failure on that file: a busy (locked) database,
// or one that is missing or cannot be read.
QString databaseFailureText(const QString& fileName, const std::exception& e);

// The header fields of a prosthetic invoice, the same in the register of today and
// in the old one: the boxes Text1(0..12, 19, 20), the three ticks and the ID label
// bound to the row's columns.
void bindProstheticHeaderFields(ui::DataControl* data, const ui::ControlArray<QLineEdit>& text1,
                                const ui::ControlArray<QCheckBox>& check1, QLabel* idLabel);

// The same header boxes laid out alike in both registers: four columns of caption over
// box (the dates and the certificate or approval, named by `approvalCaption`; the
// diagnosis, the branch office, the category and the supplementary card; the exemption
// code), then the co-payment code and the three ticks, captioned here.
void layoutProstheticHeaderFields(QGridLayout* grid, const ui::ControlArray<QLineEdit>& text1,
                                  const ui::ControlArray<QCheckBox>& check1, const QString& approvalCaption);
// The convention boxes Text1(10..12) under their captions, inside `box`.
void layoutConventionFields(QGroupBox* box, const ui::ControlArray<QLineEdit>& text1);

// Asks before an item of an invoice is deleted: for a printed invoice first whether it
// may be changed at all, then whether the item of that code goes from the invoice of
// that number and patient. True when both were answered yes.
bool confirmItemDeletion(bool printed, const QString& code, const QString& number, const QString& patient);

// Asks for a new point value of the doctor or the technician; nothing when the answer
// is empty, and nothing after the message when it is no number.
enum class PointValueOf { Doctor, Technician };
std::optional<double> askPointValue(PointValueOf whose);

}  // namespace invoices
