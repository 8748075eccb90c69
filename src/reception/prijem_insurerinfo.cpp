/*
 * Connects three insurer items of the service menu to the functions kept in the one shared
 * InsurerMenuActions, and creates the hidden label that shows the list import's progress. Each
 * trigger reads its function at click time, so a function installed after this runs is still used;
 * an empty one does nothing. Both card checks are given the trimmed text of the visit's ID label.
 */
#include "reception/prijem_insurerinfo.h"

#include "platform/ui/controls.h"
#include "reception/prijem.h"

#include <QLabel>
#include <QAction>

namespace reception {

// A function-local static: built on the first call, and the same object is returned to every
// caller afterwards.
InsurerMenuActions& insurerMenuActions()
{
    static InsurerMenuActions actions;
    return actions;
}

namespace {

// Reads the "text" property of a window control by its name, whatever kind of control it is.
QString caption(prijem* w, const QString& control) { return w->ctl(control)->property("text").toString(); }

}  // namespace

void buildInsurerMenus(prijem* w)
{
    QObject::connect(w->menuItem(QStringLiteral("raskopzipf")), &QAction::triggered, w, [] {
        if (insurerMenuActions().loadInsuredList) insurerMenuActions().loadInsuredList();
    });
    // How far the list's import has come: shown over the window's lower left corner
    // while it runs.
    auto* progress = ui::make<QLabel>(w, QStringLiteral("Label1(2)"), QString());
    progress->setStyleSheet(QStringLiteral("QLabel { background: #ffffc0; font-weight: bold; padding: 4px; }"));
    progress->move(10, 10);
    progress->hide();
    QObject::connect(w->menuItem(QStringLiteral("proviskDZO")), &QAction::triggered, w, [w] {
        if (insurerMenuActions().checkInsuranceStatus)
            insurerMenuActions().checkInsuranceStatus(caption(w, QStringLiteral("Label2(3)")).trimmed());
    });
    QObject::connect(w->menuItem(QStringLiteral("proviskcro")), &QAction::triggered, w, [w] {
        if (insurerMenuActions().checkCroatiaCard)
            insurerMenuActions().checkCroatiaCard(caption(w, QStringLiteral("Label2(3)")).trimmed());
    });
}

}  // namespace reception
