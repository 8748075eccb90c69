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
    qint64 visitBr = 0;          // the visit row; 0 with none
};

// The main window's current visit; all empty when the main window is not loaded or
// stands on no visit.
CoPaymentVisit currentCoPaymentVisit();

// Writes the supplementary card number (Dopunsko) into a visit row: through the main
// window when that row is its current visit, so that the window shows it, else
// straight into the register. Database errors go to the caller.
void writeVisitSupplementaryCard(qint64 visitBr, const QString& card);

}  // namespace insurance
