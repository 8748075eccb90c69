// Two-digit years read the same way everywhere: the year with that ending from 80
// years before the clock's year to 19 years after it, through the SQL functions,
// the period question and the visit's date box; birth dates never lie ahead.
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "reception/closechecks.h"
#include "reception/prijemfixture.h"

#include <QLineEdit>

namespace {

const QString periodStart = "Početni datum (u formatu dd.mm.gg ili ddmmgg)";
const QString periodEnd = "Zaključni datum (u formatu dd.mm.gg ili ddmmgg): ";

class TwoDigitYears : public receptiontest::PrijemTest {
protected:
    ~TwoDigitYears() override { pclock::reset(); }
};

TEST_F(TwoDigitYears, EveryReaderPlacesTheYearByTheClock)
{
    registerOf(1, 1);
    const struct {
        int clockYear;
        const char* typed;
        int year;
    } cases[] = {
        {2026, "01.01.30", 2030}, {2026, "01.01.50", 1950}, {2026, "31.12.45", 2045},
        {2026, "01.01.46", 1946}, {2040, "01.01.59", 2059}, {2040, "01.01.61", 1961},
        {2026, "01.01.2030", 2030}, {2026, "01.01.1930", 1930},  // four digits keep their century
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.clockYear));
        pclock::set(QDateTime(QDate(c.clockYear, 6, 1), QTime(9, 0)));
        const QString typed = c.typed;
        const QDate expected(c.year, typed.mid(3, 2).toInt(), typed.left(2).toInt());

        // The SQL functions, and stored "dd.MM.yy" texts compared as dates: after 2029
        // is after 2029.
        EXPECT_EQ(pelko.scalar("SELECT year(?)", {typed}).toInt(), c.year);
        EXPECT_EQ(pelko.scalar("SELECT datevalue(?)", {typed}).toDate(), expected);
        EXPECT_EQ(pelko.scalar("SELECT datevalue(?) > datevalue('31.12.29')", {typed}).toInt() != 0, c.year > 2029);
        EXPECT_NE(pelko.scalar("SELECT isdate(?)", {typed}).toInt(), 0);

        // The period question.
        dialogs.input(c.typed, periodStart).input(c.typed, periodEnd);
        QDate from, to;
        ASSERT_TRUE(core::askPeriod(from, to));
        EXPECT_EQ(from, expected);
        EXPECT_EQ(to, expected);

        // The visit's date box.
        if (!w) open();
        testsupport::typeInto(w, "Text4(0)", c.typed);
        EXPECT_EQ(reception::visitDay(w->ctl<QLineEdit>("Text4(0)")->text()), expected);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // A birth date is never in the future: "010130" stays in 1930.
    pclock::set(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    EXPECT_EQ(reception::visitBirthDate("010130", pclock::today()), QDate(1930, 1, 1));
    EXPECT_EQ(reception::visitBirthDate("01.01.30", pclock::today()), QDate(1930, 1, 1));
    EXPECT_EQ(reception::visitBirthDate("01.01.20", pclock::today()), QDate(2020, 1, 1));
}

}  // namespace
