/*
 * Checks the fmt helpers against fixed tables. They write numbers by pattern with Croatian
 * separators, round half away from zero, write decimal-point numbers for files, and read and write
 * dates by pattern. They also read typed dates, birth dates and months and count days. Tests that
 * read two-digit years first pin pclock to 13 December 2026 and call pclock::reset() afterwards,
 * because the century chosen depends on the current year. One test switches the C library to a
 * decimal-comma locale and expects every result to stay the same.
 */
#include "platform/format.h"

#include "platform/clock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <clocale>
#include <string>
#include <vector>
#include <cstdio>

namespace {

// Builds a QString from the UTF-8 case tables, so that patterns and expected texts with Croatian
// letters compare as QString.
QString q(const char* s) { return QString::fromUtf8(s); }

// In these patterns '0' forces a digit, '#' gives a digit only when there is one, ',' groups
// thousands with a dot, '.' becomes the decimal comma and '%' multiplies by 100 (0.1234 gives
// 12,3%); other text passes through. 999.995 rounds up into a new group as 1.000,00, and "#" with
// zero gives an empty text.
TEST(Format, NumberPatterns)
{
    struct Case { double v; const char* pattern; const char* expected; } cases[] = {
        {1234.5, "#,##0.00", "1.234,50"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0, "#,##0.00", "0,00"},
        {0.5, "#,##0.00", "0,50"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {999.995, "#,##0.00", "1.000,00"},
        {-0.004, "#,##0.00", "0,00"},  // no "-0,00"
        {1234.5, "#,##0.00 kn", "1.234,50 kn"},
        {-12, "#,##0.00 kn", "-12,00 kn"},
        {1234.5, "0.00", "1234,50"},
        {12.5, "0.00 kn", "12,50 kn"},
        {7, "000000", "000007"},
        {1234567, "000000", "1234567"},
        {3, "00", "03"},
        {42, "0000000000", "0000000042"},
        {7.5, "0", "8"},
        {-7.5, "0", "-8"},
        {0, "#", ""},
        {15, "#", "15"},
        {0.1234, "0.0%", "12,3%"},
        {2.5, "0.0#", "2,5"},
        {2.567, "0.0#", "2,57"},
        {123, "abc", "abc"},
    };
    // The trace names the pattern and value, so a failing row can be told apart from the other
    // rows of the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.v));
        EXPECT_EQ(fmt::number(c.v, q(c.pattern)), q(c.expected));
    }
}

// round2 rounds the decimal value as typed, not the stored binary one: 2.5 * 4.35 is stored just
// below 10.875 yet must give 10.88, and -2.675 gives -2.68 by symmetry.
TEST(Format, RoundsHalfAwayFromZeroAsWritten)
{
    // Values that a double holds just below the half still round up, as typed.
    struct Case { double v; double expected; } cases[] = {
        {1.005, 1.01},   {2.675, 2.68},  {-2.675, -2.68}, {0.125, 0.13},  {-0.125, -0.13},
        {1.004, 1.0},    {0.1 + 0.2, 0.3}, {123456.785, 123456.79}, {39.515, 39.52}, {0, 0},
        // Products of points and a point value land on the half a cent they stand for.
        {2.5 * 4.35, 10.88}, {1.5 * 4.35, 6.53}, {0.5 * 4.35, 2.18}, {1.005 * 3, 3.02}, {-2.5 * 4.35, -10.88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_DOUBLE_EQ(fmt::round2(c.v), c.expected);
    }
    // With zero places a half goes away from zero on both sides (2.5 to 3, -2.5 to -3), so this is
    // not round-half-to-even.
    EXPECT_DOUBLE_EQ(fmt::round(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(fmt::round(-2.5, 0), -3);
    // amount rounds the same way as round2 before writing the decimal comma.
    EXPECT_EQ(fmt::amount(1.005), u"1,01");
    // 0.5 * 5.35 is computed as 2.6749999...: the amount shown is still 2,68.
    EXPECT_EQ(fmt::amount(0.5 * 5.35), u"2,68");
}

TEST(Format, FileNumbersUseADecimalPoint)
{
    EXPECT_EQ(fmt::fileNumber(1234.5), u"1234.50");
    EXPECT_EQ(fmt::fileNumber(-0.75), u"-0.75");
    EXPECT_EQ(fmt::fileNumber(0.001), u"0.00");
    EXPECT_EQ(fmt::fileNumber(2.675), u"2.68");
    EXPECT_EQ(fmt::fileNumber(12.345, 0), u"12");
    EXPECT_EQ(fmt::fileNumber(1e9, 2), u"1000000000.00");
}

// Makes the C library's numbers use a decimal comma and a thousands dot, as a
// Croatian or German machine does (Qt takes the C library's locale from the
// environment). Built with localedef, so that no installed locale is needed.
class CommaLocale {
public:
    // The constructor writes an LC_NUMERIC definition with a comma decimal and a dot thousands
    // separator. It compiles that with localedef into dir_, points LOCPATH there and switches
    // LC_NUMERIC. Any step that fails leaves active_ false.
    CommaLocale()
    {
        QFile def(dir_.filePath("comma"));
        // Returning here leaves active_ false, so the test skips instead of running under the
        // usual locale.
        if (!def.open(QIODevice::WriteOnly)) return;
        def.write("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                  "grouping 3;3\nEND LC_NUMERIC\n");
        def.close();
        QProcess localedef;
        localedef.setStandardOutputFile(QProcess::nullDevice());
        localedef.setStandardErrorFile(QProcess::nullDevice());
        // -c writes the locale even when localedef warns; -i names the definition, -f the UTF-8
        // charmap, and the last argument is the output folder, whose name is the locale name later
        // passed to setlocale.
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"), def.fileName(),
                                                      QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                      dir_.filePath("xx_XX.UTF-8")});
        // The exit status is not read; whether the locale works is judged only by setlocale below.
        localedef.waitForFinished();
        // LOCPATH makes the C library look for locale names in this folder, so no system-wide
        // install is needed.
        qputenv("LOCPATH", QFile::encodeName(dir_.path()));
        // setlocale returns null when the locale cannot be loaded, which is how a missing or
        // failed localedef is caught.
        active_ = std::setlocale(LC_NUMERIC, "xx_XX.UTF-8") != nullptr;
    }
    // The destructor restores the numeric locale saved in before_ and drops LOCPATH. dir_ is
    // destroyed after this body, which removes the compiled locale.
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, before_.c_str());
        qunsetenv("LOCPATH");
    }
    bool active() const { return active_; }

private:
    // Declared first, so it is set from the current locale before the constructor body changes it.
    // It is copied into a std::string because a later setlocale call may overwrite the text
    // returned here.
    std::string before_ = std::setlocale(LC_NUMERIC, nullptr);
    QTemporaryDir dir_;
    bool active_ = false;
};

// snprintf proves the C library now writes a comma; the fmt results must then match the other
// tests. parseNumber must accept both the comma and the point form.
TEST(Format, NumbersIgnoreTheMachineLocale)
{
    CommaLocale comma;
    // GTEST_SKIP ends the test here when the comma locale could not be built.
    if (!comma.active()) GTEST_SKIP() << "localedef is not available";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    // ASSERT stops the test if the locale did not take effect, so the checks below cannot pass
    // only because the locale stayed unchanged.
    ASSERT_STREQ(probe, "2,5");  // the C library now writes a decimal comma
    EXPECT_EQ(fmt::fileNumber(1234.5), u"1234.50");
    EXPECT_EQ(fmt::amount(1234.5), u"1.234,50");
    EXPECT_EQ(fmt::text(0.5), u"0,5");
    EXPECT_DOUBLE_EQ(fmt::round2(1.005), 1.01);
    EXPECT_EQ(fmt::parseNumber(u"6,25"), 6.25);
    EXPECT_EQ(fmt::parseNumber(u"6.25"), 6.25);
}

// text gives the shortest decimal-comma form: 0.1 + 0.2 shows as 0,3 without binary noise, zero as
// "0", and 1e16 switches to exponent form "1E+16".
TEST(Format, TextOfANumber)
{
    EXPECT_EQ(fmt::text(1234.5), u"1234,5");
    EXPECT_EQ(fmt::text(-3), u"-3");
    EXPECT_EQ(fmt::text(0.1 + 0.2), u"0,3");
    EXPECT_EQ(fmt::text(0.0), u"0");
    EXPECT_EQ(fmt::text(1e16), u"1E+16");
}

// A dot followed by groups of exactly three digits is read as a thousands separator ("1.234" is
// 1234); otherwise a single dot is a decimal point ("6.25"). Malformed groups, a second comma,
// units, exponents and a lone sign give nullopt.
TEST(Format, ParseNumberTypedTheCroatianWay)
{
    struct Case { const char* text; std::optional<double> expected; } cases[] = {
        {"6,25", 6.25},      {" 6,25 ", 6.25},   {"-6,25", -6.25},    {"1.234,50", 1234.5},
        {"1.234", 1234},     {"12.345.678", 12345678}, {"6.25", 6.25}, {"15", 15},
        {",5", 0.5},         {"6,", 6},          {"+3", 3},           {"0", 0},
        {"", std::nullopt},  {"abc", std::nullopt}, {"6,2,5", std::nullopt}, {"1.23,5", std::nullopt},
        {"1.2.3", std::nullopt}, {"6,25 kn", std::nullopt}, {"-", std::nullopt}, {",", std::nullopt},
        {"1e3", std::nullopt},
    };
    // The table is copied into a vector so that the two long texts, built at run time, can be
    // added. Their c_str pointers stay valid because huge and longFraction live until the end of
    // the test.
    std::vector<Case> more(std::begin(cases), std::end(cases));
    // More digits than any number holds: no number, not 0.
    const std::string huge(400, '9');
    more.push_back({huge.c_str(), std::nullopt});
    const std::string longFraction = "0," + std::string(400, '5');
    // 400 fives after the comma are accepted and give the double nearest to 0.555…, so a long
    // fraction does not fail the way a long integer part does.
    more.push_back({longFraction.c_str(), 0.5555555555555556});
    for (const auto& c : more) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fmt::parseNumber(q(c.text)), c.expected);
    }
}

