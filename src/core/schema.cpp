/*
 * Declares the state, companion and print tables, in that order.
 */
#include "core/schema.h"

namespace core {
void declareSchema()
{
    declareStateTables();
    declareCompanionTables();
    declarePrintTables();
}
}  // namespace core
