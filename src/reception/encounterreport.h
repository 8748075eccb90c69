#pragma once
// The dental encounter report of a closed visit, for the national network: the
// report row, one row per case of the visit with the case's corrections,
// complications, procedures, treatments on teeth, documents, e-referrals and
// e-prescriptions, and last the queue row that lets the companion send it. All of
// it is written in one transaction of kovradb.mdb, so that the companion never
// sees a part of a report.
#include "core/state/patientdata.h"

#include <QDate>
#include <QString>
#include <array>

namespace reception {

struct ReportSlot {
    QString code;
    QString quantity;
    QString diagnosis;
    QString tooth;
};

// What the report takes from the visit.
struct ReportVisit {
    qint64 br = 0;
    qint64 patientId = 0;
    QDate day;
    QString time;          // "HH:mm:ss" or "HH:mm"
    QString exemption;     // Oslobodjen
    QString supplementary; // Dopunsko
    bool coPaymentFound = false;
    std::array<ReportSlot, 16> lines;
};

// Writes the report and its queue row; returns the report's id. Throws db::Error
// (nothing of the report stays then) when a database cannot be read or written.
qint64 writeEncounterReport(const ReportVisit& visit, const core::PatientData& patient);

// The report identifier: the doctor's code, the time "yyyyMMddHHmmss", two random
// digits (10 to 98) and the report counter's six digits.
QString reportIdentifier(const QString& doctorCode, const QDateTime& now, double random, const QString& counterDec);

}  // namespace reception

namespace reception {

// A cancellation of the report of a visit: the report of this patient (first name,
// surname, birth date) whose visit lies on the visit's day, at the visit's time
// when that is known, newest first.
struct ReportToCancel {
    QString firstName;
    QString surname;
    QDate birthDate;
    QDate day;
    QString time;  // "HH:mm:ss" or "HH:mm"; empty: any time of the day
};
enum class CancelOutcome { Queued, NotFound, NotSent, AlreadyRequested };
// Queues the cancellation of the report (its Storno row and queue row) when the
// report was found and the companion has sent it; otherwise writes nothing. A
// report whose cancellation was requested already, also from another workstation,
// is not requested again.
CancelOutcome queueReportCancellation(const ReportToCancel& which);

}  // namespace reception
