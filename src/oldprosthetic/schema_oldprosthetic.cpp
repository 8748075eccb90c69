// Prosthetic invoices under the insurer's rules until 1 April 2013, their items
// and the price list of prosthetic works. The invoice windows, printout and file
// address the columns by position, so the order below is part of the definition:
// the header's amounts at 21 and 24 to 26, the printed flag at 27, the insurer
// record at 31 to 74 (31 `IdSloga`), the donor flags last.
#include "oldprosthetic/schema_oldprosthetic.h"

#include "platform/schema/schema.h"

namespace oldprosthetic {

using namespace schema;

void declareOldProstheticTables()
{
    std::vector<Column> header = {
        counter("ID"),          integer("Broj"),        text("Pacijent"),      text("Datum"),
        text("DatumOd"),        text("DatumDo"),        text("Dg"),            text("Isp"),
        text("Kat"),            text("BrojPotvrde"),    yesno("ViseOd65"),     yesno("OslSudj"),
        yesno("Dopunsko"),      text("BrojDopunskog"),  text("DrzavaKonvencije"), text("BrojKonvencije"),
        text("IndikatorKonvencije"), double_("VrBodaDr"), double_("VrBodaTehn"), text("SifraSudjelovanja"),
        text("SifOslSudj"),     double_("IznosUkupno"), double_("IznosTehnicar"), double_("IznosGlavarina"),
        double_("Sudjelovanje"), double_("IznosDopunsko"), double_("IznosOsnovno"), yesno("Ispis"),
        long_("IDPac"),         integer("God"),         text("PredbrojRac"),   text("IdSloga")};
    for (int i = 32; i <= 74; ++i) header.push_back(text(QStringLiteral("Zapis%1").arg(i)));
    header.push_back(yesno("Donator"));
    header.push_back(yesno("DDK"));
    declare({"Pelko.mdb", "ProtRacuni", header,
             {QStringLiteral("CREATE INDEX ProtRacuni_GodBroj ON ProtRacuni (God, Broj)")}, {}});

    std::vector<Column> items = {counter("ID"), long_("IDRac"), text("Sifra"), byte_("Kol")};
    for (int i = 4; i <= 21; ++i) items.push_back(text(QStringLiteral("Zapis%1").arg(i)));
    declare({"Pelko.mdb", "ProtRacuni2", items,
             {QStringLiteral("CREATE INDEX ProtRacuni2_IDRac ON ProtRacuni2 (IDRac)")}, {}});

    // A small demo price list; the practice keeps its own.
    Table prices{"Pelko.mdb",
                 "ProtRad",
                 {counter("ID"), text("Sifra"), text("Naziv"), text("Sifra2"), double_("BodDr"), double_("BodTehn"),
                  double_("Materijal")},
                 {},
                 demoRows(QStringLiteral("ProtRad"), QStringLiteral("ProtRad.tsv"))};
    prices.referenceList = true;
    declare(prices);
}

}  // namespace oldprosthetic
