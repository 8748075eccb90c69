// The ICD-10 browser and the drug list, opened from the head of the service menu.
#include "core/state/sharedstate.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QMenu>
#include <QMenuBar>

namespace reception {

// Puts one action for each chooser at the head of the "serv" menu, and does nothing if that menu
// is absent. Each action opens the window of its name, sets the shared chooser return code to 1
// and hides this window.
void prijem::buildChooserMenus()
{
    QMenu* serv = menuBar()->findChild<QMenu*>(QStringLiteral("serv"));
    if (!serv) return;
    // When the menu is empty, value(0) gives a null pointer, and insertAction then appends the
    // actions.
    QAction* first = serv->actions().value(0);
    const struct {
        const char* item;
        const char* caption;
        const char* window;
    } choosers[] = {{"mkbe", "MKB", "mkb"}, {"listli", "Lista lijekova", "lista"}};
    for (const auto& c : choosers) {
        auto* a = new QAction(QString::fromUtf8(c.caption), serv);
        a->setObjectName(QLatin1String(c.item));
        const QString name = QLatin1String(c.window);
        // An action stays hidden while no window of that name is registered.
        a->setVisible(ui::windowKnown(name));
        // Each action goes before the same original first action, so "MKB" comes before "Lista
        // lijekova".
        serv->insertAction(first, a);
        connect(a, &QAction::triggered, this, [this, name] {
            ui::Window* target = ui::windowByName(name);
            if (!target) return;
            target->showWindow();
            core::state().chooserReturnCode = 1;
            hide();
        });
    }
}

}  // namespace reception
