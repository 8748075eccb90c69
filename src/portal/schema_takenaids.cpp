#include "portal/schema_takenaids.h"

#include "platform/schema/schema.h"

namespace portal {

using namespace schema;

void declareTakenAidsTables()
{
    // Columns 1 to 8 hold the list's texts as they stand; the viewer orders by
    // surname, first name and date.
    declare({"HZZOProtetika.mdb", "HZZOProtetika",
             {counter("ID"), text("Prezime"), text("Ime"), text("BrojOsigOsobe", 11), text("Datum"), text("Podatak5"),
              text("Podatak6"), text("Podatak7"), text("Podatak8")},
             {},
             {}});
}

}  // namespace portal
