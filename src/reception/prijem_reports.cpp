// The visit reports on the network's menu: the day's answers of the network, and
// the cancellation of the current visit's report.
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "reception/closechecks.h"
#include "reception/dailyoverview.h"
#include "reception/prikazrtf.h"
#include "platform/format.h"
#include "platform/ui/registry.h"
#include "reception/encounterreport.h"
#include "reception/prijem.h"

#include <QMenu>
#include <QMenuBar>

namespace reception {

void prijem::buildReportMenus()
{
    connect(menuItem(QStringLiteral("dnevnipregpor")), &QAction::triggered, this,
            [this] { guarded([this] { dailyMessages(); }); });
    connect(menuItem(QStringLiteral("stornposj")), &QAction::triggered, this,
            [this] { guarded([this] { cancelVisitReport(); }); });
}

void prijem::dailyMessages()
{
    const QString answer =
        ui::inputBox(QStringLiteral("Za koji datum želite dnevni pregled poruka (datum u formatu dd.mm.gg ili ddmmgg)"),
                     QStringLiteral("PELKO"), fmt::visitDate(pclock::today()));
    if (answer.isEmpty()) return;
    const QDate day = overviewDay(answer, pclock::today());
    if (!day.isValid()) {
        ui::msg(QStringLiteral("Neispravno upisan datum. Datum mora biti u formatu dd.mm.gg"));
        return;
    }
    const DailyOverview overview = readDailyOverview(day);
    auto* viewer = ui::window<prikazrtf>();
    showDailyOverview(viewer->box(), overview);
    viewer->showWindow();
}

void prijem::cancelVisitReport()
{
    if (!Data1->isOpen() || !Data1->hasRow() || Data1->value(QStringLiteral("Prezime")).toString().isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite pacijenta!"));
        return;
    }
    if (!Data1->value(QStringLiteral("CezihKrajPregleda")).toBool()) {
        ui::msg(QStringLiteral("Posjeta nije zaključena i ne može se stornirati!"));
        return;
    }
    ReportToCancel which;
    which.firstName = Data1->value(QStringLiteral("Ime")).toString();
    which.surname = Data1->value(QStringLiteral("Prezime")).toString();
    which.birthDate = visitBirthDate(Data1->value(QStringLiteral("DatRodj")).toString(), pclock::today());
    which.day = visitDay(Data1->value(QStringLiteral("Datum")).toString());
    which.time = Data1->value(QStringLiteral("Vrijeme")).toString();
    switch (queueReportCancellation(which)) {
    case CancelOutcome::NotFound:
        ui::msg(QStringLiteral("Izvješće o ovoj posjeti nije pronađeno!"));
        return;
    case CancelOutcome::NotSent:
        ui::msg(QStringLiteral("Izvješće o posjeti još nije poslano i ne može se stornirati!"));
        return;
    case CancelOutcome::AlreadyRequested:
        ui::msg(QStringLiteral("Storniranje izvješća o ovoj posjeti već je zatraženo!"));
        return;
    case CancelOutcome::Queued:
        break;
    }
    // The visit is open again, and stays so even when the program ends now.
    Data1->setValue(QStringLiteral("CezihKrajPregleda"), false);
    Data1->updateRecord();
    ui::msg(QStringLiteral("Izvješće o posjeti je stornirano!"));
}

}  // namespace reception
