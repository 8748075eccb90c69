#include "app/demopractice.h"

#include "platform/db/database.h"

namespace app {

void fillDemoPractice()
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral(
                   "UPDATE OpciUstanova SET NazivUstanove = ?, AdresaOrdinacije = ?, Mjesto = ?, SifraPU = ?, "
                   "SifraUstanove = ?, OIB = ?, Telefon = ?, VrijednostBoda = ?, Ulica = ?, Kbr = ?, PostanskiBroj = ?"),
               {"DEMO Ordinacija dentalne medicine", "Ilica 1", "Zagreb", "041", "123456789", "12345678903",
                "01 1234 567", 6.5, "Ilica", "1", "10000"});
    pelko.exec(QStringLiteral("UPDATE OpciDrSr SET ImeDoktora = ?, PrezimeDoktora = ?, SifraDoktora = ?, "
                              "ImeSestre = ?, PrezimeSestre = ?, SifraSestre = ?, MBODr = ?"),
               {"Ana", "Demo", "1234567", "Iva", "Demo", "7654321", "123456789"});
    tx.commit();
}

}  // namespace app
