// Two workstations creating old prosthetic invoices of one year at the same time:
// every invoice gets a number of its own.
#include "platform/db/database.h"
#include "support/programfolder.h"
#include "support/workstations.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(OldInvoiceNumberingTwoWorkstations, EveryInvoiceGetsANumberOfItsOwn)
{
    testsupport::ProgramFolder folder;
    constexpr int perWorkstation = 100;
    // Runs workstations A and B on the same folder, 100 invoices each; printed maps each invoice's
    // patient to the number printed for it.
    const testsupport::WorkstationRun run =
        testsupport::runWorkstations(QStringLiteral("oldinvoices"), folder.path(), {"A", "B"}, perWorkstation);
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    ASSERT_EQ(run.printed.size(), 2 * perWorkstation);
    QSet<int> numbers;
    for (const QString& n : run.printed)
        numbers.insert(n.toInt());
    // The set drops repeats, so 200 entries means no number was printed twice.
    EXPECT_EQ(numbers.size(), 2 * perWorkstation);

    db::Database pelko("Pelko.mdb");
    EXPECT_EQ(pelko.scalar("SELECT count(DISTINCT Broj) FROM ProtRacuni WHERE God = 2012").toInt(), 2 * perWorkstation);
    // With 200 distinct numbers, a maximum of 200 means none was skipped, given that none is below
    // 1.
    EXPECT_EQ(pelko.scalar("SELECT MAX(Broj) FROM ProtRacuni WHERE God = 2012").toInt(), 2 * perWorkstation);
    // Each stored row carries the number printed for its patient.
    for (const auto& r : pelko.rows("SELECT Pacijent, Broj FROM ProtRacuni"))
        EXPECT_EQ(run.printed.value(r[0].toString()).toInt(), r[1].toInt()) << qPrintable(r[0].toString());
}

}  // namespace
