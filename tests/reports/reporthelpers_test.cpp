// The helpers every report uses: the days and months typed, the month's insured
// visits, the print zones of the text reports and texts placed by their centre or
// right end.
#include "reportsfixture.h"

#include "platform/textfile.h"
#include "reports/reporthelpers.h"

namespace reportstest {
namespace {

// Turns a reader's optional result into text, with "<refused>" standing for an empty result, so
// refusals compare like any other value.
std::string s(const std::optional<QString>& v) { return v ? v->toStdString() : std::string("<refused>"); }

TEST(ReportReaders, DayOfTheDailyReports)
{
    const struct {
        const char* typed;
        const char* day;
    } cases[] = {
        {"050317", "05.03.17"},   {"05.03.17.", "05.03.17"}, {"05.03.17", "05.03.17"},
        {"31.02.17", "31.02.17"},  // no calendar test here
        {"32.13.17", "32.13.17"},  {"5.3.17", "<refused>"}, {"0503170", "<refused>"},
        {"05/03/17", "<refused>"}, {"05.03.2017", "<refused>"}, {"ab.cd.ef", "<refused>"},
    };
    // Six digits get their dots, and a trailing dot is dropped. Day and month values are not
    // range-checked, but single-digit parts, seven digits, slashes, four-digit years and letters
    // are refused.
    for (const auto& c : cases) EXPECT_EQ(s(reports::readReportDay(QString::fromUtf8(c.typed))), c.day) << c.typed;
}

TEST(ReportReaders, LooseMonthGivesTheMonthKey)
{
    const struct {
        const char* typed;
        const char* key;
    } cases[] = {
        {"052017", "05.17"}, {"05.2017", "05.17"}, {"002017", "00.17"}, {"1'2017", "1'.17"},  // passes, finds nothing
        {"122030", "12.30"}, {"132017", "<refused>"}, {"052117", "<refused>"}, {"5", "<refused>"},
        {"ab2017", "ab.17"},
    };
    for (const auto& c : cases) EXPECT_EQ(s(reports::readLooseMonth(QString::fromUtf8(c.typed))), c.key) << c.typed;
}

TEST(ReportReaders, OfferedMonths)
{
    // Before the 6th the previous month is offered, and from the 6th the current one. On 2 January
    // this means December of the year before.
    EXPECT_EQ(reports::offeredLooseMonth(QDate(2017, 6, 3)), "052017");
    EXPECT_EQ(reports::offeredLooseMonth(QDate(2017, 6, 6)), "062017");
    EXPECT_EQ(reports::offeredLooseMonth(QDate(2018, 1, 2)), "122017");
    // The strict form switches months after the 20th.
    EXPECT_EQ(reports::offeredStrictMonth(QDate(2017, 6, 20)), "052017");
    EXPECT_EQ(reports::offeredStrictMonth(QDate(2017, 6, 21)), "062017");
    EXPECT_EQ(reports::offeredSlashMonth(QDate(2031, 3, 7)), "03/2031");
}

TEST(ReportReaders, StrictAndSlashMonthsAndOverviewDays)
{
    // A strict month is exactly six digits.
    EXPECT_TRUE(reports::isStrictMonth("052017"));
    for (const char* bad : {"05.2017", "52017", "0520170", "05201a"}) EXPECT_FALSE(reports::isStrictMonth(bad)) << bad;

    const struct {
        const char* typed;
        const char* month;
    } months[] = {{"052017", "05/2017"}, {"051917", "05/2017"}, {"05/2017", "05/2017"},
                  {"05.2017", "<refused>"}, {"5/2017", "<refused>"}};
    for (const auto& c : months) EXPECT_EQ(s(reports::readSlashMonth(c.typed)), c.month) << c.typed;

    const struct {
        const char* typed;
        const char* day;
    } days[] = {{"050317", "05.03.17"}, {"05032017", "05.03.17"}, {"05.03.17", "05.03.17"},
                {"05.03.2017", "05.03.2017"}, {"5.3.17", "<refused>"}, {"05-03-17", "<refused>"}};
    for (const auto& c : days) EXPECT_EQ(s(reports::readOverviewDay(c.typed)), c.day) << c.typed;

    // Both the strict and the slash month give the same MM.YY key.
    EXPECT_EQ(reports::monthKey("052017"), "05.17");
    EXPECT_EQ(reports::monthKey("05/2017"), "05.17");
}

TEST(TabbedTextZones, ItemsAfterASeparatorStartAtTheNextZone)
{
    textfile::TabbedText t;
    // Zones are 14 characters wide: text shorter than a zone is padded to column 15, while 15
    // characters spill over to column 29.
    t.zone().add(u"a").endLine();                         // an empty line: column 15
    t.add(u"1. 08:15:00").zone().add(u"b").endLine();     // 11 characters: three blanks
    t.add(QString(14, u'x')).zone().add(u"c").endLine();  // full first zone: column 15 at once
    t.add(QString(15, u'x')).zone().add(u"d").endLine();  // into the second zone: column 29
    // number() writes a blank before a positive value but not before a negative one, so 7 prints
    // as " 7" and -3 as "-3".
    t.add(u"n").number(7).add(u"|").number(-3).endLine();
    EXPECT_EQ(t.lines(), (QStringList{QString(14, u' ') + "a", "1. 08:15:00   b", QString(14, u'x') + "c",
                                      QString(15, u'x') + QString(13, u' ') + "d", "n 7|-3"}));
}

class Helpers : public ReportsTest {};

TEST_F(Helpers, MonthInsuredVisitsInNumberOrderWithBoundKey)
{
    visit({{"Datum", "03.05.17"}, {"ID", "1"}, {"Prezime", "A"}});
    visit({{"Datum", "04.05.17"}, {"ID", "2"}, {"Prezime", "B"}, {"Privatni", -1}});  // private
    visit({{"Datum", "05.05.17"}, {"ID", ""}, {"Prezime", "C"}});                     // no patient
    visit({{"Datum", "06.05.17"}, {"Prezime", "D"}});                                 // no patient (Null)
    visit({{"Datum", "01.06.17"}, {"ID", "3"}, {"Prezime", "E"}});                    // another month
    visit({{"Datum", "01.05.17"}, {"ID", "4"}, {"Prezime", "F"}});
    visit({{"Datum", "1'.17"}, {"ID", "5"}, {"Prezime", "G"}});
    QStringList names;
    // Column 4 of each returned row holds the surname here. A (ID 1) comes before F (ID 4)
    // although F's day is earlier.
    for (const auto& r : reports::monthInsuredVisits(pelko, "05.17")) names << r[4].toString();
    EXPECT_EQ(names, (QStringList{"A", "F"}));
    // A typed quote is a value, never SQL.
    ASSERT_EQ(reports::monthInsuredVisits(pelko, "1'.17").size(), 1u);

    // The month's dates, each once, whatever their shape, among the other months'.
    visit({{"Datum", "03.05.17"}, {"ID", "6"}, {"Prezime", "H"}});
    visit({{"Datum", "1.05.17"}, {"ID", "7"}, {"Prezime", "I"}});
    visit({{"Datum", "02.04.17"}, {"ID", "8"}, {"Prezime", "J"}});
    visit({{"Datum", "31.05.16"}, {"ID", "9"}, {"Prezime", "K"}});
    QStringList days;
    for (const db::Value& d : reports::monthVisitDays(pelko, "05.17")) days << d.toString();
    days.sort();
    EXPECT_EQ(days, (QStringList{"01.05.17", "03.05.17", "04.05.17", "05.05.17", "06.05.17", "1.05.17"}));
}

TEST_F(Helpers, CentredAndRightAlignedTextsUseThePrintersWidths)
{
    print::Printer& p = *printer;
    p.setFontName("Arial CE");
    p.setFontSize(8);
    p.setCurrentY(12);
    // The width is measured by the same printer before either text is drawn.
    const double w = p.textWidth("Sudjelovanje");
    reports::printCentred(p, 234, "Sudjelovanje");
    reports::printRight(p, 100, "Sudjelovanje", true);
    const auto texts = printer->texts();
    ASSERT_EQ(texts.size(), 2u);
    // Centred text starts half a width left of 234, right-aligned text a full width left of 100.
    // The true argument ends the line, which returns currentX to 0 after the text is drawn at y
    // 12.
    EXPECT_NEAR(texts[0].x, 234 - w / 2, 1e-9);
    EXPECT_NEAR(texts[1].x, 100 - w, 1e-9);
    EXPECT_DOUBLE_EQ(texts[1].y, 12);
    EXPECT_DOUBLE_EQ(p.currentX(), 0);  // the line ended
}

}  // namespace
}  // namespace reportstest
