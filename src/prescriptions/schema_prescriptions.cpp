// The practice's drug table and its package forms in Pelko.mdb, and the national
// drug list's tables of Lista.mdb. The windows read several of their fields by
// position, so the column order is part of each table.
#include "prescriptions/schema_prescriptions.h"

#include "platform/schema/schema.h"
#include "reception/schema.h"

#include <QFileInfo>

namespace prescriptions {

using namespace schema;

namespace {

std::function<void(db::Database&)> demoRows(const QString& table)
{
    return [table](db::Database& d) {
        const QString path = QStringLiteral(":/data/demo/") + table + QStringLiteral(".tsv");
        if (QFileInfo::exists(path)) loadRows(d, table, path);
    };
}

void declareList(Table t)
{
    t.referenceList = true;
    declare(std::move(t));
}

}  // namespace

void declarePrescriptionTables()
{
    reception::declareDrugTable();
    // The package forms: a code and the text that goes into the quantity line.
    declare({"Pelko.mdb", "OblikLijeka", {text("Sifra"), text("Naziv")}, {}, demoRows("OblikLijeka")});
    declareList({"Lista.mdb", "Lista",
                 {text("Zasticeno_ime_lijeka"), text("Genericko_ime"), text("Indik"), text("Rezerva3"),
                  text("Oblik_lijeka"), text("Napomena"), double_("CijenaRacun"), double_("CijenaPakiranja"),
                  text("Sifra_ATK"), text("OznakaDoplate"), text("Rezerva10"), text("Rezerva11"), text("Rezerva12"),
                  text("Rezerva13"), double_("Dopl"), text("R1"), text("ListaVrijednost")},
                 {"CREATE INDEX IF NOT EXISTS Lista_Sifra_ATK ON Lista (Sifra_ATK)",
                  // The list's find box looks drugs up by the beginning of their name.
                  "CREATE INDEX IF NOT EXISTS Lista_Naziv ON Lista (Zasticeno_ime_lijeka)"},
                 demoRows("Lista")});
    declareList({"Lista.mdb", "Indikacije", {integer("Sifra"), memo("Tekst")}, {}, demoRows("Indikacije")});
    declareList({"Lista.mdb", "HalmedPisma", {text("Sifra"), memo("Tekst"), text("Adresa")}, {},
                 demoRows("HalmedPisma")});
    // The practice's magistral drugs and dressing materials; the consumption log
    // names an entry by its ID, a print finds it by its code Sifra (column 4).
    declare({"Pelko.mdb", "Magistralni",
             {counter("ID"), text("Naziv", 99), double_("Cijena"), double_("Doplata"), text("Sifra"),
              text("Sastav", 255), long_("Broj")},
             {"CREATE INDEX IF NOT EXISTS Magistralni_Sifra ON Magistralni (Sifra)"}, {}});
    declareEPrescriptionTables();
}

void fillDemoDrugs(db::Database& pelko)
{
    demoRows(QStringLiteral("Recepti"))(pelko);
    demoRows(QStringLiteral("Magistralni"))(pelko);
}

}  // namespace prescriptions