// Upper and lower case letters both work: HH and hh both give 09 at 9 o'clock. "m-d-yy" gives the
// month and day without leading zeros, while "mm" after an hour and "nn" give minutes.
TEST(Format, DatePatterns)
{
    const QDateTime t(QDate(2017, 3, 7), QTime(9, 5, 4));
    struct Case { const char* pattern; const char* expected; } cases[] = {
        {"dd.MM.yy", "07.03.17"},
        {"dd.MM.yyyy", "07.03.2017"},
        {"m-d-yy", "3-7-17"},
        {"m-d-yyyy", "3-7-2017"},
        {"ddMMyyHHmmss", "070317090504"},
        {"ddMMyyhhmmss", "070317090504"},
        {"YYYYMMDDHHmmSS", "20170307090504"},
        {"yyyyMMddhhmmss", "20170307090504"},
        {"yyMMddHHmmss", "170307090504"},
        {"dd.MM.yyyy hh:mm:ss", "07.03.2017 09:05:04"},
        {"dd.MM.yy  HH.mm.ss", "07.03.17  09.05.04"},
        {"MMyyyy", "032017"},
        {"MM.yyyy", "03.2017"},
        {"ddMMyyyy", "07032017"},
        {"hh:nn", "09:05"},
        {"yyyy-MM-dd", "2017-03-07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(fmt::formatDateTime(t, q(c.pattern)), q(c.expected));
    }
    EXPECT_EQ(fmt::formatDateTime(QDateTime(QDate(2017, 12, 25), QTime(23, 59, 0)), u"dd.MM.yyyy HH:mm:ss"),
              u"25.12.2017 23:59:00");
    // An invalid date writes as an empty text rather than a partly filled pattern.
    EXPECT_EQ(fmt::formatDate(QDate(), u"dd.MM.yy"), u"");
}

// Each named form is a fixed pattern; text of a QDateTime at midnight drops the time, so it equals
// the text of the date alone.
TEST(Format, NamedDateForms)
{
    const QDate d(2005, 11, 2);
    const QDateTime t(d, QTime(14, 30, 0));
    EXPECT_EQ(fmt::shortDate(d), u"02.11.2005");
    EXPECT_EQ(fmt::visitDate(d), u"02.11.05");
    EXPECT_EQ(fmt::fileStamp(t), u"021105143000");
    EXPECT_EQ(fmt::networkStamp(t), u"20051102143000");
    EXPECT_EQ(fmt::networkDateTime(t), u"02.11.2005 14:30:00");
    EXPECT_EQ(fmt::isoDate(d), u"2005-11-02");
    EXPECT_EQ(fmt::isoDateTime(t), u"2005-11-02 14:30:00");
    EXPECT_EQ(fmt::oldLiteral(d), u"11-2-05");
    EXPECT_EQ(fmt::text(t), u"02.11.2005 14:30:00");
    EXPECT_EQ(fmt::text(QDateTime(d, QTime(0, 0))), u"02.11.2005");
    EXPECT_EQ(fmt::text(d), u"02.11.2005");
}

TEST(Format, NamedFormsWrittenDirectlyAreThePatternsText)
{
    // The forms written for every row of a list are made without the pattern; they
    // must give the pattern's text for any moment, a year outside four digits included.
    const QDateTime moments[] = {
        QDateTime(QDate(2005, 11, 2), QTime(14, 30, 0)), QDateTime(QDate(1, 1, 1), QTime(0, 0, 0)),
        QDateTime(QDate(999, 9, 9), QTime(9, 9, 9, 999)), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 500)),
        QDateTime(QDate(12345, 6, 7), QTime(8, 9, 10)), QDateTime(QDate(-44, 3, 15), QTime(12, 0)), QDateTime()};
    // The moments include year 1, year 999, five-digit and negative years, milliseconds that no
    // pattern shows, and a null QDateTime. For each, the direct form and the pattern must produce
    // the same text.
    for (const QDateTime& t : moments) {
        SCOPED_TRACE(t.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(fmt::networkDateTime(t), fmt::formatDateTime(t, u"dd.MM.yyyy HH:mm:ss"));
        EXPECT_EQ(fmt::shortDate(t.date()), fmt::formatDate(t.date(), u"dd.MM.yyyy"));
    }
}

