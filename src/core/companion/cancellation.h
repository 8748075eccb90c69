#pragma once
// Cancellation requests of messages the network has accepted (an e-prescription, an
// e-referral, a visit report): one request row in Storno of kovradb.mdb and its queue
// row "Storno_NMW"; the companion sends the cancellation and writes OStorno once the
// network confirms it. Every cancellation of the program is written here.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace core {

inline const QString cancelledPrescriptionType = QStringLiteral("ReceptHRV");
inline const QString cancelledReferralType = QStringLiteral("SKZZIBOLUputnica2");
inline const QString cancelledVisitReportType = QStringLiteral("IzvjesceOPosjetuStomatologu");

// The visit-report links that go with the cancelled message: the next visit report
// no longer lists it.
struct CancelledLinks {
    // An e-prescription: its own visit, its identifier and the drug codes of its lines.
    qint64 visit = 0;
    QString prescriptionId;
    QStringList drugCodes;
    // An e-referral: its identifier.
    QString referralId;
};

enum class CancellationOutcome { Queued, AlreadyRequested };

// Writes the request row (a kind-20 counter value, the cancellation's identifier,
// now, the cancelled message's request id and type), then, once it is stored, its
// queue row, then deletes the message's links from Vuru.mdb. The test that no
// cancellation was requested yet and the request row are one immediate
// transaction: a second request, from this or another workstation, is refused
// (AlreadyRequested, nothing written). Database errors go to the caller; when the
// request row could not be written, no queue row is written either.
CancellationOutcome queueCancellationRequest(const QString& messageType, const QString& requestId,
                                             const CancelledLinks& links);

// The cancellation's identifier: the doctor's code, now as "YYYYMMDDHHmmSS", a
// pseudo-random number from 10 to 98 and the kind-20 counter (6 digits) just handed out.
QString cancellationIdentifier();

// The two states of a sent message, by its request id (the RequestId of its queue row).
bool cancellationRequested(db::Database& kovradb, const QString& requestId);
bool cancellationConfirmed(db::Database& kovradb, const QString& requestId);

}  // namespace core
