// The catalogues that referrals and bookings choose from; the dated upgrades
// replace them whole with the shipped ones.
#include "referrals/schema_referrals.h"

#include "platform/schema/schema.h"

namespace referrals {

using namespace schema;

void declareReferralTables()
{
    declare({"Pelko.mdb", "VrstaUputnice", {integer("Broj"), text("Vrsta", 2)}, {}, [](db::Database& d) {
                 const char* kinds[] = {"A1", "A2", "A3", "B1", "C1", "C2", "C3", "D1", "D2", "A4", "A5", "B2"};
                 for (int i = 0; i < 12; ++i)
                     d.exec(QStringLiteral("INSERT INTO VrstaUputnice (Broj, Vrsta) VALUES (?, ?)"),
                            {i, QString::fromLatin1(kinds[i])});
             }});
    declare({"Pelko.mdb", "SKZDTP", {text("DTP", 5), text("Naziv"), long_("Broj")}, {}, {}});
    declare({"Lista.mdb", "PlavaKnjiga", {text("Sifra", 5), text("Naziv")}, {}, {}});
    declare({"Lista.mdb", "DopusteniDTP", {text("DTP", 5), text("Naziv")}, {}, {}});
    declare({"Lista.mdb", "Kzn", {text("Djelatnost"), text("Postupak"), text("SifraDjelatnosti"), text("SifPost", 4)},
             {}, {}});
    // The e-referrals of a visit, by position: 2 the identifier, 4 the referral
    // type, 6 the activity, 7 the case.
    declare({"Vuru.mdb", "HZZOSKZZIBOLUputnice",
             {long_("ID"), long_("IdentifikatorIzvjesca"), text("IdentifikatorUputnice"), text("RedniBroj"),
              text("VrstaUputnice"), text("Rezerva5"), text("Djelatnost"), text("IDSlucaja")},
             {"CREATE INDEX HZZOSKZZIBOLUputnice_Posjeta ON HZZOSKZZIBOLUputnice(IdentifikatorIzvjesca, IDSlucaja)"},
             {}});
}

}  // namespace referrals
