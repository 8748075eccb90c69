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
    // One row per printed ambulance transport order; the monthly reports count them
    // by Datum.
    declare({"Pelko.mdb",
             "SanitPrijevoz",
             {counter("ID"), long_("IDPac"), date("Datum"), text("SifraDg"), text("Polaziste"), text("Odrediste"),
              text("DatumPrijevoza"), integer("Vozilo"), integer("PolozajBolesnika"), memo("NapomenaPrijevoza"),
              withDefault(byte_("Oznaka"), "0")},
             {"CREATE INDEX SanitPrijevoz_IDPac ON SanitPrijevoz (IDPac)"},
             {}});
    // One row per printed front side of a travel order; deleted by ID. The lists show
    // them by date.
    declare({"Pelko.mdb",
             "PutniNalog",
             {counter("ID"), long_("Sfp"), date("Datum"), text("UpucujeSe"), text("Dg"), text("PrijevoznoSredstvo"),
              text("Pratitelj"), text("DjelatnostA"), text("DjelatnostB"), text("DjelatnostC"), text("DjelatnostD"),
              withDefault(byte_("Oznaka"), "0"), text("VrstaPregleda", 2), text("SifraSpecijalista")},
             {"CREATE INDEX PutniNalog_Sfp ON PutniNalog (Sfp)", "CREATE INDEX PutniNalog_Datum ON PutniNalog (Datum)",
              // The lists of orders read their columns of the orders from this index
              // alone, patient by patient: the register is then read in the order of its
              // keys (one page after another) instead of a patient here and there for
              // each order in date order, and one patient's orders come in date order.
              "CREATE INDEX PutniNalog_PoPacijentu ON PutniNalog (Sfp, Datum, ID, Dg, UpucujeSe, "
              "PrijevoznoSredstvo, Pratitelj)"},
             {}});
}

}  // namespace documents
