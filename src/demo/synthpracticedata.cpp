// The practice's own data in a synthetic practice: what the practice-data window
// keeps, so that the files for the insurer carry its codes and the invoice windows
// have prices, drugs and institutions to add.
#include "demo/synthpractice.h"

#include "injuryinvoices/schema_injuryinvoices.h"
#include "prescriptions/schema_prescriptions.h"
#include "private/schema_private.h"

namespace synth {

void fillPracticeData(db::Database& pelko)
{
    pelko.exec(QStringLiteral(
                   "UPDATE OpciUstanova SET NazivUstanove = ?, AdresaOrdinacije = ?, Mjesto = ?, SifraPU = ?, "
                   "SifraUstanove = ?, OIB = ?, Telefon = ?, VrijednostBoda = ?, VrijednostBodaTehn = ?, Ulica = ?, "
                   "Kbr = ?, PostanskiBroj = ?, Ziro = ?, NazivPU = ?, OznProstora = ?, OznBlagajne = ?, "
                   "DjelatnostRacun = ?"),
               {"DEMO Ordinacija dentalne medicine", "Ilica 1", "Zagreb", "041", practiceCode, "12345678903",
                "01 1234 567", 6.5, 6.5, "Ilica", "1", "10000", "HR1723600001101234565", "Područni ured Zagreb",
                "DEMO1", "1", "Dentalna medicina"});
    pelko.exec(QStringLiteral("UPDATE OpciDrSr SET ImeDoktora = ?, PrezimeDoktora = ?, SifraDoktora = ?, "
                              "ImeSestre = ?, PrezimeSestre = ?, SifraSestre = ?, MBODr = ?"),
               {"Ana", "Demo", "1234567", "Iva", "Demo", "7654321", "123456789"});
    if (pelko.scalar(QStringLiteral("SELECT count(*) FROM PrivatniPostupci")).toInt() > 0)
        return;
    prescriptions::fillDemoDrugs(pelko);
    injuryinvoices::fillDemoCatalogues(pelko);
    priv::fillDemoPrivate(pelko);
}

}  // namespace synth
