#include "app/demopractice.h"

#include "injuryinvoices/schema_injuryinvoices.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "prescriptions/schema_prescriptions.h"
#include "private/schema_private.h"
#include "platform/paths.h"
#include "reception/startduties.h"
#include "synthpractice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

namespace {
const QString demoPracticeCode = QStringLiteral("123456789");
constexpr int demoMonths = 4;
}  // namespace

void fillDemoPractice(db::Database& pelko, db::Database& lista)
{
    synth::Options o;
    o.patients = 300;
    o.visits = 1500;
    o.seed = 2017;
    o.last = pclock::today().addDays(-1);
    o.first = o.last.addMonths(-demoMonths);
    o.fullVisitEvery = 50;
    synth::fillPractice(pelko, lista, o);
    // Invoices to the insurer of the last three years.
    synth::fillInvoices(pelko, 90, 4, o.last.addYears(-3), o.last, o.seed);

    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral(
                   "UPDATE OpciUstanova SET NazivUstanove = ?, AdresaOrdinacije = ?, Mjesto = ?, SifraPU = ?, "
                   "SifraUstanove = ?, OIB = ?, Telefon = ?, VrijednostBoda = ?, Ulica = ?, Kbr = ?, PostanskiBroj = ?, "
                   "Ziro = ?, NazivPU = ?, OznProstora = ?, OznBlagajne = ?"),
               {"DEMO Ordinacija dentalne medicine", "Ilica 1", "Zagreb", "041", demoPracticeCode, "12345678903",
                "01 1234 567", 6.5, "Ilica", "1", "10000", "HR1723600001101234565", "Područni ured Zagreb", "DEMO1",
                "1"});
    pelko.exec(QStringLiteral("UPDATE OpciDrSr SET ImeDoktora = ?, PrezimeDoktora = ?, SifraDoktora = ?, "
                              "ImeSestre = ?, PrezimeSestre = ?, SifraSestre = ?, MBODr = ?"),
               {"Ana", "Demo", "1234567", "Iva", "Demo", "7654321", "123456789"});
    prescriptions::fillDemoDrugs(pelko);
    injuryinvoices::fillDemoCatalogues(pelko);
    priv::fillDemoPrivate(pelko);
    tx.commit();
}

void markDemoMonthsSent(const QDate& today)
{
    const QDate last = reception::reportedMonth(today);
    for (QDate month = today.addDays(-1).addMonths(-demoMonths); month.year() * 12 + month.month() <=
                                                                  last.year() * 12 + last.month();
         month = month.addMonths(1))
        for (const QString& name : {reception::monthlyReportName(demoPracticeCode, month),
                                    reception::coPaymentFileName(demoPracticeCode, month)}) {
            const std::optional<QString> path = paths::map(QStringLiteral("Arhiva\\HZZO\\") + name);
            if (!path) continue;
            QDir().mkpath(QFileInfo(*path).absolutePath());
            QFile f(*path);
            if (!f.exists()) f.open(QIODevice::WriteOnly);
        }
}

}  // namespace app
