#include "app/allschemas.h"

#include "core/schema.h"
#include "patients/schema.h"
#include "procedures/schema.h"
#include "reception/schema.h"
#include "startup/schema.h"

namespace app {
void declareAllTables()
{
    core::declareSchema();
    startup::declareSchema();
    patients::declareSchema();
    reception::declareSchema();
    procedures::declareSchema();
}
}  // namespace app
