// Choosing the visit's patient from the main window: the patient chooser, the
// new-patient entry.
#include "patients/izborpacpop.h"
#include "patients/mainvisit.h"
#include "patients/upnovpac.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QGridLayout>

namespace reception {

void prijem::buildPatientOpeners()
{
    // The register windows run the visit's procedures through these when a patient
    // is chosen.
    patients::mainVisitProcedures() = {
        [this] { novpos_Click(); },
        [this] { ucitpodpac(); },
        [this] { upisznacdtp(); },
        [this] { return storeVisit(); },
    };

    QWidget* navPanel = Text3->parentWidget();
    auto* links = static_cast<QGridLayout*>(navPanel->layout());
    auto* chooser =
        ui::make<ui::LinkLabel>(navPanel, QStringLiteral("al2(1)"), QStringLiteral("Izbor pacijenta iz popisa (F9)"));
    auto* newPatient = ui::make<ui::LinkLabel>(navPanel, QStringLiteral("al2(2)"), QStringLiteral("Upis novog pacijenta"));
    links->addWidget(chooser, links->rowCount(), 0, 1, 2);
    links->addWidget(newPatient, links->rowCount(), 0, 1, 2);
    connect(chooser, &ui::LinkLabel::clicked, this, [this] { guarded([this] { openPatientChooser(); }); });
    connect(newPatient, &ui::LinkLabel::clicked, this, [this] { guarded([this] { openNewPatient(); }); });
}

void prijem::openPatientChooser() { ui::window<patients::izborpacpop>()->showWindow(); }

void prijem::openNewPatient()
{
    novpos_Click();
    ui::window<patients::upnovpac>()->showWindow();
}

}  // namespace reception
