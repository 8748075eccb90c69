// The certificates for prosthetic aids: the header fields by position, then the
// work cells R00-R63 of the two-page printout, BrElem last.
#include "prosthetics/schema_prosthetics.h"

#include "platform/schema/schema.h"

namespace prosthetics {

using namespace schema;

void declareProstheticTables()
{
    std::vector<Column> c = {counter("ID"), long_("IDPac"), text("BrojPotvrde", 14), integer("God"), date("Datum"),
                             text("Pacijent")};
    for (int i = 1; i <= 6; ++i) {
        c.push_back(text(QStringLiteral("Pom%1").arg(i), 6));
        c.push_back(text(QStringLiteral("K%1").arg(i)));
    }
    for (const Column& x : {text("Dg1"), text("Dg2"), text("Dg3"), text("DgOpis"), text("Specijalist", 7),
                            text("SifraOslobadjanja"), text("MB"), yesno("ViseOd65"), text("ORPB"), text("BrojEvid")})
        c.push_back(x);
    for (int i = 1; i <= 6; ++i)
        c.push_back(text(QStringLiteral("PP%1").arg(i), 2));
    for (int i = 0; i <= 63; ++i)
        c.push_back(text(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'))));
    c.push_back(text("BrElem", 2));
    // A number is given once: two workstations numbering at one moment would
    // otherwise leave two certificates that the insurer cannot tell apart.
    declare({"Pelko.mdb", "PotvrdeOPomagalima", c,
             {QStringLiteral("CREATE UNIQUE INDEX PotvrdeOPomagalima_BrojPotvrde ON PotvrdeOPomagalima (BrojPotvrde)"),
              QStringLiteral("CREATE INDEX PotvrdeOPomagalima_Datum ON PotvrdeOPomagalima (Datum, BrojPotvrde)"),
              QStringLiteral("CREATE INDEX PotvrdeOPomagalima_IDPac ON PotvrdeOPomagalima (IDPac)"),
              // The phases window lists the certificates of the later years by date,
              // then key: read in this index's order, the year tested in the index.
              QStringLiteral("CREATE INDEX PotvrdeOPomagalima_DatumID ON PotvrdeOPomagalima (Datum, ID, God)"),
              // The next serial is read from this index's end: the last five characters
              // (serial and check digit) of every number, whatever practice gave it.
              QStringLiteral("CREATE INDEX PotvrdeOPomagalima_Serijski ON PotvrdeOPomagalima "
                             "(substr(BrojPotvrde, -5) COLLATE HR)")},
             {}});

    // The dated phases of the prosthetic work done under each certificate.
    declare({"Pelko.mdb", "ProtFaze",
             {counter("ID"), long_("IDPot"), date("Datum"), text("SifPost"), text("OpisPost")},
             {QStringLiteral("CREATE UNIQUE INDEX ProtFaze_ID ON ProtFaze (ID)"),
              QStringLiteral("CREATE INDEX ProtFaze_IDPot ON ProtFaze (IDPot, Datum, ID)")},
             {}});

    // The price list of the aids comes with the practice's upgrades; a new
    // installation gets a small demo list to try the certificates with.
    if (const Table* prices = find(QStringLiteral("Pelko.mdb"), QStringLiteral("ProtRad2N"))) {
        Table t = *prices;
        t.seed = demoRows(t.name, QStringLiteral("ProtRad2N.tsv"));
        t.referenceList = true;
        declare(t);
    }
}

}  // namespace prosthetics
