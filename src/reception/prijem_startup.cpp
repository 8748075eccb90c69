// The start of the main window: its fixed labels, the tables it needs, the first
// new visit and the day-bound duties.
#include "core/companion/requests.h"
#include "core/loaders/catalogue_loader.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/startduties.h"
#include "startup/version.h"

#include <QBoxLayout>
#include <QFile>

namespace reception {

void prijem::buildStatusLine(QBoxLayout* root)
{
    auto* line = new QHBoxLayout;
    Label1_3 = ui::make<QLabel>(this, QStringLiteral("Label1(3)"));
    Label1_3->setAutoFillBackground(true);
    QFont bold = Label1_3->font();
    bold.setBold(true);
    Label1_3->setFont(bold);
    Label1_13 = ui::make<QLabel>(this, QStringLiteral("Label1(13)"));
    Label1_1 = ui::make<QLabel>(this, QStringLiteral("Label1(1)"));
    Label1_1->setToolTip(QStringLiteral("Oznaka radnog mjesta"));
    line->addWidget(Label1_3);
    line->addStretch();
    line->addWidget(Label1_13);
    line->addWidget(Label1_1);
    root->addLayout(line);
}

void prijem::startUp()
{
    Label1_13->setText(pclock::today().toString(QStringLiteral("dd.MM.yy")));
    // The version as the start window shows it; its last 8 characters are the
    // release date.
    QString version = QString::fromLatin1(startup::versionCaption);
    if (ui::Window* start = ui::loadedWindow(QStringLiteral("start")))
        version = start->ctl(QStringLiteral("Label3"))->property("text").toString();
    ctl(QStringLiteral("Label1(10)"))->setProperty("text", version);

    guarded([this] {
        // Through the window's own connections, which the register and the
        // diagnosis list open next: each new connection reads the schema again.
        core::loadProcedureButtons(Data1->database());
        core::loadCustomisation(Data1->database());
        core::loadDtpTable(Data2->database());
    });
    guarded([this] {
        Data1->refresh();
        bindFields();
        novpos_Click();
    });

    const core::PracticeData& pd = core::state().practiceData;
    const QString surname = pd[core::PracticeData::DoctorSurname].toString();
    Label1_3->setText(QStringLiteral(" Dr. ") + pd[core::PracticeData::DoctorFirstName].toString() + QLatin1Char(' ') +
                      surname);
    setWindowTitle(QStringLiteral("Dr. ") + surname);
    guarded([this] { layoutVisitGrid(); });

    const QString mark = paths::folderMark();
    QPalette pal = Label1_3->palette();
    const QColor back = workstationColour(mark);
    pal.setColor(QPalette::Window, back);
    // On the black of a workstation without a digit mark the doctor's name is written in white.
    pal.setColor(QPalette::WindowText, back.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black));
    Label1_3->setPalette(pal);
    Label1_1->setText(mark);

    if (dayDutiesEnabled()) dutiesBeforeShow(version);

    guarded([this] { openDiagnosisList(); });

    if (ui::Window* start = ui::loadedWindow(QStringLiteral("start"))) start->hide();
}

void prijem::dutiesBeforeShow(const QString& version)
{
    guarded([] { resetVisitLinksOnMonday(); });

    const QDate today = pclock::today();
    if (const std::optional<QDate> released = versionDate(version); released && upgradeDue(today, *released))
        ui::msg(QStringLiteral("Preporučuje se nadogradnja programa preko Interneta (Servis-Nadogradnja programa)\n"
                               "kako bi imali posljednju i najfunkcionalniju verziju programa!"));
    if (today.dayOfWeek() == Qt::Wednesday) {
        const std::optional<QString> library =
            paths::map(u"C:\\Program Files\\CezihCard\\Utility\\cezihCardDLL.dll");
        if (!library || !QFile::exists(*library))
            ui::msg(QStringLiteral(
                "Na ovom računalu nije instalirana smart kartica!\n"
                "Pomoću smart kartice možete usklađivati popis pacijenata i preuzeta pomagala te slati izvješća o "
                "sudjelovanjima u HZZO putem Interneta!\nNazovite Pelko za informacije!"));
    }
}

void prijem::startDutiesOnShow()
{
    const QDate today = pclock::today();
    const QString practiceCode = core::state().practiceData[core::PracticeData::PracticeCode].toString();
    for (const QString& reminder : monthStartReminders(today, practiceCode, paths::isMainComputer()))
        ui::msg(reminder);

    if (QFile::exists(QStringLiteral("Defektura.txt"))) {
        QString error;
        if (!importDrugShortages(&error))
            ui::msg(QStringLiteral("Popis nestašica lijekova (Defektura.txt) nije učitan; pokušat će se ponovno "
                                   "pri sljedećem pokretanju.\n") + error,
                    {}, ui::Icon::Warning);
    }
    if (today.dayOfWeek() == Qt::Tuesday || today.dayOfWeek() == Qt::Thursday)
        guarded([] { core::resendVisitReports(); });
    guarded([] { queueDentalStatusesOnce(); });
}

void prijem::onActivate()
{
    showAvailableItems();
    if (startDutiesDone_ || !dayDutiesEnabled()) return;
    startDutiesDone_ = true;
    startDutiesOnShow();
}

}  // namespace reception
