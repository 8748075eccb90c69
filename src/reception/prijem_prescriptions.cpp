// Opening the prescriptions window for the patient of the current visit.
#include "core/state/sharedstate.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/patientload.h"
#include "reception/prijem.h"

#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>

namespace reception {

void prijem::buildPrescriptionOpener()
{
    QWidget* navPanel = Text3->parentWidget();
    auto* links = static_cast<QGridLayout*>(navPanel->layout());
    auto* link = ui::make<ui::LinkLabel>(navPanel, QStringLiteral("al2(9)"), QStringLiteral("Ispis recepta (F12)"));
    links->addWidget(link, links->rowCount(), 0, 1, 2);
    link->setVisible(ui::windowKnown(QStringLiteral("recept")));
    connect(link, &ui::LinkLabel::clicked, this, [this] { guarded([this] { openPrescriptions(); }); });

    // The ICD-10 browser and the drug list head the service menu.
    QMenu* serv = menuBar()->findChild<QMenu*>(QStringLiteral("serv"));
    if (!serv) return;
    QAction* first = serv->actions().value(0);
    const std::pair<const char*, const char*> choosers[] = {{"mkbe", "mkb"}, {"listli", "lista"}};
    for (const auto& [item, window] : choosers) {
        auto* a = new QAction(QLatin1String(item) == u"mkbe" ? QStringLiteral("MKB") : QStringLiteral("Lista lijekova"),
                              serv);
        a->setObjectName(QLatin1String(item));
        a->setVisible(ui::windowKnown(QLatin1String(window)));
        serv->insertAction(first, a);
        const QString name = QLatin1String(window);
        connect(a, &QAction::triggered, this, [this, name] {
            ui::Window* target = ui::windowByName(name);
            if (!target) return;
            target->showWindow();
            core::state().chooserReturnCode = 1;
            hide();
        });
    }
}

void prijem::openPrescriptions()
{
    if (!ui::windowKnown(QStringLiteral("recept")) && !ui::loadedWindow(QStringLiteral("recept"))) return;
    if (Label2[0]->text().isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite pacijenta!"));
        return;
    }
    if (!Data1->updateRecord()) return;
    if (!loadPatientData(Data1->database(), Label2[3]->text(), core::state().patientData)) {
        ui::msg(QStringLiteral("Pacijent nije pronađen u Popisu!"));
        return;
    }
    ui::Window* w = ui::windowByName(QStringLiteral("recept"));
    if (!w) return;
    w->showWindow();
    w->ctl(QStringLiteral("Label2"))->setProperty("text", Label2[3]->text());
    w->ctl(QStringLiteral("Text4"))->setProperty("text", Text6->text());
    hide();
    core::state().chooserReturnCode = 1;
}

}  // namespace reception
