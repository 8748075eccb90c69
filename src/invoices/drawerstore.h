#pragma once
// What the drawer window does to the drawers (table Ladice) and reads from them,
// as plain functions on a connection to Pelko.mdb. A row is unbilled while its month
// mark RnBr is Null or empty; every view and total looks at rows dated 2017 or later.
#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace invoices {

// The sum of price × quantity of the unbilled rows dated 2017 or later (0 with none).
// Remembered in table LadiceNenaplaceno with the last key it covers: a reading sums
// only the rows added since, and all rows again after any row was changed or deleted.
double unbilledDrawerSum(db::Database& pelko);
// A total cut (not rounded) to whole cents, on the value as written: 12.349 gives
// 12.34, while 12.35 (stored as 12.3499999...) stays 12.35.
double cutToCents(double v);

// The doctor's part of the prosthetic invoices whose treatment ended in that month:
// the total less the technician's share less the part paid through capitation, over
// the invoices that carry a certificate number. Rows whose end date cannot be read
// are passed over.
double doctorProstheticAmount(db::Database& pelko, int month, int year);

// A month mark "mmgggg": six digits.
bool isSixDigits(const QString& text);
// An invoice mark as the drawer window takes it: two digits, "20", two digits.
bool isInvoiceMark(const QString& text);

struct LoadByChoiceResult {
    int visitsLoaded = 0;
    int rowsAdded = 0;
    double sum = 0;
};
// Loads the procedures of the closed, not yet drawn visits of one month (mark
// "mmgggg"), the highest visit number first, until the sum of the loaded prices
// passes `amount` (the visit that passes it is loaded whole). A visit dated before
// 01.04.2013, of a patient missing from the register or of category "H" is passed
// over. A visit any of whose slots is in the drawers already is passed over whole,
// so that no procedure is billed twice. Each visit's rows and its drawn mark are
// written in one immediate transaction that reads the mark again first.
LoadByChoiceResult loadVisitsByChoice(db::Database& pelko, const QString& monthMark, double amount);

// Deletes the rows that come from no visit (loaded from the insurer's returned
// files), billed or not. The number of rows deleted.
int deleteReturnedItems(db::Database& pelko);
// Clears the month mark of every row that carries it.
int excludeFromInvoice(db::Database& pelko, const QString& mark);
// Gives every row dated within the period the mark, whatever mark it had.
int markPaidInPeriod(db::Database& pelko, const QString& mark, const QDate& from, const QDate& to);
// The sum of price × quantity of the unbilled rows dated from 2017 up to the day.
double unbilledUpTo(db::Database& pelko, const QDate& day);

}  // namespace invoices
