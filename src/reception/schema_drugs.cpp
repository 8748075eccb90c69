// The practice's drug table in Pelko.mdb, whose shortage marks the start-up keeps
// current, and the ICD-10 list of Lista.mdb that the diagnosis pick list shows.
// Readers address both by position, so the column order is part of each table.
#include "platform/schema/schema.h"
#include "reception/schema.h"

namespace reception {

using namespace schema;

namespace {

void demoDiagnoses(db::Database& d)
{
    // Demo rows: the dental codes a new practice starts with, until the insurer's
    // list is loaded.
    const char* rows[][3] = {
        {"K00.6", "Poremećaji nicanja zuba", "Disturbationes eruptionis dentium"},
        {"K01.1", "Impaktirani zubi", "Dentes impacti"},
        {"K02.0", "Karijes ograničen na caklinu", "Caries limitata ad enamelum"},
        {"K02.1", "Karijes dentina", "Caries dentini"},
        {"K02.2", "Karijes cementa", "Caries cementi"},
        {"K03.0", "Prekomjerno trošenje zuba", "Attritio dentium nimia"},
        {"K04.0", "Pulpitis", "Pulpitis"},
        {"K04.1", "Nekroza pulpe", "Necrosis pulpae"},
        {"K04.5", "Kronični apikalni parodontitis", "Periodontitis apicalis chronica"},
        {"K04.7", "Periapikalni apsces bez fistule", "Abscessus periapicalis sine fistula"},
        {"K05.0", "Akutni gingivitis", "Gingivitis acuta"},
        {"K05.1", "Kronični gingivitis", "Gingivitis chronica"},
        {"K05.3", "Kronični parodontitis", "Periodontitis chronica"},
        {"K07.3", "Anomalije položaja zuba", "Anomaliae positionis dentium"},
        {"K08.1", "Gubitak zuba zbog nesreće, vađenja ili lokalne bolesti parodonta", "Amissio dentium"},
        {"K08.3", "Zaostali zubni korijen", "Radix dentis retenta"},
        {"K12.0", "Rekurentne oralne afte", "Aphthae orales recidivantes"},
        {"K13.0", "Bolesti usana", "Morbi labiorum"},
        {"K14.0", "Glositis", "Glossitis"},
        {"S02.5", "Prijelom zuba", "Fractura dentis"},
        {"S02.6", "Prijelom mandibule", "Fractura mandibulae"},
    };
    for (const auto& r : rows)
        d.exec(QStringLiteral("INSERT INTO MKB (Sifra, Hrvatski, Latinski, Napomena) VALUES (?, ?, ?, 'demo')"),
               {QString::fromLatin1(r[0]), QString::fromUtf8(r[1]), QString::fromLatin1(r[2])});
}

}  // namespace

void declareDrugTable()
{
    // 3 BrPak, s and d are the practice's own and stay across a new drug list. R1
    // is the empty text unless a row is hidden with "99": the drug grid shows only
    // rows whose R1 holds a value. 21 Defektura is the shortage text, empty while
    // the drug is available.
    declare({"Pelko.mdb", "Recepti",
             {counter("ID"), text("NazivLijeka"), text("Oblik"), text("BrPak"), text("Signatura"), double_("Cijena"),
              double_("Doplata"), text("Sifra", 10), text("SifraPakiranja"), text("Rp"), text("ListaVrijednost"),
              integer("Indikacija1"), integer("Indikacija2"), withDefault(text("R1"), "''"), text("Doza"),
              text("Opis"), text("SifraIstovrsneSkupine"), text("BrJed"), text("Boja", 1), double_("JedCij"),
              text("GenerickoIme"), text("Defektura", 99), text("s"), text("d")},
             {"CREATE INDEX IF NOT EXISTS Recepti_Sifra ON Recepti (Sifra)",
              // The find box looks drugs up by the beginning of their name.
              "CREATE INDEX IF NOT EXISTS Recepti_NazivLijeka ON Recepti (NazivLijeka)",
              // The prescriptions window lists the drugs in this order and reads only
              // the lines it shows: its first and last lines come from the index.
              "CREATE INDEX IF NOT EXISTS Recepti_Popis ON Recepti (R1, NazivLijeka, Doza, BrJed)",
              // ... and its list by generic name in this one.
              "CREATE INDEX IF NOT EXISTS Recepti_GenerickoIme ON Recepti (GenerickoIme, NazivLijeka)"},
             {}});
}

void declareDrugTables()
{
    declareDrugTable();
    declare({"Lista.mdb", "MKB", {text("Sifra"), text("Hrvatski"), text("Latinski"), text("Napomena")},
             {"CREATE INDEX MKB_Sifra ON MKB (Sifra)"}, demoDiagnoses});
}

}  // namespace reception
