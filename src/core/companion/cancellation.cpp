/*
 * Queues the cancellation of a message the network accepted. The check for an existing request,
 * the request row in Storno and its queue row are written in one kovradb transaction. After that
 * commits, the cancelled message's report links are deleted from Vuru.mdb in a second transaction.
 * The counter call must come before the insert, because the row's key is read from
 * state().lastCounterValue right after it.
 */
#include "core/companion/cancellation.h"

#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"

namespace core {

QString cancellationIdentifier()
{
    const SharedState& s = state();
    // The identifier ends with s.kindCounterDec, which is read after nextCounterValue in
    // queueCancellationRequest, so it carries the value just handed out.
    const int random = int(prandom::next() * 89) + 10;
    return s.practiceData[PracticeData::DoctorCode].toString() + fmt::networkStamp(pclock::now()) +
           QString::number(random) + s.kindCounterDec;
}

bool cancellationRequested(db::Database& kovradb, const QString& requestId)
{
    return !kovradb.scalar(QStringLiteral("SELECT 1 FROM Storno WHERE IdentifikatorPoruke = ? LIMIT 1"), {requestId})
                .isNull();
}

bool cancellationConfirmed(db::Database& kovradb, const QString& requestId)
{
    return !kovradb.scalar(QStringLiteral("SELECT 1 FROM OStorno WHERE IdentifikatorPoruke = ? LIMIT 1"), {requestId})
                .isNull();
}

CancellationOutcome queueCancellationRequest(const QString& messageType, const QString& requestId,
                                             const CancelledLinks& links)
{
    db::Database kovradb(kovraDatabaseName);
    qint64 stornoId = 0;
    {
        db::Transaction tx(kovradb);
        // Returning here leaves before any row is written and without commit.
        if (cancellationRequested(kovradb, requestId)) return CancellationOutcome::AlreadyRequested;
        nextCounterValue(CancellationCounter);
        // The new request row takes the counter value stored by the call just before.
        stornoId = state().lastCounterValue;
        insertByPosition(kovradb, QStringLiteral("Storno"),
                         {{0, stornoId},
                          {1, cancellationIdentifier()},
                          {2, db::Value(pclock::now())},
                          {3, requestId},
                          {4, messageType}});
        // The cancellation always travels as "Storno_NMW", whatever the practice's suffix.
        // Its queue row is written with the request row: a request row left without one
        // would refuse every later request for the message as already made.
        addQueueRow(kovradb, QStringLiteral("Storno_NMW"), stornoId);
        tx.commit();
    }

    // This second phase runs only after kovradb has committed; if it fails, the request and queue
    // rows stay written while the links remain.
    db::Database vuru(QStringLiteral("Vuru.mdb"));
    db::Transaction tx(vuru);
    if (messageType == cancelledPrescriptionType) {
        vuru.exec(QStringLiteral("DELETE FROM HZZORecepti WHERE IdentifikatorRecepta = ?"), {links.prescriptionId});
        // Each drug line is removed by the prescription's visit number together with the drug
        // code, so only that visit's lines go.
        for (const QString& drug : links.drugCodes)
            vuru.exec(QStringLiteral("DELETE FROM HZJZRecepti WHERE IdentifikatorIzvjesca = ? AND SifraLijeka = ?"),
                      {links.visit, drug});
        vuru.exec(QStringLiteral("DELETE FROM SlucajIzvjesca WHERE IDentIzvjesca = ?"), {links.prescriptionId});
    } else if (messageType == cancelledReferralType) {
        vuru.exec(QStringLiteral("DELETE FROM SlucajIzvjesca WHERE IDentIzvjesca = ?"), {links.referralId});
        vuru.exec(QStringLiteral("DELETE FROM HZZOSKZZIBOLUputnice WHERE IdentifikatorUputnice = ?"),
                  {links.referralId});
    }
    tx.commit();
    return CancellationOutcome::Queued;
}

}  // namespace core
