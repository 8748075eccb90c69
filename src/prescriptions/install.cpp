#include "prescriptions/install.h"

#include "platform/ui/registry.h"
#include "prescriptions/recept.h"

namespace prescriptions {

void installPrescriptionWindows()
{
    ui::registerWindow<recept>(QStringLiteral("recept"));
}

}  // namespace prescriptions
