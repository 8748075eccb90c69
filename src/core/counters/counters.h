#pragma once
// The practice-wide counters and the time identifiers of new records for the
// national network. The counter row of Genbr in Pelko.mdb is the only place where
// numbers are handed out, for every workstation of the practice.
#include <QString>

namespace core {

// The kinds of counters raised besides the global one (field numbers of Genbr).
enum CounterKind : int {
    GlobalOnly = 0,
    EPrescriptionCounter = 2,
    EReferralCounter = 4,
    VisitReportCounter = 5,
    CaseCounter = 14,
    DentalStatusCounter = 19,
    CancellationCounter = 20,
    AidCertificateCounter = 21,
};

// Raises field 0 of the counter row and, for a kind other than 0, the kind's
// field, in one immediate transaction: no two callers, in this or another
// process, ever get the same number. Leaves the results in state():
// lastCounterValue (the new global counter), kindCounterHex (the kind's new value
// as 8 upper-case hexadecimal digits, "00000000" for kind 0) and kindCounterDec
// (its last 6 decimal digits, "000000" for kind 0).
// Throws db::Error with a Croatian message when the row is missing, a counter is
// empty, or the database stays locked by another workstation longer than the
// wait; nothing is handed out then and the previous results stay.
// Throws std::invalid_argument for a kind that is not a counter.
void nextCounterValue(int kind);

// Raises field 0 of the counter row by count in one transaction, for a writer of
// many rows at once, and returns the first of the count values handed out; they
// are that value and the ones following it. Leaves the last in lastCounterValue
// and the kind texts as for kind 0. Fails as nextCounterValue does.
qint64 reserveCounterValues(int count);

// Raises field 0 and the kind's field (not 0) of the counter row by count in one
// transaction, for a writer of many messages at once, and returns the first of
// the count kind values handed out; they are that value and the ones following
// it. Leaves the last values in state() as nextCounterValue does. Fails as
// nextCounterValue does.
qint64 reserveKindCounterValues(int kind, int count);
// A kind's value as kindCounterDec holds it: its last 6 decimal digits.
QString kindCounterDecText(qint64 value);

// How long nextCounterValue waits for another workstation's lock, in ms.
int counterLockWait();
void setCounterLockWait(int ms);

// Builds "/0" followed by 11 upper-case hexadecimal digits of the local time in
// milliseconds since 1 January 1970 (to the whole second) plus a pseudo-random
// number from 0 to 998; left in state().timeIdentifier and returned.
QString newTimeIdentifier();

}  // namespace core
