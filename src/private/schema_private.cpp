// Private invoices and offers: a document table and its item table for each, with
// the same columns in the same order. The windows address the columns by position
// (the document list shows column k of the table as its grid column k).
//
// Document: 0 key, 1 number within the business year, 2 number prefix, 3 patient
// key, 4 document date, 5 surname and first name, 6 birth date as the visit showed
// it, 7 diagnosis, 8 amount, 9 business year, 10 a byte always written 0, 11
// printed mark, 12 short name of the institution addressed. Item: 0 key (also the
// order of the printout), 1 document key, 2 item date, 3 code, 4 unit price, 5
// quantity.
#include "private/schema_private.h"

#include "platform/db/database.h"
#include "platform/schema/schema.h"
#include "private/materialbook.h"

namespace priv {

using namespace schema;

namespace {

std::vector<Column> documentColumns()
{
    return {counter("ID"),        integer("Broj"), text("Predbroj"), long_("IDPac"),   date("Datum"),
            text("PrezimeIme"), text("DatRodj"), text("Dg"),       double_("Iznos"), integer("God"),
            byte_("Oznaka"),     integer("Ispisan"), text("Ustanova")};
}

std::vector<Column> itemColumns()
{
    return {counter("ID"), long_("IDRac"), date("Datum"), text("Sifra"), double_("Cijena"), double_("Kol")};
}

void declarePair(const QString& documents, const QString& items)
{
    declare({"Pelko.mdb", documents, documentColumns(),
             {QStringLiteral("CREATE INDEX %1_GodBroj ON %1 (God, Broj)").arg(documents),
              QStringLiteral("CREATE INDEX %1_Datum ON %1 (Datum)").arg(documents)},
             {}});
    declare({"Pelko.mdb", items, itemColumns(), {QStringLiteral("CREATE INDEX %1_IDRac ON %1 (IDRac)").arg(items)}, {}});
}

}  // namespace

void declarePrivateTables()
{
    declarePair(QStringLiteral("PrivatniRacuni"), QStringLiteral("PrivatniRacuni2"));
    declarePair(QStringLiteral("Ponude"), QStringLiteral("Ponude2"));
    declareMaterialTables();
}

void fillDemoPrivate(db::Database& pelko)
{
    pelko.exec(QStringLiteral("INSERT INTO PrivatniPostupci (Sifra, Naziv, Cijena) VALUES "
                              "('P00001', 'DEMO Pregled i savjetovanje', 150), "
                              "('P00002', 'DEMO Kompozitni ispun jedne plohe', 350), "
                              "('P00003', 'DEMO Izbjeljivanje zubi u ordinaciji, obje čeljusti, s kontrolom nakon "
                              "sedam dana', 1800), "
                              "('S00001', 'DEMO Pregled (strani pacijent)', 40)"));
    pelko.exec(QStringLiteral("UPDATE UstanoveRacuni SET KratkiNaziv = ?, Naziv1red = ?, Naziv2red = ?, Naziv3red = ? "
                              "WHERE ID = (SELECT min(ID) FROM UstanoveRacuni)"),
               {"DEMO d.o.o.", "DEMO d.o.o.", "Ilica 100", "10000 Zagreb"});
    fillDemoMaterials(pelko);
}

}  // namespace priv
