// The chart notes and the insurer's dental status. Column order is part of each
// definition: the chart reads its notes by position, and the status keeps one
// letter per tooth.
#include "chart/schema_chart.h"

#include "platform/schema/schema.h"

namespace chart {

using namespace schema;

void declareChartTables()
{
    std::vector<Column> notes = {counter("ID"), long_("IDPac"), date("Datum"), datetime("Vrijeme"),
                                 text("RazlogDolaska"), text("Posjeta"), text("Dg"), text("Terapija"), text("Upucen"),
                                 text("Primjedba"), byte_("Ord")};
    for (int i = 0; i < 4; ++i)
        notes.push_back(text(QStringLiteral("Zub%1").arg(i)));
    for (int i = 0; i < 4; ++i)
        notes.push_back(text(QStringLiteral("Materijal%1").arg(i)));
    for (const Column& c : {text("Dg2"), text("Dg3"), text("Anamneza", 255), text("Status", 255)})
        notes.push_back(c);
    declare({"Pelko.mdb", "Karton", notes, {QStringLiteral("CREATE INDEX IF NOT EXISTS KartonIDPac ON Karton (IDPac)")}, {}});

    // The material names offered in the chart; the program only reads them.
    declare({"Pelko.mdb", "Materijal", {text("Naziv")}, {}, [](db::Database& d) {
                 for (const char* name : {"Amalgam", "Kompozit", "Glasionomer", "Kompomer", "Cink-fosfatni cement",
                                          "Kalcijev hidroksid", "Gutaperka", "Endometazon", "AH Plus",
                                          "Privremeni ispun", "Fluorni lak", "Pečatni materijal"})
                     d.exec(QStringLiteral("INSERT INTO Materijal (Naziv) VALUES (?)"), {QString::fromUtf8(name)});
             }});

    // Permanent teeth 11-48, then milk teeth 51-85.
    std::vector<Column> status = {counter("ID"), long_("IDPac"), date("Datum")};
    for (int quadrant = 1; quadrant <= 8; ++quadrant) {
        const int teeth = quadrant <= 4 ? 8 : 5;
        for (int t = 1; t <= teeth; ++t)
            status.push_back(text(QStringLiteral("Z%1%2").arg(quadrant).arg(t), 1));
    }
    for (const Column& c : {date("StatusKompletiran"), text("BrojPosjete", 9), datetime("Komunikacijska")})
        status.push_back(c);
    // A patient's statuses are read by the patient; the start-up run reads only the
    // statuses not yet handed to the companion, in the order they were written.
    declare({"Pelko.mdb",
             "StatusHZZO",
             status,
             {QStringLiteral("CREATE INDEX IF NOT EXISTS StatusHZZOIDPac ON StatusHZZO (IDPac, Datum)"),
              QStringLiteral("CREATE INDEX IF NOT EXISTS StatusHZZONeposlani ON StatusHZZO (ID) "
                             "WHERE Komunikacijska IS NULL")},
             {}});

    // The graphic dental status, one row per patient. The two charts are read and
    // written by position (5 the initial, 7 the current chart).
    declare({"Pelko.mdb",
             "Status",
             {counter("ID"), integer("Vrsta"), long_("IDPac"), date("Datum"), date("Datum2"), memo("Pocetni"),
              text("Oznaka"), memo("Trenutni"), memo("Biljeske")},
             {QStringLiteral("CREATE INDEX IF NOT EXISTS StatusIDPac ON Status (IDPac)")},
             {}});
}

}  // namespace chart
