#include "reception/schema.h"
#include "platform/schema/schema.h"

namespace reception {
void declareSchema() {}
}  // namespace reception
