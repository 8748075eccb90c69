/*
 * Registers the recept, mkb and lista windows under their names, then has the
 * dispensed-prescriptions part register its own window.
 */
#include "prescriptions/install.h"

#include "platform/ui/registry.h"
#include "prescriptions/lista.h"
#include "prescriptions/mkb.h"
#include "prescriptions/realiziranirecepti.h"
#include "prescriptions/recept.h"

namespace prescriptions {

void installPrescriptionWindows()
{
    ui::registerWindow<recept>(QStringLiteral("recept"));
    ui::registerWindow<mkb>(QStringLiteral("mkb"));
    ui::registerWindow<lista>(QStringLiteral("lista"));
    installDispensedPrescriptions();
}

}  // namespace prescriptions
