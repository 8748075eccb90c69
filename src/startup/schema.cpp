/*
 * Declares this subsystem's tables, which are only the settings tables.
 */
#include "startup/schema.h"
#include "platform/schema/schema.h"

namespace startup {
void declareSchema()
{
    declareSettingsTables();
}
}  // namespace startup
