// The dental doctors by their insurer code. The national list is not shipped: a new
// Lista.mdb gets a small demo set.
#include "insurance/schema_insurerinfo.h"

#include "platform/schema/schema.h"


namespace insurance {

using namespace schema;

void declareInsurerInfoTables()
{
    Table t{"Lista.mdb", "Stomatolozi", {text("SifraDr"), text("Ime"), text("Prezime")},
            {"CREATE UNIQUE INDEX Stomatolozi_SifraDr ON Stomatolozi(SifraDr)"},
            demoRows("Stomatolozi", "Stomatolozi.tsv")};
    t.referenceList = true;
    declare(std::move(t));
}

}  // namespace insurance
