/*
 * Shows today's national insurer answer about the main window's patient as styled text, and copies
 * that answer into the patient register on leaving. refresh gets runs and values from
 * readInsurerInfo, keeps the values in values_ and replays the runs into the rich text box. back
 * passes values_ and the patient id read from the main window to updateRegisterFromInsurerInfo,
 * then shows the main window again. Every activation refreshes, so what back writes is what the
 * box last showed. installInsurerInfo registers the window and fills the main window's insurer
 * menu callbacks.
 */
#include "insurance/hzzoinfopac.h"

#include "core/companion/requests.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"
#include "portal/insurancecheck.h"
#include "portal/insuredlist.h"
#include "reception/prijem_insurerinfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace insurance {

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = ui::make<QPushButton>(parent, name, caption);
    b->setStyleSheet(QStringLiteral("background-color: rgb(233, 242, 249);"));
    return b;
}

// The patient of the main window's current visit (0 when none is shown).
qint64 currentPatientId()
{
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    if (!main)
        return 0;
    // The id is parsed from the label text of the main window, and text that is not a number gives
    // 0.
    return main->ctl(QStringLiteral("Label2(3)"))->property("text").toString().trimmed().toLongLong();
}

}  // namespace

hzzoinfopac::hzzoinfopac() : ui::Window(QStringLiteral("hzzoinfopac"))
{
    setWindowTitle(QStringLiteral("Info o pacijentu - podaci iz HZZO-a na današnji dan"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    resize(ui::twipsToPixels(15240), ui::twipsToPixels(10710));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 219, 240));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* grid = new QGridLayout(this);
    grid->setMenuBar(menuBar());
    rt1 = ui::make<ui::RichTextView>(this, QStringLiteral("rt1"));
    rt1->setReadOnly(true);
    grid->addWidget(rt1, 0, 0, 1, 3);
    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("Osvježi - ponovno provjeri pristigle podatke"));
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("Ponovno zatraži informacije o pacijentu"));
    grid->addWidget(Command1, 1, 0);
    grid->setColumnStretch(1, 1);
    grid->addWidget(Command2, 1, 2);
    connect(Command1, &QPushButton::clicked, this, &hzzoinfopac::refresh);
    // This asks the companion program again. A request that cannot be queued is shown as a
    // warning, and the window stays open.
    connect(Command2, &QPushButton::clicked, this, [] {
        try {
            core::queuePatientInfoQuery();
        } catch (const db::Error& e) {
            ui::msg(QStringLiteral("Zahtjev za informacije o pacijentu nije upisan: ") + e.message(), {},
                    ui::Icon::Warning);
        }
    });

    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &hzzoinfopac::back);
}

void hzzoinfopac::onActivate() { refresh(); }

void hzzoinfopac::refresh()
{
    const InsurerInfoDisplay d = readInsurerInfo(core::state().patientData, pclock::today());
    // values_ is replaced on every refresh, so back always writes the values of the last read and
    // never mixes two reads.
    values_ = d.values;
    rt1->clearAll();
    // Every run sets size, weight and colour before its text goes in, so no style carries over
    // from the run before.
    for (const StyledRun& r : d.runs) {
        rt1->setSelFontSize(r.size);
        rt1->setSelBold(r.bold);
        rt1->setSelColor(r.color);
        rt1->insertText(r.text);
    }
    rt1->setSelStart(0);
}

void hzzoinfopac::back()
{
    // A register error does not stop the return: the warning is shown and the main window still
    // comes back. updateRegisterFromInsurerInfo itself writes nothing when no answer was shown or
    // the row is another person.
    try {
        updateRegisterFromInsurerInfo(currentPatientId(), values_, core::state().practiceData.doctorCode(),
                                      pclock::today());
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Podaci HZZO-a nisu upisani u popis pacijenata: ") + e.message(), {},
                ui::Icon::Warning);
    }
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem")))
        main->showWindow();
    hideWindow();
}

void installInsurerInfo()
{
    ui::registerWindow<hzzoinfopac>(QStringLiteral("hzzoinfopac"));
    reception::InsurerMenuActions& a = reception::insurerMenuActions();
    // Both callbacks take the patient id as text and pass it unchanged to the portal checks.
    a.checkCroatiaCard = [](const QString& patientId) { portal::checkCroatiaCard(patientId); };
    a.checkInsuranceStatus = [](const QString& patientId) { portal::checkInsuranceStatus(patientId); };
    portal::installInsuredListImport();
}

}  // namespace insurance
