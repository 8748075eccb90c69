#include "patients/schema.h"
#include "platform/schema/schema.h"

namespace patients {
void declareSchema() {}
}  // namespace patients
