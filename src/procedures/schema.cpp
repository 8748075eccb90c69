#include "procedures/schema.h"

#include "platform/schema/schema.h"

namespace procedures {

using namespace schema;

void declareSchema()
{
    // Group procedures per code and day; the monthly report for the insurer's portal
    // reads these columns by position.
    declare({"Pelko.mdb", "SkupniPostupci", {counter("ID"), text("DTP", 5), date("Datum"), integer("Kolicina")}, {}, {}});
    // The practice's own registers and their entries.
    declare({"Pelko.mdb", "Evidencije", {counter("ID"), text("Naziv")}, {}, {}});
    declare({"Pelko.mdb", "Evid",
             {counter("ID"), long_("Sfp"), date("Datum"), long_("IDEvid"), text("Napomena"), byte_("Oznaka")},
             {"CREATE INDEX Evid_IDEvid ON Evid(IDEvid, Datum)"}, {}});
}

}  // namespace procedures
