// The insurer's branch offices by their three-digit code. The national list is not
// shipped: a new Lista.mdb gets a small demo set.
#include "reports/schema_reports.h"

#include "platform/schema/schema.h"

namespace reports {

using namespace schema;

void declareReportTables()
{
    Table t{"Lista.mdb", "Ispostave", {text("Sifra", 3), text("Naziv")}, {}, demoRows("Ispostave", "Ispostave.tsv")};
    t.referenceList = true;
    declare(std::move(t));
}

}  // namespace reports
