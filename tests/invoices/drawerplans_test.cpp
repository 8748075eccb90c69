// How the database answers the drawer window's reads: each finds its rows through an
// index, never by gathering the rows of an OR over an index nor by a pass over the
// whole register of visits or of drawer rows. Plans without planner statistics do
// not depend on the rows, so a small practice shows the plans of a large one.
#include "invoices/drawerstore.h"
#include "platform/db/database.h"
#include "support/drawerpractice.h"
#include "support/programfolder.h"
#include "support/statementtrace.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

class DrawerPlans : public ::testing::Test {
protected:
    DrawerPlans()
    {
        core::resetState();
        testsupport::DrawerPractice::catalogue({{"DM611", 60, "1"}, {"DM101", 10, "1"}});
    }
    ~DrawerPlans() override { core::resetState(); }

    testsupport::ProgramFolder folder;
    db::Database pelko{"Pelko.mdb"};
    testsupport::DrawerPractice practice{pelko};
};

TEST_F(DrawerPlans, TheSumUpToADayAndTheLoadingOfAMonthReadTheirRowsThroughTheirIndexes)
{
    const qint64 ana = practice.patient("ANIĆ");
    practice.drawerRow(ana, {2017, 1, 2}, "DM101", 2, 10.25);
    practice.drawerRow(ana, {2017, 5, 31}, "DM101", 1, 100, 0, "");
    practice.drawerRow(ana, {2017, 5, 2}, "DM101", 1, 1000, 0, "052017");
    practice.visit("06.05.13", ana, {{"DM611", "1"}});
    practice.visit("06.05.14", ana, {{"DM611", "1"}});

    struct Case {
        const char* name;
        std::function<void()> step;
        const char* searched;  // the plan line of the statement that finds the rows
    };
    const Case cases[] = {
        {"the unbilled sum up to a day", [&] { EXPECT_EQ(invoices::unbilledUpTo(pelko, {2017, 5, 31}), 120.5); },
         "SEARCH Ladice USING COVERING INDEX Ladice_RnBr (RnBr=? AND Datum>? AND Datum<?)"},
        {"a month's visits loaded by hand",
         [&] { EXPECT_EQ(invoices::loadVisitsByChoice(pelko, "052013", 1000).visitsLoaded, 1); },
         "SEARCH Pelko USING INDEX PelkoZaLadice (<expr>=?)"},
    };
    // A table read from end to end (an index scan as well).
    static const QRegularExpression wholeTable(QStringLiteral("^SCAN (Pelko|Ladice)\\b"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool searched = false;
        for (const testsupport::PlannedStatement& s : testsupport::plansOf(pelko, c.step)) {
            const QString plan = s.plan.join(u'\n');
            EXPECT_FALSE(s.walksAnOr()) << qPrintable(s.sql) << '\n' << qPrintable(plan);
            for (const QString& line : s.plan)
                EXPECT_FALSE(wholeTable.match(line).hasMatch()) << qPrintable(s.sql) << '\n' << qPrintable(plan);
            searched = searched || s.plan.contains(QLatin1String(c.searched));
        }
        EXPECT_TRUE(searched) << c.searched;
    }
}

}  // namespace