// With the clock at 2026, two-digit years run from 1946 to 2045: "45" gives 2045 and "46" gives
// 1946. A four-digit year is kept as written. Impossible days or times, single digits under
// doubled letters, leftover text and other separators give a null QDateTime.
TEST(Format, ReadDatesByPattern)
{
    struct Case { const char* text; const char* pattern; QDateTime expected; } cases[] = {
        {"070317090504", "ddMMyyHHmmss", QDateTime(QDate(2017, 3, 7), QTime(9, 5, 4))},
        {"20170307090504", "YYYYMMDDHHmmSS", QDateTime(QDate(2017, 3, 7), QTime(9, 5, 4))},
        {"07.03.2017 23:59:58", "dd.MM.yyyy hh:mm:ss", QDateTime(QDate(2017, 3, 7), QTime(23, 59, 58))},
        {"3-7-17", "m-d-yy", QDateTime(QDate(2017, 3, 7), QTime(0, 0))},
        {"12-31-99", "m-d-yy", QDateTime(QDate(1999, 12, 31), QTime(0, 0))},
        {"01.01.45", "dd.MM.yy", QDateTime(QDate(2045, 1, 1), QTime(0, 0))},
        {"01.01.46", "dd.MM.yy", QDateTime(QDate(1946, 1, 1), QTime(0, 0))},
        {"01.01.1929", "dd.MM.yyyy", QDateTime(QDate(1929, 1, 1), QTime(0, 0))},  // keeps its century
        {"29.02.16", "dd.MM.yy", QDateTime(QDate(2016, 2, 29), QTime(0, 0))},
        {"29.02.17", "dd.MM.yy", QDateTime()},       // no such day
        {"07.03.2017 24:00:00", "dd.MM.yyyy hh:mm:ss", QDateTime()},
        {"7.03.17", "dd.MM.yy", QDateTime()},        // doubled letters want both digits
        {"07.03.17x", "dd.MM.yy", QDateTime()},      // the whole text must be used
        {"07-03-17", "dd.MM.yy", QDateTime()},
        {"", "dd.MM.yy", QDateTime()},
    };
    // The clock is fixed so the century window does not move with the real date; it is reset after
    // the loop, since EXPECT failures do not stop the test.
    pclock::set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(fmt::readDateTime(q(c.text), q(c.pattern)), c.expected);
    }
    pclock::reset();
    // Old literals are month-day-year and also accept a four-digit year; month 13 gives an invalid
    // date.
    EXPECT_EQ(fmt::fromOldLiteral(u"3-7-17"), QDate(2017, 3, 7));
    EXPECT_EQ(fmt::fromOldLiteral(u"12-31-2030"), QDate(2030, 12, 31));
    EXPECT_FALSE(fmt::fromOldLiteral(u"13-1-17").isValid());
}

