/*
 * Checks the oldtext helpers. val reads the leading number of a text and isNumeric tests a whole
 * text. like matches wildcard patterns, folding case by default or comparing exactly. compare
 * sorts in Croatian order, and fullYear, parseDate and parseDateTime read dates. The date cases
 * pin pclock to 2026 so two-digit years resolve the same way every run.
 */
#include "platform/clock.h"
#include "platform/text/oldtext.h"

#include <gtest/gtest.h>

using namespace oldtext;

// val skips spaces between digits (" 1 2" is 12), stops at the first character that cannot
// continue a number (the comma in "12,5"), reads "&H" as hexadecimal (1F is 31) and gives 0 when
// no number leads.
TEST(OldText, ValReadsTheLeadingNumber)
{
    struct Case { const char* text; double expected; } cases[] = {
        {"2a", 2}, {" 1 2", 12}, {"abc", 0}, {"", 0}, {"-3.5e2", -350}, {"12,5", 12},
        {"007", 7}, {"&H1F", 31}, {"3.", 3}, {".5", 0.5}, {"1e", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(val(QString::fromUtf8(c.text)), c.expected);
    }
}

// Surrounding spaces, a sign, a decimal comma and an exponent are accepted, but the whole text
// must be a number: "2a" and "1.2.3" are not.
TEST(OldText, IsNumeric)
{
    EXPECT_TRUE(isNumeric(u"12"));
    EXPECT_TRUE(isNumeric(u" -12,50 "));
    EXPECT_TRUE(isNumeric(u"1.5e3"));
    EXPECT_FALSE(isNumeric(u""));
    EXPECT_FALSE(isNumeric(u"2a"));
    EXPECT_FALSE(isNumeric(u"1.2.3"));
}

// '*' matches any run, '?' one character, '#' one digit, '[...]' a set or range, '[!...]' its
// negation and '[*]' a literal star; '%' is a plain character. Case folds for Croatian letters
// too, but a letter with a mark never equals the plain one: Š lies in [r-t] yet not in [s-s].
TEST(OldText, LikeUsesTheOldPatternsCaseInsensitively)
{
    struct Case { const char* text; const char* pattern; bool match; } cases[] = {
        {"Horvat", "hor*", true},       {"horvat", "Hor*", true},     {"Čović", "čović", true},
        {"Čović", "cović", false},      {"Horvat", "[!A]*", true},    {"Anić", "[!A]*", false},
        {"A12", "A##", true},           {"A1x", "A##", false},        {"abc", "a?c", true},
        {"ab", "a?c", false},           {"Đurđević", "đ*ić", true},   {"Šimić", "[r-t]*", true},
        {"Šimić", "[s-s]*", false},     {"x*y", "x[*]y", true},       {"xzy", "x[*]y", false},
        {"", "*", true},                {"abc", "*b*", true},         {"abc", "%c", false},
        {"50%", "50%", true},           {"%", "%*", true},            {"Horvat", "%*", false},
        {"D'Ambrosio", "d'amb*", true}, {"Mark", "*ark*", true},      {"ab", "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
        EXPECT_EQ(like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match);
    }
}

// With LikeCase::Exact, ranges use the characters as written: "s" and "Č" fall outside [A-Z], and
// "abc" does not match "ABC".
TEST(OldText, LikeExactComparesCharactersAsWritten)
{
    struct Case { const char* text; const char* pattern; bool match; } cases[] = {
        {"S52", "[A-Z]##", true},    {"s52", "[A-Z]##", false},   {"S52.1", "[A-Z]##.#", true},
        {"S52.12", "[A-Z]##.#", false}, {"Č52", "[A-Z]##", false}, {"OR 15/2009", "*#/####", true},
        {"abc", "ABC", false},       {"ABC", "A?C", true},        {"x", "[!X]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
        EXPECT_EQ(like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), LikeCase::Exact), c.match);
    }
}

// Digits come first, č then ć follow c, đ follows d, š follows s and ž follows z. Case is ignored,
// a bare c differs from č, and a prefix sorts before the longer name.
TEST(OldText, CroatianOrder)
{
    const char* ordered[] = {"123", "Anić", "banić", "Cvitan", "čolak", "Ćosić", "dado", "Đurić", "Edo", "Sara", "šime", "Tomo", "Zec", "žaba"};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        SCOPED_TRACE(ordered[i]);
        EXPECT_LT(compare(QString::fromUtf8(ordered[i]), QString::fromUtf8(ordered[i + 1])), 0);
    }
    EXPECT_EQ(compare(u"HORVAT", u"horvat"), 0);
    EXPECT_EQ(compare(u"ČOVIĆ", u"čović"), 0);
    EXPECT_NE(compare(u"Covic", u"Čović"), 0);
    EXPECT_LT(compare(u"Hor", u"Horvat"), 0);
}

TEST(OldText, DatesAndTwoDigitYears)
{
    // The hundred years from 80 back to 19 ahead of this year.
    const struct { int thisYear, year, full; } years[] = {
        {2026, 0, 2000}, {2026, 30, 2030}, {2026, 45, 2045}, {2026, 46, 1946}, {2026, 99, 1999},
        {2040, 59, 2059}, {2040, 60, 1960}, {2099, 18, 2118}, {2099, 19, 2019}, {2017, 36, 2036}, {2017, 37, 1937},
        {2026, 1930, 1930},
    };
    // Two-digit years fill the window from 80 years before to 19 after thisYear: in 2026, 45
    // becomes 2045 and 46 becomes 1946; in 2099, 18 becomes 2118. A four-digit year is returned
    // unchanged.
    for (const auto& y : years) EXPECT_EQ(fullYear(y.year, y.thisYear), y.full) << y.thisYear << " " << y.year;
    // parseDate accepts dotted, compact and ISO forms, with or without a time after a space or
    // 'T', but rejects impossible days, hours over 23 and stray characters.
    pclock::set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    struct Case { const char* text; QDate date; } cases[] = {
        {"07.03.17", {2017, 3, 7}},  {"7.3.2017", {2017, 3, 7}},   {"07.03.1917", {1917, 3, 7}},
        {"2017-03-07", {2017, 3, 7}}, {"2017-03-07 12:00:00", {2017, 3, 7}}, {"070317", {2017, 3, 7}},
        {"07031945", {1945, 3, 7}},  {"31.02.17", {}},             {"abc", {}},
        {"01.01.30", {2030, 1, 1}},  {"07.03.2017.", {2017, 3, 7}}, {"", {}}, {"01.01.46", {1946, 1, 1}},
        {"2017-02-30", {}},          {"2017-03-07 25:00:00", {}},  {"2017-3-7", {2017, 3, 7}},
        {"2017-03-07T23:59:59", {2017, 3, 7}}, {"2017-03-0x", {}}, {" 2017-03-07", {2017, 3, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDate(QString::fromUtf8(c.text)), c.date);
    }
    EXPECT_EQ(parseDateTime(u"2017-08-30 12:05:09"), QDateTime(QDate(2017, 8, 30), QTime(12, 5, 9)));
    pclock::reset();
}
