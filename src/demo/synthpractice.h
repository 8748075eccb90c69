#pragma once
// A synthetic practice for benchmarks, for trying the program and for the demo
// practice of a new program folder: patients in the register with plausible
// Croatian names, birth dates, MBOs and OIBs, and visits over a span of days with
// diagnoses and DTP procedure slots, followed by the stock of empty visit rows. The
// same options always give the same practice.
#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace synth {

struct Options {
    int patients = 20000;
    int visits = 200000;
    quint64 seed = 1;
    QDate first{2013, 4, 1};   // the DTP model is in use from this day
    QDate last{2017, 12, 29};
    int fullVisitEvery = 97;   // every so many visits, and the last one, fill all 16 slots
    int referrals = -1;        // rows of the referral log; -1: one for every ten visits
    int invoices = 0;          // invoices to the insurer of the three kinds, spread over the days
    int invoiceItems = 5;      // items of a prosthetic or personal invoice, about
    int oldModelMonths = 3;    // months of the older points model before April 2013
};

// Writes the practice into a visit database and takes its procedures from the
// DTP catalogue of a list database; both are at the current schema. The register
// and the visit table are emptied first. The practice's own data comes with it
// (fillPracticeData).
void fillPractice(db::Database& pelko, db::Database& lista, const Options& o);

// The code of the synthetic practice, in its data and in the names of its files
// for the insurer.
inline const QString practiceCode = QStringLiteral("123456789");

// The practice's own data, so that every window can work on it: the practice with
// its code, regional office, premises and cash-register marks and point values,
// the doctor and the nurse with their codes, the private price list, the drugs and
// materials with prices, the institution headings of private invoices and the
// lists of the older catalogues. The lists are filled only when the private price
// list is empty, so that a practice filled again keeps its own.
void fillPracticeData(db::Database& pelko);

// The referral log: that many referrals of the register's patients, issued on days
// from first to last, of every kind (and a few paper ones without a kind). The
// log is emptied first; the same seed gives the same rows.
void fillReferralLog(db::Database& pelko, int rows, const QDate& first, const QDate& last, quint64 seed);

// Convention patients (category H) and supplementary cards in the register, and
// that many invoices of the three kinds from first to last with about that many
// items each, no code twice in one invoice; the invoice tables are emptied first.
// Their amounts are worked out by the functions the invoice window uses: the
// prosthetic amounts from the price list, the personal totals from the items at
// the DTP catalogue's prices, and a group invoice's total from the drawer items it
// marks (a group invoice only from 2017, when the drawers began; before, the row is
// a prosthetic invoice). The DTP catalogue is read from the list database `lista`,
// or from Lista.mdb beside the visit database.
void fillInvoices(db::Database& pelko, db::Database& lista, int invoices, int itemsPerInvoice, const QDate& first,
                  const QDate& last, quint64 seed);
void fillInvoices(db::Database& pelko, int invoices, int itemsPerInvoice, const QDate& first, const QDate& last,
                  quint64 seed);

// The months of the older points model that end where the DTP model begins (or at
// o.first when that is earlier): visits with codes of the four older catalogues,
// the catalogues filled up with codes and points, and a few patients without a
// branch office or an insurance category. Drawn from a stream of their own, after
// the visits of the DTP model, so that every row before them stays as it was.
void fillOldModelMonths(db::Database& pelko, const Options& o);

// What the monthly report to the insurer reads besides the visits: the card of
// the visits charged to the supplementary insurance, exempt visits, travel orders,
// ambulance transports, aid certificates and group procedures. Those tables are
// emptied first; drawn from a stream of its own, after the visits, so that every
// row before them stays as it was.
void fillMonthlyReportRows(db::Database& pelko, const Options& o);

// The same into the databases of the current folder, created when missing from
// the declared tables (declare them first).
void generate(const Options& o);

}  // namespace synth

namespace synth {
// A drug table of that many drugs in Recepti (every list colour, private drugs,
// same-drug groups of five, one drug in fifty short) with the same drugs in the
// national list Lista, and an ICD-10 table MKB of icdRows codes; the tables are
// emptied first. The same numbers always give the same rows.
void fillDrugs(db::Database& pelko, db::Database& lista, int drugs, int icdRows);
}  // namespace synth

namespace synth {
// The consumption log of the patients 1 to `patients`: that many rows, one in 25
// magistral, over the drug codes of fillDrugs and 20 magistral entries; the log and
// its dictionaries are emptied first.
void fillConsumptionLog(db::Database& pelko, int patients, int consumption, int drugs = 200);
}  // namespace synth
