// The items of prosthetic invoices, the two prosthetic price lists and the drawers
// of billable DTP items. The invoice windows address most of these fields by
// position.
#include "invoices/schema_invoices.h"

#include "platform/schema/schema.h"

namespace invoices {

using namespace schema;

void declareInvoiceTables()
{
    std::vector<Column> items = {counter("ID"), long_("IDRac"), text("Sifra"), byte_("Kol")};
    // 4-9 the doctor's line, 10-15 the technician's, 16 the DL020 line, 20 and 22 unit prices.
    for (int i = 4; i <= 22; ++i)
        items.push_back(text(QStringLiteral("Rezerva%1").arg(i)));
    items.push_back(text("BrElem", 2));
    declare({"Pelko.mdb", "ProtSkupRacuni2", items, {}, {}});

    declare({"Pelko.mdb", "ProtRadDTPN",
             {long_("ID"), text("Rezerva1"), text("DTP"), text("Rezerva3"), text("Rezerva4"), text("Rezerva5"),
              double_("Rezerva6"), double_("CijenaDr"), double_("CijenaTehn"), text("Rezerva9"), double_("Rezerva10"),
              text("Rezerva11"), text("Rezerva12"), text("Rezerva13"), text("Rezerva14"), double_("CijenaDL022")},
             {QStringLiteral("CREATE UNIQUE INDEX ProtRadDTPN_ID ON ProtRadDTPN (ID)")}, {}});
    declare({"Pelko.mdb", "ProtRad2N",
             {long_("ID"), text("Sifra"), text("Naziv"), text("Rezerva3"), double_("Bodovi"), double_("Cijena1"),
              text("Rezerva6"), double_("Cijena2"), double_("CijenaElementa")},
             {}, {}});
    declare({"Pelko.mdb", "Ladice",
             {counter("ID"), long_("IDPac"), date("Datum"), text("DTP", 5), double_("Kol"), double_("Cijena"),
              long_("BrPosjete"), text("RnBr", 6), text("Rezerva8")},
             {}, {}});
}

}  // namespace invoices
