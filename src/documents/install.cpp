/*
 * Registers each patient-document window class with the UI registry under a name, so other windows
 * can look it up with ui::windowByName.
 */
#include "documents/install.h"

#include "documents/ispric.h"
#include "documents/izjnovpac.h"
#include "documents/izjsvn.h"
#include "documents/poprpismo.h"
#include "documents/prijozljede.h"
#include "documents/putnalog.h"
#include "documents/sanprij.h"
#include "documents/skeniranje.h"
#include "platform/ui/registry.h"

namespace documents {

// Where a constructor is shown, the name given here is the one that class passes to ui::Window,
// e.g. "ispric" and "poprpismo". A mismatch would make lookups by this name miss the window.
void installDocumentWindows()
{
    ui::registerWindow<ispric>(QStringLiteral("ispric"));
    ui::registerWindow<izjnovpac>(QStringLiteral("izjnovpac"));
    ui::registerWindow<izjsvn>(QStringLiteral("izjsvn"));
    ui::registerWindow<poprpismo>(QStringLiteral("poprpismo"));
    ui::registerWindow<prijozljede>(QStringLiteral("prijozljede"));
    ui::registerWindow<putnalog>(QStringLiteral("putnalog"));
    ui::registerWindow<sanprij>(QStringLiteral("sanprij"));
    ui::registerWindow<skeniranje>(QStringLiteral("skeniranje"));
}

}  // namespace documents
