#include "procedures/schema.h"

#include "platform/schema/schema.h"

namespace procedures {

using namespace schema;

void declareSchema()
{
    // Procedures the patient pays for himself, with the amount charged; the period
    // report reads these columns by position.
    declare({"Pelko.mdb", "IzvanstandPostupci",
             {counter("ID"), long_("IDPac"), date("Datum"), text("Prezime", 50), text("Ime", 50), date("DatRodj"),
              text("MBO", 20), text("Postupak1", 255), text("Postupak2", 255), text("Postupak3", 255),
              text("Postupak4", 255), text("Postupak5", 255), currency("Iznos")},
             {}, {}});
    // Group procedures per code and day; the monthly report for the insurer's portal
    // reads these columns by position.
    declare({"Pelko.mdb", "SkupniPostupci", {counter("ID"), text("DTP", 5), date("Datum"), integer("Kolicina")}, {}, {}});
    // The practice's own registers and their entries.
    declare({"Pelko.mdb", "Evidencije", {counter("ID"), text("Naziv")}, {}, {}});
    declare({"Pelko.mdb", "Evid",
             {counter("ID"), long_("Sfp"), date("Datum"), long_("IDEvid"), text("Napomena"), byte_("Oznaka")},
             // A register's entries in date order with what its report prints, read from
             // the index alone (an older installation keeps its narrower index beside it).
             {"CREATE INDEX EvidPoDatumu ON Evid(IDEvid, Datum, ID, Sfp, Napomena)"}, {}});
}

}  // namespace procedures
