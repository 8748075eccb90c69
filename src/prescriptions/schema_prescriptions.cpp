// The practice's drug table and the national drug list. Both come whole with the
// drug-list upgrade; the windows read several of their fields by position.
#include "prescriptions/schema_prescriptions.h"

#include "platform/schema/schema.h"

namespace prescriptions {

using namespace schema;

void declarePrescriptionTables()
{
    // 3 BrPak, s and d are the practice's own and stay across a new drug list.
    declare({"Pelko.mdb", "Recepti",
             {counter("ID"), text("NazivLijeka"), text("Oblik"), text("BrPak"), text("Signatura"), double_("Cijena"),
              double_("Doplata"), text("Sifra", 10), text("SifraPakiranja"), text("Rp"), text("ListaVrijednost"),
              integer("Indikacija1"), integer("Indikacija2"), text("R1"), text("Doza"), text("Opis"),
              text("SifraIstovrsneSkupine"), text("BrJed"), text("Boja", 1), double_("JedCij"), text("GenerickoIme"),
              text("Defektura", 99), text("s"), text("d")},
             {}, {}});
    declare({"Lista.mdb", "Lista",
             {text("Zasticeno_ime_lijeka"), text("Genericko_ime"), text("Indik"), text("Rezerva3"),
              text("Oblik_lijeka"), text("Napomena"), double_("CijenaRacun"), double_("CijenaPakiranja"),
              text("Sifra_ATK"), text("OznakaDoplate"), text("Rezerva10"), text("Rezerva11"), text("Rezerva12"),
              text("Rezerva13"), double_("Dopl"), text("R1"), text("ListaVrijednost")},
             {}, {}});
    declare({"Lista.mdb", "Indikacije", {integer("Sifra"), memo("Tekst")}, {}, {}});
    declare({"Lista.mdb", "HalmedPisma", {text("Sifra"), memo("Tekst"), text("Adresa")}, {}, {}});

    // The documents issued for a case at a visit (e-prescriptions, e-referrals, aid
    // certificates): one row per document; the visit report reads them by position.
    declare({"Vuru.mdb", "SlucajIzvjesca",
             {counter("ID"), long_("IDPosjete"), long_("IDPac"), text("IDentIzvjesca"), long_("VrstaIzvjesca"),
              text("Dijagnoza"), text("SlucajIdent")},
             {"CREATE INDEX SlucajIzvjesca_SlucajIdent ON SlucajIzvjesca(SlucajIdent, IDPosjete)"}, {}});
    // The e-prescriptions of a visit, by position: 2 the identifier, 4 the drug code,
    // 5 the diagnosis, 6 the number of packages.
    declare({"Vuru.mdb", "HZZORecepti",
             {long_("ID"), long_("IdentifikatorIzvjesca"), text("IdentifikatorRecepta"), text("Rezerva3"),
              text("SifraLijeka"), text("SifraDijagnoze"), text("BrojPakiranja"), text("IDSlucaja")},
             {"CREATE INDEX HZZORecepti_Posjeta ON HZZORecepti(IdentifikatorIzvjesca, IDSlucaja)"}, {}});
}

}  // namespace prescriptions
