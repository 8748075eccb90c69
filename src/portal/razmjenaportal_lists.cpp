// The portal window's list download: the request for the month's zip, its arrival,
// and the portal's own page for the old way of working.
#include "core/companion/agent.h"
#include "core/companion/queue.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "portal/exchange.h"
#include "portal/insuredlist.h"
#include "portal/listdownload.h"
#include "portal/razmjenaportal.h"
#include "startup/localsettings.h"

namespace portal {

void razmjenaportal::Command2_Click()
{
    // The list download uses the same gate as the uploads: no request while the indicator is red.
    if (indicatorRed()) {
        ui::msg(QStringLiteral(
            "Trenutno ne možete poslati fajl na HZZO portal - pričekajte dok polje Razmjena podataka poplavi!"));
        return;
    }
    if (!core::isCompanionAgentAlive(core::AgentSite::InsurerRequest))
        return;
    // Disables the single-file send button; only Command9_Click or brisanje enables it again.
    Command1->setEnabled(false);
    // The zip request carries the value 1 in column 1 and replaces portalRequestId.
    request(QStringLiteral("CWS_ListaPacijenataLastZip"), {{1, 1}});
}

void razmjenaportal::Command3_Click()
{
    QString site = startup::localSetting(QString::fromLatin1(startup::settingkey::insurerPortalSite)).trimmed();
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    // An empty setting opens nothing and shows no message.
    if (!site.isEmpty())
        ui::launcher().openUrl(site + QStringLiteral("/wps/myportal"));
}

void razmjenaportal::provporlz()
{
    QString downloaded;
    try {
        db::Database kovra(core::kovraDatabaseName);
        // The answer is looked up by the latest request id, so a later request of another kind
        // hides the zip's answer.
        const core::QueueStatus q = core::readQueueRow(kovra, portalRequestId);
        if (q.state == core::QueueState::Missing)
            return;
        // A failure is shown; whatever the companion answered is read all the same.
        const db::Value exception = q.row[QStringLiteral("Exception")];
        if (!exception.isNull())
            setStatus(Label2[3], exceptionStatusText(exception.toString()));
        const auto rows = kovra.rows(
            QStringLiteral("SELECT Datoteka FROM CWS_O_ListaPacijenataLastZip WHERE IdZahtjeva = ? LIMIT 1"),
            {portalRequestId});
        // With no answer row or no file name yet there is nothing to receive, and the method
        // returns quietly.
        if (rows.empty() || rows[0][0].isNull())
            return;
        downloaded = rows[0][0].toString();
    } catch (const db::Error& e) {
        // Database errors go into the status label instead of a message box.
        setStatus(Label2[3], QStringLiteral("Odgovor portala nije pročitan: ") + e.message());
        return;
    }

    // The companion names the file as its own computer sees it.
    const QString local = acceptableDownloadName(downloaded) ? paths::map(downloaded).value_or(downloaded) : downloaded;
    const DownloadNames names = downloadNames(downloaded, pclock::now());
    const ReceivedZip received = receiveListZip(downloaded, local, names);
    // Any receive failure is shown as the single-file status, and no import follows.
    if (!received.failure.isEmpty()) {
        setStatus(Label2[3], received.failure);
        return;
    }
    QString done =
        QStringLiteral("Fajl je uspješno preuzet s portala! Molim kliknite na OK za nastavak učitavanja podataka!");
    // Files left out of the zip are listed under the success message.
    if (!received.leftOut.isEmpty()) done += QStringLiteral("\r\n\r\n") + received.leftOut;
    ui::msg(done);
    // The import starts only after the message, using the tail of the names worked out from the
    // download name and the time.
    importInsuredList(names.tail);
}

}  // namespace portal
