/*
 * Registers the two invoice register windows under their names, so that other windows can open
 * either one by that name.
 */
#include "injuryinvoices/install.h"

#include "injuryinvoices/osrac.h"
#include "injuryinvoices/ozljnaradu.h"
#include "platform/ui/registry.h"

namespace injuryinvoices {

void installInjuryInvoiceWindows()
{
    ui::registerWindow<ozljnaradu>(QStringLiteral("ozljnaradu"));
    ui::registerWindow<osrac>(QStringLiteral("osrac"));
}

}  // namespace injuryinvoices
