/*
 * Registers each of the six startup windows with the window registry under its own name, so the
 * main window can open it by that name. It has to run before any of them is opened by name.
 */
#include "startup/install.h"

#include "platform/ui/registry.h"
#include "startup/opcipodaci.h"
#include "startup/pregbaz.h"
#include "startup/pregdiskcd.h"
#include "startup/prilagodba.h"
#include "startup/racunpelko.h"
#include "startup/snimanjeracunadz.h"

namespace startup {

void installStartupWindows()
{
    ui::registerWindow<opcipodaci>(QStringLiteral("opcipodaci"));
    ui::registerWindow<prilagodba>(QStringLiteral("prilagodba"));
    ui::registerWindow<pregbaz>(QStringLiteral("pregbaz"));
    ui::registerWindow<pregdiskcd>(QStringLiteral("pregdiskcd"));
    ui::registerWindow<racunpelko>(QStringLiteral("racunpelko"));
    ui::registerWindow<snimanjeracunadz>(QStringLiteral("snimanjeracunadz"));
}

}  // namespace startup
