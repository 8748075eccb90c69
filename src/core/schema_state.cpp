#include "core/schema.h"
#include "platform/schema/schema.h"

namespace core {
void declareStateTables() {}
}  // namespace core
