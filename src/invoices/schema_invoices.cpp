// The invoice register and its item tables, the two prosthetic price lists and the
// drawers of billable DTP items. The invoice windows and the insurer-file writers
// address most of these fields by position (invoices/invoicecolumns.h).
#include "invoices/schema_invoices.h"

#include "invoices/invoicecolumns.h"
#include "platform/schema/schema.h"

namespace invoices {

using namespace schema;

namespace {

// ProtSkupRacuni, in position order. Dates of the invoice and of the treatment are
// texts "dd.MM.yy"; the insurer record (31 to 74) holds texts as they go into the file.
std::vector<Column> registerColumns()
{
    std::vector<Column> c = {
        counter("ID"),
        integer("Broj"),
        text("Pacijent"),
        text("Datum"),
        text("DatumOd"),
        text("DatumDo"),
        text("Dg"),
        text("Isp"),
        text("Kat"),
        text("BrojPotvrde"),
        yesno("ViseOd65"),
        yesno("OslSudj"),
        yesno("Dopunsko"),
        text("BrojDopunskog"),
        text("DrzavaKonvencije"),
        text("BrojKonvencije"),
        text("IndikatorKonvencije"),
        double_("VrBodaDr"),
        double_("VrBodaTehn"),
        yesno("Donator"),
        yesno("DDK"),
        double_("IznosUkupno"),
        double_("IznosTehnicar"),
        double_("IznosGlavarina"),
        double_("Sudjelovanje"),
        double_("IznosDopunsko"),
        double_("IznosOsnovno"),
        yesno("Ispis"),
        long_("IDPac"),
        integer("God"),
        text("PredbrojRac"),
    };
    const char* insurer[] = {"IdSloga",          "SifraOrdinacije",    "NazivOrdinacije",   "BrojOsobnogR",
                             "BrojDopunskogR",   "DatumRacuna",        "Oznaka00",          "BrojRacuna",
                             "PodatakPU",        "SifraDoktora",       "SifraSudjelovanja", "Rezerva42",
                             "PocetakLijecenja", "ZavrsetakLijecenja", "PotvrdaDio1",       "PotvrdaDio2",
                             "Rezerva47",        "Rezerva48",          "Rezerva49",         "OznakaKategorije",
                             "SudjelovanjeDN",   "SifOslSudj",         "BrOsigDio1",        "BrOsigDio2",
                             "BrojIskDop",       "PrezimePac",         "ImePac",            "VrijemeKreiranja",
                             "DrzavaKonv",       "BrojKonv",           "IndikatorKonv",     "Rezerva62",
                             "DgRacuna",         "IznosSudjelovanja",  "IznosDopunskoTekst", "IznosGlavarinaTekst",
                             "Rezerva67",        "IznosUkupnoTekst",   "MBO",               "RacunOsnovno",
                             "RacunDopunsko",    "AdresaPac",          "VrstaRacuna",       "BrojPotvrde14"};
    for (const char* n : insurer)
        c.push_back(text(QString::fromLatin1(n)));
    return c;
}

}  // namespace

void declareInvoiceTables()
{
    const std::vector<Column> header = registerColumns();
    Q_ASSERT(int(header.size()) == inv::count);
    declare({"Pelko.mdb", "ProtSkupRacuni", header,
             {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ProtSkupRacuni_ID ON ProtSkupRacuni (ID)"),
              QStringLiteral("CREATE INDEX IF NOT EXISTS ProtSkupRacuni_God_Broj ON ProtSkupRacuni (God, Broj)")},
             {}});

    std::vector<Column> items = {counter("ID"), long_("IDRac"), text("Sifra"), byte_("Kol")};
    // 4-9 the doctor's line, 10-15 the technician's, 16 the DL020 line, 20 and 22 unit prices.
    for (int i = 4; i <= 22; ++i)
        items.push_back(text(QStringLiteral("Rezerva%1").arg(i)));
    items.push_back(text("BrElem", 2));
    declare({"Pelko.mdb", "ProtSkupRacuni2", items,
             {QStringLiteral("CREATE INDEX IF NOT EXISTS ProtSkupRacuni2_IDRac ON ProtSkupRacuni2 (IDRac)")}, {}});

    declare({"Pelko.mdb", "ProtSkupRacuni3",
             {counter("ID"), long_("IDRac"), date("Datum"), text("Sifra"), double_("Cijena"), double_("Kol"),
              text("OznakaStavke", 1), integer("Tip")},
             {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ProtSkupRacuni3_ID ON ProtSkupRacuni3 (ID)"),
              QStringLiteral("CREATE INDEX IF NOT EXISTS ProtSkupRacuni3_IDRac ON ProtSkupRacuni3 (IDRac)")},
             {}});

    // The prosthetic price list comes with the program; a new practice gets the demo list.
    Table prices{"Pelko.mdb", "ProtRadDTPN",
                 {long_("ID"), text("Rezerva1"), text("DTP"), text("Rezerva3"), text("Rezerva4"), text("Rezerva5"),
                  double_("Rezerva6"), double_("CijenaDr"), double_("CijenaTehn"), text("Rezerva9"),
                  double_("Rezerva10"), text("Rezerva11"), text("Rezerva12"), text("Rezerva13"), text("Rezerva14"),
                  double_("CijenaDL022")},
                 {QStringLiteral("CREATE UNIQUE INDEX ProtRadDTPN_ID ON ProtRadDTPN (ID)")},
                 demoRows(QStringLiteral("ProtRadDTPN"), QStringLiteral("ProtRadDTPN.tsv"))};
    prices.referenceList = true;
    declare(prices);
    declare({"Pelko.mdb", "ProtRad2N",
             {long_("ID"), text("Sifra"), text("Naziv"), text("Rezerva3"), double_("Bodovi"), double_("Cijena1"),
              text("Rezerva6"), double_("Cijena2"), double_("CijenaElementa")},
             {}, {}});
    // The drawers of the group invoice. Rezerva8 keeps the catalogue's value that the
    // automatic fill copies; nothing reads it.
    declare({"Pelko.mdb", "Ladice",
             {counter("ID"), long_("IDPac"), date("Datum"), text("DTP", 5), double_("Kol"), double_("Cijena"),
              long_("BrPosjete"), text("RnBr", 6), text("Rezerva8")},
             {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS Ladice_ID ON Ladice (ID)"),
              // The window's list and the group invoice read by date, then ID.
              QStringLiteral("CREATE INDEX IF NOT EXISTS Ladice_Datum ON Ladice (Datum, ID)"),
              // The unbilled rows (mark Null or empty) and the rows of one month mark; the
              // totals are read from the index alone.
              QStringLiteral("CREATE INDEX IF NOT EXISTS Ladice_RnBr ON Ladice (RnBr, Datum, Cijena, Kol)"),
              // The rows of a visit, looked up before a visit is loaded by hand.
              QStringLiteral("CREATE INDEX IF NOT EXISTS Ladice_BrPosjete ON Ladice (BrPosjete)"),
              // The closed visits not drawn yet: the automatic fill reads only them,
              // by the year their date ends in, so an activation that finds nothing
              // new reads next to nothing (the visits before 2017 are never drawn and
              // stay in the index). The condition is the one the fill's query repeats
              // word for word.
              QStringLiteral("CREATE INDEX IF NOT EXISTS PelkoZaLadice ON Pelko (substr(Datum, -2) COLLATE HR, Br) "
                             "WHERE CezihKrajPregleda <> 0 AND (P9 IS NULL OR P9 <> '1')")},
             {}});
    // The remembered total of the unbilled drawers (invoices/drawerstore.cpp): one row,
    // the total of the rows up to key DoID in hundred-millionths, and whether it still
    // holds (Vrijedi = 1). Triggers on Ladice, made by the first reading of the total,
    // clear Vrijedi when an older row is changed or deleted.
    declare({"Pelko.mdb", "LadiceNenaplaceno", {long_("ID"), long_("DoID"), long_("Iznos"), long_("Vrijedi")},
             {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS LadiceNenaplaceno_ID ON LadiceNenaplaceno (ID)")},
             [](db::Database& d) {
                 d.exec(QStringLiteral("INSERT INTO LadiceNenaplaceno (ID, DoID, Iznos, Vrijedi) VALUES (1, 0, 0, 0)"));
             }});
}

}  // namespace invoices
