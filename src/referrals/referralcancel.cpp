// Withdrawing an e-referral from the findings window: only one that the network
// received and did not refuse, and only once; the cancellation request itself and
// the removal of the visit-report links are the companion link's.
#include "core/companion/cancellation.h"
#include "core/companion/queue.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/richtext.h"
#include "referrals/referralanswers.h"
#include "referrals/skznalaz.h"

namespace referrals {

void skznalaz::cancelReferral()
{
    const QString notSent = QStringLiteral("Ne možete stornirati izabranu uputnicu jer nije ni realizirana!");
    const QString alreadyCancelled = QStringLiteral("Ova uputnica je već stornirana!");
    if (!Data2->isOpen() || !Data2->hasRow()) {
        ui::msg(QStringLiteral("Molim najprije odaberite uputnicu!"));
        return;
    }
    if (rt2->text().endsWith(cancelledMark)) {
        ui::msg(alreadyCancelled);
        return;
    }
    if (!ui::confirm(QStringLiteral("Želite li stornirati prikazanu uputnicu?"),
                     QStringLiteral("Potvrda storniranja uputnice")))
        return;
    const qint64 referralId = Data2->value(0).toInt();
    core::CancelledLinks links;
    links.referralId = Data2->value(1).toString();
    try {
        QString requestId;
        {
            db::Database kovradb(core::kovraDatabaseName);
            const ReferralQueueRow queue = referralQueueRow(kovradb, referralId);
            // Not yet sent, or failed: the network never had it, so there is nothing
            // to cancel. A sent one still waiting for its acknowledgement may go.
            if (!queue.exists || queue.requestId.isEmpty() || !queue.exception.isEmpty()) {
                ui::msg(notSent);
                return;
            }
            const auto ack = kovradb.rows(
                QStringLiteral("SELECT AckTypeCode FROM StatusPoruka WHERE RequestId = ? ORDER BY ID LIMIT 1"),
                {queue.requestId});
            if (!ack.empty() && ack.front()[0].toString() != QLatin1String("Accepted")) {
                ui::msg(notSent);
                return;
            }
            if (core::cancellationRequested(kovradb, queue.requestId)) {
                ui::msg(alreadyCancelled);
                return;
            }
            requestId = queue.requestId;
        }
        // A request written meanwhile by another workstation is refused here.
        if (core::queueCancellationRequest(core::cancelledReferralType, requestId, links) ==
            core::CancellationOutcome::AlreadyRequested) {
            ui::msg(alreadyCancelled);
            return;
        }
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Uputnica nije stornirana: baza podataka nije dostupna ili se u nju ne može "
                               "pisati.\n\n") +
                    e.message(),
                {}, ui::Icon::Warning);
        return;
    }
    ui::msg(QStringLiteral("Poruka za storniranje uputnice je poslana!"));
}

}  // namespace referrals
