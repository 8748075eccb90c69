// Tables of the shared state: the practice's settings rows and counters in
// Pelko.mdb, the companion's settings and employee rows that the practice data
// keep current, and the reference tables of Lista.mdb that the loaders and code
// checks read. Column order is part of each definition: loaders read by position.
#include "core/schema.h"
#include "platform/schema/schema.h"

#include <QDebug>
#include <QFileInfo>

namespace core {

using namespace schema;

namespace {

std::function<void(db::Database&)> oneRow(const QString& table, const QString& insertSql)
{
    return [table, insertSql](db::Database& d) {
        d.exec(insertSql.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table) : insertSql);
    };
}

Column long0(const QString& n) { return withDefault(long_(n), "0"); }

void declareGenbr()
{
    // Fields 0, 2, 4, 5, 14, 19, 20 and 21 are counters addressed by position; the
    // others keep the positions in between.
    std::vector<Column> cols;
    for (int i = 0; i <= 21; ++i)
        cols.push_back(long0(QStringLiteral("Br%1").arg(i)));
    cols.push_back(date("DatumDanas"));
    declare({"Pelko.mdb", "Genbr", cols, {}, oneRow("Genbr", {})});
}

void declarePracticeTables()
{
    declare({"Pelko.mdb", "OpciUstanova",
             {text("NazivUstanove"), text("AdresaOrdinacije"), text("Ziro"), text("MBUstanove"),
              text("SifraDjelatnosti"), text("Mjesto"), text("NazivDjelatnosti"), text("NazivPU"),
              text("SifraPU", 3), text("AdresaPU"), text("PredbrojOsRac"), text("PredbrojZZR"),
              double_("VrijednostBoda"), text("SifraUstanove", 9), text("LokativMjesta"),
              text("PredbrojPrivatni"), text("OIB"), text("Telefon"), text("DjelatnostRacun"),
              withDefault(text("NMW"), "'0'"), text("PredbrojProtRac"), double_("VrijednostBodaTehn"),
              text("PredbrojPonude"), text("OznProstora"), text("OznBlagajne"), text("Zap"),
              text("Ulica"), text("Kbr"), text("PostanskiBroj")},
             {}, oneRow("OpciUstanova", {})});

    declare({"Pelko.mdb", "OpciDrSr",
             {text("ImeDoktora"), text("PrezimeDoktora"), text("SifraDoktora"), text("ImeSestre"),
              text("PrezimeSestre"), text("SifraSestre"), text("MBODr")},
             {}, oneRow("OpciDrSr", {})});

    auto offset = [](const QString& n) { return withDefault(double_(n), "0"); };
    auto copies = [](const QString& n) { return withDefault(integer(n), "1"); };
    declare({"Pelko.mdb", "Prilagodba",
             {copies("BrojOsobni"), yesno("Laserski"), copies("BrojPrivatni"), copies("BrojZZR"),
              text("GlavnaUstanova"), yesno("Necesse"), offset("CrvRpLD"), yesno("PdfFormat"),
              offset("BijRpLD"), offset("CrvUpLD"), offset("BijUppLD"), offset("CrvRpGD"),
              text("Rezerva1"), offset("BijRpGD"), offset("CrvUpGD"), offset("BijUpGD"),
              offset("CrvRpLD2"), offset("BijRpLD2"), offset("CrvUpLD2"), offset("BijUppLD2"),
              offset("CrvRpGD2"), offset("BijRpGD2"), offset("CrvUpGD2"), offset("BijUpGD2"),
              offset("PutnalLD2"), text("Rezerva2"), offset("PutnalLD"), text("Rezerva3"),
              text("Rezerva4"), copies("BrojProtetski")},
             {}, oneRow("Prilagodba", {})});
}

void declareProcedureCatalogues()
{
    for (const char* t : {"KonzervativaPostupci", "ProtetikaPostupci", "PreventivaPostupci", "DTPPostupci"})
        declare({"Pelko.mdb", t,
                 {counter("ID"), text("Sifra"), double_("Bod"), double_("Minute"), text("Opis")}, {}, {}});
}

void declareCompanionSettings()
{
    // Position 0 is the root of every case and message identifier; the service
    // addresses are set by the upgrade steps that bring the services.
    declare({"kovradb.mdb", "KovragentSvojstva",
             {text("KorijenIdentifikatora"), text("SifraZaposlenika"), text("PollSifraOsobe"),
              text("PollSifraUstanove"), text("HZZOInfoOPacijentuUrl"), text("NppServiceUrl"),
              text("CompletedTransactions_NMW_Url"), text("PollService")},
             {},
             oneRow("KovragentSvojstva",
                    "INSERT INTO KovragentSvojstva (KorijenIdentifikatora, PollService) VALUES ('', 'NMW')")});

    // The doctor as the companion's employee, and the work-permission request made
    // of the same data; both one row, rewritten in place by the practice-data load.
    auto employeeColumns = [] {
        return std::vector<Column>{counter("ID"), text("Ime"), text("Prezime"), text("SifraZaposlenika"),
                                   text("Uloga"), text("EMail"), text("SifraOsobe"), text("NazivUstanove"),
                                   text("SifraUstanove"), text("MBUstanove"), text("KontaktEMail"),
                                   text("Ulica"), text("KucniBroj"), text("PostanskiBroj")};
    };
    declare({"kovradb.mdb", "ZaposlenikOrdinacija", employeeColumns(), {}, oneRow("ZaposlenikOrdinacija", {})});
    declare({"kovradb.mdb", "ZahtjevZaDozvolomZaRad", employeeColumns(), {},
             oneRow("ZahtjevZaDozvolomZaRad", {})});
}

// A reference list: its shipped rows are a demo set that a practice replaces.
void declareList(Table t)
{
    t.referenceList = true;
    declare(std::move(t));
}

void declareReferenceTables()
{
    declareList({"Lista.mdb", "DTP",
             {counter("ID"), text("Sifra", 5), text("Naziv"), double_("Faktor1"), double_("Faktor2"),
              double_("Iznos"), text("Oznaka", 1), text("Skupina"), text("Napomena"), text("Ladica", 1)},
             {}, demoRows("DTP", "DTP.tsv")});
    declareList({"Lista.mdb", "OpojneTvari", {text("Sifra"), text("Naziv")}, {},
             demoRows("OpojneTvari", "OpojneTvari.tsv")});
    declareList({"Lista.mdb", "Antibiotici", {text("Sifra"), text("Naziv")}, {},
             demoRows("Antibiotici", "Antibiotici.tsv")});
    declareList({"Lista.mdb", "Drzave", {text("Sifra", 3), text("Naziv")}, {},
             demoRows("Drzave", "Drzave.tsv")});
    declareList({"Lista.mdb", "TipIzvjesca", {integer("Sifra"), text("Naziv")}, {},
             demoRows("TipIzvjesca", "TipIzvjesca.tsv")});
    declareList({"Lista.mdb", "DgOslobadjanja", {text("Sifra"), text("Kategorija")}, {},
             demoRows("DgOslobadjanja", "DgOslobadjanja.tsv")});
    declareList({"Lista.mdb", "MKBDijagnoze", {text("MKB"), text("Naziv")},
             {"CREATE INDEX MKBDijagnoze_MKB ON MKBDijagnoze(MKB)"},
             demoRows("MKBDijagnoze", "MKBDijagnoze.tsv")});
    declareList({"Lista.mdb", "Posta", {text("Posta", 5), text("Mjesto")},
             {"CREATE INDEX Posta_Posta ON Posta(Posta)"}, demoRows("Posta", "Posta.tsv")});
}

}  // namespace

void declareStateTables()
{
    declareGenbr();
    declarePracticeTables();
    declareProcedureCatalogues();
    declareCompanionSettings();
    declareReferenceTables();
}

}  // namespace core
