// Tables of the practice's own lists kept in the practice-data window: the
// institution headings of private invoices, the private procedures with their
// prices and the price list of drugs and materials. Column order is part of each
// definition: the invoice windows read these tables by position.
#include "platform/schema/schema.h"
#include "startup/schema.h"

namespace startup {

using namespace schema;

void declareSettingsTables()
{
    // The table always keeps at least one heading, so a new installation starts
    // with one empty row for the practice to fill.
    declare({"Pelko.mdb", "UstanoveRacuni",
             {counter("ID"), text("KratkiNaziv"), text("Naziv1red"), text("Naziv2red"), text("Naziv3red"),
              text("Naziv4red"), text("Naziv5red")},
             {},
             [](db::Database& d) { d.exec(QStringLiteral("INSERT INTO UstanoveRacuni DEFAULT VALUES")); }});
    declare({"Pelko.mdb", "PrivatniPostupci",
             {counter("ID"), text("Sifra", 6), text("Naziv"), double_("Cijena")}, {}, {}});
    // Filled by the drug list: 1 name, 2 code, 4 form and pack, 5 unit price; 6 the
    // kind ("L" drug, "M" material) that invoice items carry.
    declare({"Pelko.mdb", "Lijekovi",
             {counter("ID"), text("Naziv"), text("Sifra"), text("Jedinica"), text("Oblik"), double_("Cijena"),
              text("Vrsta", 1)},
             {}, {}});
}

}  // namespace startup