TEST(Format, DatesRoundTrip)
{
    // Every day of the hundred years that two digits name in 2026.
    pclock::set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    // Stepping by 37 days takes about 988 dates from 1946 to 2045 and lands on changing days and
    // months. Each pattern must read back exactly the date it wrote.
    for (QDate d(1946, 1, 1); d < QDate(2046, 1, 1); d = d.addDays(37)) {
        for (const char16_t* p : {u"dd.MM.yy", u"ddMMyy", u"m-d-yy", u"dd.MM.yyyy"}) {
            EXPECT_EQ(fmt::readDate(fmt::formatDate(d, p), p), d) << fmt::shortDate(d).toStdString();
        }
    }
    pclock::reset();
}

// Typed dates may be six or eight digits, or dotted with one- or two-digit day and month, an
// optional trailing dot and surrounding spaces. A seven-digit text, slashes or a one-digit year
// give an invalid date.
TEST(Format, TypedDates)
{
    struct Case { const char* text; QDate expected; } cases[] = {
        {"010317", QDate(2017, 3, 1)},    {"01.03.17", QDate(2017, 3, 1)},  {"01.03.17.", QDate(2017, 3, 1)},
        {"1.3.17", QDate(2017, 3, 1)},    {"01.03.2017", QDate(2017, 3, 1)}, {"01.03.2017.", QDate(2017, 3, 1)},
        {"01032017", QDate(2017, 3, 1)},  {" 010317 ", QDate(2017, 3, 1)},  {"31.12.45", QDate(2045, 12, 31)},
        {"01.01.46", QDate(1946, 1, 1)},
        {"1.03.2017", QDate(2017, 3, 1)},  // nine characters that are a date: nothing is cut off
        {"ab", QDate()},                   {"", QDate()},                   {"320117", QDate()},
        {"01.13.17", QDate()},             {"0103171", QDate()},            {"01/03/17", QDate()},
        {"01.03.7", QDate()},
    };
    pclock::set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fmt::typedDate(q(c.text)), c.expected);
    }
    pclock::reset();
}

