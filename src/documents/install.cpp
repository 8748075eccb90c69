#include "documents/install.h"

#include "documents/ispric.h"
#include "documents/izjnovpac.h"
#include "platform/ui/registry.h"

namespace documents {

void installDocumentWindows()
{
    ui::registerWindow<ispric>(QStringLiteral("ispric"));
    ui::registerWindow<izjnovpac>(QStringLiteral("izjnovpac"));
}

}  // namespace documents
