// The work-injury and personal invoice registers. Their windows address the
// columns by position (the invoice list shows column k of the table as its grid
// column k), so the order below is part of the definition.
//
// Header: 0 key, 1 number, 2 number prefix, 3 patient key, 4 invoice date as
// "dd.MM.yy" text, 5 patient's name, 6 birth date as the visit showed it, 7
// diagnosis, 8 total, 9 business year, 10 new-record byte, 11 printed mark, 12-52
// the insurer record (positions 1-41), 53 the patient's address for the printout,
// then the injury data by name. Items: 0 key (also their order), 1 invoice key,
// 2 item date (a real date), 3 code, 4 unit price, 5 quantity, 6 kind letter, 7
// points, then the item's insurer record.
#include "injuryinvoices/schema_injuryinvoices.h"

#include "platform/db/database.h"
#include "platform/schema/schema.h"

namespace injuryinvoices {

using namespace schema;

namespace {

std::vector<Column> headerColumns()
{
    std::vector<Column> c = {counter("ID"),   integer("Broj"), text("Predbroj"), long_("IDPac"),
                             text("Datum"),   text("Pacijent"), text("DatRodj"), text("Dg"),
                             double_("Iznos"), integer("God"),  byte_("NoviSlog"), integer("Ispisan")};
    for (int i = 1; i <= 41; ++i) c.push_back(text(QStringLiteral("Zapis%1").arg(i)));
    c.push_back(text("Adresa"));
    c.push_back(text("DatumNastankaOzljede"));
    c.push_back(text("ZakonOZO"));
    return c;
}

std::vector<Column> itemColumns(const QString& key, int recordPositions)
{
    std::vector<Column> c = {counter(key),   long_("IDRac"), date("Datum"),  text("Sifra"),
                             double_("Cijena"), double_("Kol"), text("PLM", 1), double_("Bod")};
    for (int i = 1; i <= recordPositions; ++i) c.push_back(text(QStringLiteral("Zapis%1").arg(i)));
    if (recordPositions < 12) c.push_back(text("Rezerva"));
    return c;
}


}  // namespace

void declareInjuryInvoiceTables()
{
    std::vector<Column> injury = headerColumns();
    injury.push_back(text("EvBrIGodPrOzlj"));
    declare({"Pelko.mdb", "OZZRacuni", injury, {QStringLiteral("CREATE INDEX OZZRacuni_GodBroj ON OZZRacuni (God, Broj)")}, {}});
    declare({"Pelko.mdb", "OZZRacuni2", itemColumns(QStringLiteral("ID"), 11),
             {QStringLiteral("CREATE INDEX OZZRacuni2_IDRac ON OZZRacuni2 (IDRac)")}, {}});
    declare({"Pelko.mdb", "OsobniRacuni", headerColumns(),
             {QStringLiteral("CREATE INDEX OsobniRacuni_GodBroj ON OsobniRacuni (God, Broj)")}, {}});
    // The personal file lists the items in the order of their key.
    declare({"Pelko.mdb", "OsobniRacuni2", itemColumns(QStringLiteral("IdSloga"), 12),
             {QStringLiteral("CREATE INDEX OsobniRacuni2_IDRac ON OsobniRacuni2 (IDRac)")}, {}});
}

void fillDemoCatalogues(db::Database& pelko)
{
    for (const char* t : {"KonzervativaPostupci", "ProtetikaPostupci", "PreventivaPostupci", "Lijekovi"})
        demoRows(QString::fromLatin1(t), QString::fromLatin1(t) + QStringLiteral(".tsv"))(pelko);
}

}  // namespace injuryinvoices