// A two-digit year that would put the date after today moves back a century: "15.12.26" would be
// the day after 14 December 2026, so it becomes 1926, while "14.12.26" is today and is kept. A
// future four-digit year gives an invalid date.
TEST(Format, BirthDatesNeverLieInTheFuture)
{
    const QDate today(2026, 12, 14);
    struct Case { const char* text; QDate expected; } cases[] = {
        {"150330", {1930, 3, 15}},      {"15.03.30", {1930, 3, 15}},    {"15.3.30.", {1930, 3, 15}},
        {"150326", {2026, 3, 15}},      {"14.12.26", {2026, 12, 14}},   {"15.12.26", {1926, 12, 15}},
        {"15.03.1930", {1930, 3, 15}},  {"14122026", {2026, 12, 14}},   {"15.03.2030", {}},
        {"15032030", {}},               {"31.02.80", {}},               {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt::birthDate(q(c.text), today), c.expected) << c.text;
    // Kept dates: one after today had its year read from two digits.
    for (const char* kept : {"1975-03-15", "15.03.75", "15.03.1975"})
        EXPECT_EQ(fmt::keptBirthDate(q(kept), today), QDate(1975, 3, 15)) << kept;
    // Unlike birthDate, keptBirthDate moves a future four-digit year back 100 years, so 2030-03-15
    // becomes 1930-03-15.
    EXPECT_EQ(fmt::keptBirthDate(u"2030-03-15", today), QDate(1930, 3, 15));
    EXPECT_EQ(fmt::keptBirthDate(u"15.03.2030", today), QDate(1930, 3, 15));
    EXPECT_FALSE(fmt::keptBirthDate(u"", today).isValid());
}

// A month must have two digits followed by a four-digit year, with or without a dot; "5.2013",
// "0513" and months 13 or 27 are rejected.
TEST(Format, TypedMonths)
{
    EXPECT_EQ(fmt::typedMonth(u"052013"), QDate(2013, 5, 1));
    EXPECT_EQ(fmt::typedMonth(u"05.2013"), QDate(2013, 5, 1));
    EXPECT_FALSE(fmt::typedMonth(u"13.2017").isValid());
    EXPECT_FALSE(fmt::typedMonth(u"272013").isValid());
    EXPECT_FALSE(fmt::typedMonth(u"0513").isValid());
    EXPECT_FALSE(fmt::typedMonth(u"5.2013").isValid());
}

TEST(Format, AgeInDays)
{
    // 18 years are 6574 days when they hold four leap days, 6575 with five.
    EXPECT_EQ(fmt::ageInDays(QDate(1999, 3, 7), QDate(2017, 3, 7)), 6575);
    // 2001 to 2019 crosses the leap days of 2004, 2008, 2012 and 2016, so 6574; 1999 to 2017 also
    // crosses 2000, so 6575. An end before the start gives a negative count.
    EXPECT_EQ(fmt::ageInDays(QDate(2001, 3, 7), QDate(2019, 3, 7)), 6574);
    EXPECT_EQ(fmt::ageInDays(QDate(2017, 3, 7), QDate(2017, 3, 6)), -1);
}

}  // namespace
