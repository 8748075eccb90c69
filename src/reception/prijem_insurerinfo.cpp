#include "reception/prijem_insurerinfo.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace reception {

InsurerMenuActions& insurerMenuActions()
{
    static InsurerMenuActions actions;
    return actions;
}

namespace {

QMenu* menuOf(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* m = bar->findChild<QMenu*>(name);
    return m ? m : ui::addMenu(bar, name, caption);
}

QString caption(prijem* w, const QString& control) { return w->ctl(control)->property("text").toString(); }

}  // namespace

void buildInsurerMenus(prijem* w)
{
    QMenuBar* bar = w->menuBar();
    QMenu* cezih = menuOf(bar, QStringLiteral("cezihmenu"), QStringLiteral("    Cezih    "));
    QObject::connect(ui::addMenuItem(cezih, QStringLiteral("infopac"), QStringLiteral("Informacije o pacijentu")),
                     &QAction::triggered, w, [w] {
                         // The patient is loaded even when the window is then refused.
                         w->ucitpodpac();
                         if (caption(w, QStringLiteral("Label2(0)")).trimmed().isEmpty()) {
                             ui::msg(QStringLiteral("Molim najprije izaberite pacijenta!"));
                             return;
                         }
                         if (ui::Window* info = ui::windowByName(QStringLiteral("hzzoinfopac")))
                             ui::openFrom(w, info);
                     });

    QMenu* serv = menuOf(bar, QStringLiteral("serv"), QStringLiteral("    Servis    "));
    serv->addSeparator();
    QObject::connect(ui::addMenuItem(serv, QStringLiteral("raskopzipf"), QStringLiteral("Učitaj podatke iz fajla s HZZO portala")),
                     &QAction::triggered, w, [] {
                         if (insurerMenuActions().loadInsuredList) insurerMenuActions().loadInsuredList();
                     });
    // How far the list's import has come: shown over the window's lower left corner
    // while it runs.
    auto* progress = ui::make<QLabel>(w, QStringLiteral("Label1(2)"), QString());
    progress->setStyleSheet(QStringLiteral("QLabel { background: #ffffc0; font-weight: bold; padding: 4px; }"));
    progress->move(10, 10);
    progress->hide();
    serv->addSeparator();
    QObject::connect(ui::addMenuItem(serv, QStringLiteral("proviskDZO"), QStringLiteral("Provjera iskaznice osn. i dop. osig.")),
                     &QAction::triggered, w, [w] {
                         if (insurerMenuActions().checkInsuranceStatus)
                             insurerMenuActions().checkInsuranceStatus(caption(w, QStringLiteral("Label2(3)")).trimmed());
                     });
    QObject::connect(ui::addMenuItem(serv, QStringLiteral("proviskcro"), QStringLiteral("Provjera iskaznice Croatia dopunsko")),
                     &QAction::triggered, w, [w] {
                         if (insurerMenuActions().checkCroatiaCard)
                             insurerMenuActions().checkCroatiaCard(caption(w, QStringLiteral("Label2(3)")).trimmed());
                     });
}

}  // namespace reception
