#pragma once
// What the co-payment window reads of the main window's current visit, and the one
// field of it that the supplementary insurers' answers write.
#include <QString>
#include <QStringList>

namespace insurance {

struct CoPaymentVisit {
    QString patientId;        // the register id as the visit holds it; empty with no patient
    QString surname;
    QString firstName;
    QString date;             // "dd.MM.yy" as the visit holds it
    QStringList procedureCodes;  // D00 to D15, in slot order
};

// The main window's current visit; all empty when the main window is not loaded or
// stands on no visit.
CoPaymentVisit currentCoPaymentVisit();

}  // namespace insurance
