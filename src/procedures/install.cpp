/*
 * Registers the three register windows in the UI registry under their names, so each can be
 * created and opened by that name.
 */
#include "procedures/install.h"

#include "platform/ui/registry.h"
#include "procedures/evidenc.h"
#include "procedures/izvanstand.h"
#include "procedures/skupnipostupci.h"

namespace procedures {

void installRegisterWindows()
{
    ui::registerWindow<izvanstand>(QStringLiteral("izvanstand"));
    ui::registerWindow<skupnipostupci>(QStringLiteral("skupnipostupci"));
    ui::registerWindow<evidenc>(QStringLiteral("evidenc"));
}

}  // namespace procedures
