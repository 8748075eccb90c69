// Two workstations on one program folder create work-injury invoices in one
// business year at the same time: every invoice gets a number of its own.
#include "support/programfolder.h"
#include "support/workstations.h"
#include "platform/db/database.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(InjuryInvoiceTwoWorkstations, EveryNumberIsDistinct)
{
    testsupport::ProgramFolder folder;
    constexpr int perWorkstation = 100;
    const testsupport::WorkstationRun run =
        testsupport::runWorkstations(QStringLiteral("injuryinvoices"), folder.path(), {"A", "B"}, perWorkstation);
    ASSERT_TRUE(run.failures.isEmpty()) << qPrintable(run.failures.join('\n'));
    ASSERT_EQ(run.printed.size(), 2 * perWorkstation);

    db::Database pelko("Pelko.mdb");
    const auto rows = pelko.rows("SELECT Broj, God, Pacijent FROM OZZRacuni");
    ASSERT_EQ(rows.size(), size_t(2 * perWorkstation));
    QSet<qint64> numbers;
    for (const auto& r : rows) {
        EXPECT_EQ(r[1].toInt(), 2026);
        numbers.insert(r[0].toInt());
    }
    EXPECT_EQ(numbers.size(), 2 * perWorkstation);
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 2 * perWorkstation);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM OZZRacuni2").toInt(), 2 * perWorkstation);
}

}  // namespace
