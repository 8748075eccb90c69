#include "documents/schema_documents.h"

#include "platform/schema/schema.h"

namespace documents {

void declareDocumentTables()
{
    using namespace schema;
    // One row per cover letter, dated with the day it was made. The last column is a
    // one-byte flag, always written as 0.
    declare({"Pelko.mdb",
             "PopratnoPismo",
             {counter("ID"), long_("IDPac"), date("Datum"), memo("Anamneza"), memo("Status"), text("Dg", 255),
              text("Th", 255), withDefault(byte_("Oznaka"), "0")},
             {"CREATE INDEX PopratnoPismo_IDPac ON PopratnoPismo (IDPac)"},
             {}});
}

}  // namespace documents
