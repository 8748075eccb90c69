#pragma once
// The monthly reports on paper: every insured visit of a month with its codes in
// four groups (items "Mjesečno izvješće na papiru"), and the visits, prescriptions
// and referrals of each day of a month ("o potrošnji rp. i up.").
#include "reports/reporthelpers.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace reports {

// ---- the monthly visit test --------------------------------------------------------

// The co-payments of 10 kn recorded from a day on, by patient and day.
class CoPaymentsOfTen {
public:
    // The co-payments of 10 kn from `from` on, before `until` when it is valid.
    void read(db::Database& pelko, const QDate& from, const QDate& until = {});
    // True when the patient (the visit's ID read as a number) paid 10 kn on the
    // visit's day (its Datum "dd.mm.yy").
    bool paid(const QString& patientId, const QString& visitDay) const;

private:
    QSet<std::pair<qint64, qint64>> keys_;  // patient, Julian day
    mutable QHash<QString, QDate> days_;     // the visits' days read
};

// Why a visit fails the monthly visit test, as the message that names it; empty
// when it passes. A supplementary-card number passes from minSupplementary
// characters on. A visit without exemption, card or co-payment passes when
// cardFromRegister, given, finds a card for it (and fills it in).
QString monthlyVisitFault(const Row& visit, int minSupplementary, const CoPaymentsOfTen& coPayments,
                          const std::function<bool(const Row&)>& cardFromRegister = {});

// The message of a visit with neither an exemption, a supplementary card nor a
// co-payment.
QString noCoPaymentMessage(const Row& visit);

// ---- the reports -------------------------------------------------------------------

// The code groups of the printed visit (0 to 3), by the third character of the code.
int codeGroup(const QString& code);

// Asks for the output and the month, checks every visit and prints the month.
void printMonthlyPaperReport();

// The day-by-day page of visits, prescriptions and referrals of a month.
void printPrescriptionReferralUse();

}  // namespace reports
