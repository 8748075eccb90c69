// The tables the prescriptions window writes when it sends or logs a prescription:
// the consumption log with its dictionaries in Pelko.mdb, and the visit links of
// Vuru.mdb that the visit report reads by position.
#include "prescriptions/schema_prescriptions.h"

#include "platform/schema/schema.h"

namespace prescriptions {

using namespace schema;

void declareEPrescriptionTables()
{
    // The log row is written by position: 0 the patient, 1 the day, 2 to 4 the
    // dictionary ids, 5 prevention, 6 the recommending specialist, 7 the diagnosis,
    // 8 unused, 9 a byte kept 0; the database numbers ID, by which the consumption
    // window removes a row.
    declare({"Pelko.mdb", "RpPotrosnja",
             {long_("Sfp"), date("Datum"), long_("SifraLijeka"), long_("Pakiranje"), long_("Signatura"),
              text("Prevencija", 1), text("PreporukaDrSifra", 8), text("Dg"), text("Rezerva8"), byte_("Oznaka"),
              counter("ID")},
             {"CREATE INDEX IF NOT EXISTS RpPotrosnja_Dan ON RpPotrosnja (Sfp, Datum)"}, {}});
    declare({"Pelko.mdb", "RpSifraLijeka", {counter("ID"), text("SifraLijeka")},
             {"CREATE INDEX IF NOT EXISTS RpSifraLijeka_Sifra ON RpSifraLijeka (SifraLijeka)"}, {}});
    declare({"Pelko.mdb", "RpPakiranje", {counter("ID"), text("Pakiranje", 99), double_("Brp")},
             {"CREATE INDEX IF NOT EXISTS RpPakiranje_Pakiranje ON RpPakiranje (Pakiranje)"}, {}});
    declare({"Pelko.mdb", "RpSignatura", {counter("ID"), text("Signatura", 99)},
             {"CREATE INDEX IF NOT EXISTS RpSignatura_Signatura ON RpSignatura (Signatura)"}, {}});

    // The documents issued for a case at a visit (e-prescriptions, e-referrals, aid
    // certificates): one row per document, never overwritten by another document;
    // the visit report reads them by position.
    declare({"Vuru.mdb", "SlucajIzvjesca",
             {counter("ID"), long_("IDPosjete"), long_("IDPac"), text("IDentIzvjesca"), long_("VrstaIzvjesca"),
              text("Dijagnoza"), text("SlucajIdent")},
             {"CREATE INDEX SlucajIzvjesca_SlucajIdent ON SlucajIzvjesca(SlucajIdent, IDPosjete)"}, {}});
    // The e-prescriptions of a visit, by position: 1 the visit, 2 the identifier, 3
    // nine zeros, 4 the drug code, 5 the diagnosis, 6 the number of packages, 7 the case.
    declare({"Vuru.mdb", "HZZORecepti",
             {long_("ID"), long_("IdentifikatorIzvjesca"), text("IdentifikatorRecepta"), text("Rezerva3"),
              text("SifraLijeka"), text("SifraDijagnoze"), text("BrojPakiranja"), text("IDSlucaja")},
             {"CREATE INDEX HZZORecepti_Posjeta ON HZZORecepti(IdentifikatorIzvjesca, IDSlucaja)"}, {}});
}

}  // namespace prescriptions
