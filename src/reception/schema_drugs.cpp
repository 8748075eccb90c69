// The practice's drug table in Pelko.mdb, whose shortage marks the start-up keeps
// current, and the ICD-10 list of Lista.mdb that the diagnosis pick list shows.
// Readers address both by position, so the column order is part of each table.
#include "platform/schema/schema.h"
#include "reception/schema.h"

namespace reception {

using namespace schema;

namespace {

std::vector<Column> drugColumns()
{
    return {counter("ID"),
            text("NazivLijeka"),
            text("Oblik"),
            text("BrPak"),             // offered number of packages
            text("Signatura"),         // default signature
            double_("Cijena"),
            double_("Doplata"),
            text("Sifra", 10),         // the drug code, one row per code
            text("SifraOblika"),       // package-form code
            text("Rp"),                // list mark
            text("ListaKol16"),        // column 16 of the national list
            integer("Indikacija1"),
            integer("Indikacija2"),
            text("R1"),
            text("Doza"),
            text("Opis"),
            text("SifraIstovrsneSkupine"),
            double_("BrJed"),
            text("Boja", 1),
            double_("JedCij"),
            text("GenerickoIme"),
            text("Defektura"),         // 21: the shortage text; empty while available
            text("s"),
            text("d")};
}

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

void declareDrugTables()
{
    declare({"Pelko.mdb", "Recepti", drugColumns(),
             {"CREATE INDEX Recepti_Sifra ON Recepti (Sifra)",
              "CREATE INDEX IF NOT EXISTS Recepti_NazivLijeka ON Recepti (NazivLijeka)"},
             {}});
    declare({"Lista.mdb", "MKB", {text("Sifra"), text("Hrvatski"), text("Latinski"), text("Napomena")},
             {"CREATE INDEX MKB_Sifra ON MKB (Sifra)"}, demoDiagnoses});
}

}  // namespace reception
