// The month's unclosed visits asked for at the exit: found through the index that
// holds only the visits not closed, the same rows as a look at every visit finds.
#include "reception/prijem_exit.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

namespace {

TEST(UnclosedVisits, OnlyTheMonthsOpenVisitsInNumberOrderThroughTheOpenVisitsIndex)
{
    testsupport::ProgramFolder folder;
    db::Database pelko("Pelko.mdb");
    pelko.exec("DELETE FROM Pelko");
    struct Row {
        int br;
        const char* date;
        db::Value closed;
    };
    const Row rows[] = {{7, "03.05.17", 0},           {3, "31.05.17", 0},        {4, "12.05.17", -1},
                        {5, "12.05.17", db::Value()}, {6, "30.04.17", 0},        {8, "02.05.16", 0},
                        {9, "", 0},                   {10, "15.05.17", 1},       {2, "01.05.17", 0}};
    for (const Row& r : rows)
        pelko.exec("INSERT INTO Pelko (Br, Datum, Prezime, Ime, CezihKrajPregleda) VALUES (?, ?, 'HORVAT', 'ANA', ?)",
                   {r.br, r.date, r.closed});
    const reception::UnclosedVisits open = reception::unclosedVisits(pelko, QDate(2017, 5, 20));
    EXPECT_EQ(open.count, 3);
    EXPECT_EQ(open.list, "2  01.05.17  HORVAT ANA\n3  31.05.17  HORVAT ANA\n7  03.05.17  HORVAT ANA\n");

    QStringList plan;
    for (const auto& r : pelko.rows("EXPLAIN QUERY PLAN SELECT Br, Datum, Prezime, Ime FROM Pelko "
                                    "WHERE right(Datum, 5) = ? AND CezihKrajPregleda = 0 ORDER BY Br",
                                    {"05.17"}))
        plan << r.back().toString();
    EXPECT_TRUE(plan.join(' ').contains("PelkoNezakljucene")) << qPrintable(plan.join('\n'));
}

}  // namespace
