/*
 * Adds the "Naručivanje" item to the main window's menu bar; a click opens the window registered
 * as "naruc" from the main window, and does nothing when no such window is registered.
 */
#include "reception/prijem_booking.h"

#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QMenuBar>

namespace reception {

void buildBookingItem(prijem* w)
{
    QAction* naru = w->menuBar()->addAction(QStringLiteral("    Naručivanje    "));
    naru->setObjectName(QStringLiteral("naru"));
    QObject::connect(naru, &QAction::triggered, w, [w] {
        if (ui::Window* book = ui::windowByName(QStringLiteral("naruc"))) ui::openFrom(w, book);
    });
}

}  // namespace reception
