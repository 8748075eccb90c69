// Reading the tracks that the card reader types into the main window's find box.
#include "reception/findboxtrack.h"
#include "reception/swipetracks.h"

#include <gtest/gtest.h>

using reception::CardTrackLayout;
using reception::readFindBoxTrack;
using namespace receptiontest;

namespace {

// Expected result of one track. It holds the 15 card slots in order and the birth date as
// dd.mm.yy, which only the separator-11 and date-first layouts fill.
struct Expected {
    const char* name;
    QString track;
    CardTrackLayout layout;
    std::array<QString, 15> cardFields;
    QString birthDate;
};

// Returns only the normalised text, which is empty for a refused track.
QString normalisedOf(const QString& track)
{
    return readFindBoxTrack(track).normalised;
}

}  // namespace

TEST(FindBoxTrack, CutsEveryLayoutIntoItsSlots)
{
    // The MBO layout keeps the surname's trailing blank ("BABIĆ "). The separator-11 and
    // date-first layouts trim names, and turn "150875" into "15.08.75".
    const std::vector<Expected> cases = {
        {"personal number", personalNumberTrack("IVAN", "HORVAT"), CardTrackLayout::PersonalNumberTrack,
         {"IVAN", "HORVAT", "10000", "ILICA", "12", "1", "101", "033", "12345678901", "98765432109", "311226", "",
          "1508975330012", "N", "M"},
         ""},
        {"woman's personal number", personalNumberTrack("ANA", "HORVAT", "2703986385016"),
         CardTrackLayout::PersonalNumberTrack,
         {"ANA", "HORVAT", "10000", "ILICA", "12", "1", "101", "033", "12345678901", "98765432109", "311226", "",
          "2703986385016", "N", "Ž"},
         ""},
        {"blanks for the personal number", personalNumberTrack("IVAN", "HORVAT", QString(13, ' ')),
         CardTrackLayout::PersonalNumberTrack,
         {"IVAN", "HORVAT", "10000", "ILICA", "12", "1", "101", "033", "12345678901", "98765432109", "311226", "", "",
          "N", ""},
         ""},
        {"MBO", mboTrack("MARKO", "BABIĆ "), CardTrackLayout::MboTrack,
         {"MARKO", "BABIĆ ", "21000", "POLJUD", "3A", "2", "202", "044", "22233344455", "66677788899", "300627",
          "123456789", "", "C", ""},
         ""},
        {"separator at 11", separator11Track("ANA", " KOVAČ ", "150875"), CardTrackLayout::Separator11Track,
         {"ANA", "KOVAČ", "", "", "", "", "", "", "", "", "", "78=ANA= K", "", "", ""},
         "15.08.75"},
        {"date first", dateFirstTrack("ANA", "KOVAČ ", "150875", "123456789"), CardTrackLayout::DateFirstTrack,
         {"ANA", "KOVAČ", "", "", "", "", "", "", "", "", "", "123456789", "", "", ""},
         "15.08.75"},
        {"date first without a percent sign", dateFirstTrack("ANA", "KOVAČ", "010101", "987654321", u'#'),
         CardTrackLayout::DateFirstTrack,
         {"ANA", "KOVAČ", "", "", "", "", "", "", "", "", "", "987654321", "", "", ""},
         "01.01.01"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = readFindBoxTrack(c.track);
        ASSERT_FALSE(r.rejected);
        EXPECT_EQ(r.layout, c.layout);
        for (int i = 0; i < 15; ++i) EXPECT_EQ(r.CardFields[size_t(i)], c.cardFields[size_t(i)]) << "slot " << i;
        EXPECT_EQ(r.cardBirthDate, c.birthDate);
        // A track that is accepted normalises to its own upper-cased text.
        EXPECT_EQ(r.normalised, c.track.toUpper());
    }
}

TEST(FindBoxTrack, SeparatorAtEightAndElevenDecidesTheLayout)
{
    // Separator at 3 and 11 (and 8): the separator at 11 wins.
    QString t = mboTrack("MARKO", "BABIĆ");
    // Index 10 is position 11. A separator there beats the MBO layout's separators at 3 and 8.
    t[10] = u')';
    EXPECT_EQ(readFindBoxTrack(t).layout, CardTrackLayout::Separator11Track);
    // "=" as the separator works like ")".
    EXPECT_EQ(readFindBoxTrack(mboTrack("MARKO", "BABIĆ").replace(u')', u'=')).layout, CardTrackLayout::MboTrack);
}

TEST(FindBoxTrack, PutsBackTheNationalLettersInTheNameArea)
{
    // Inside positions 12 to 72, substitute characters in the name area are turned back into
    // national letters, as the expected slots show. Lowercase letters there are handled too.
    const auto r = readFindBoxTrack(personalNumberTrack("yVONKO", "D'&ERI[^@\\]\"y"));
    ASSERT_FALSE(r.rejected);
    EXPECT_EQ(r.CardFields[0], "ZVONKO");
    EXPECT_EQ(r.CardFields[1], "D-ČERIŠČŽĐĆŽZ");
    EXPECT_EQ(readFindBoxTrack(personalNumberTrack("zdenko", "šćžđ")).CardFields[1], "ŠĆĐĆ");
    // Outside positions 12 to 72 letters are only upper-cased: "y" at 2 stays a Y.
    QString t = personalNumberTrack("IVAN", "HORVAT");
    // Index 1 and index 112 lie outside the name area, so only upper-casing applies there and the
    // length is unchanged.
    t[1] = u'y';
    t[112] = u'y';
    const QString n = normalisedOf(t);
    EXPECT_EQ(n.at(1), u'Y');
    EXPECT_EQ(n.at(112), u'Y');
    EXPECT_EQ(n.size(), t.size());
}

TEST(FindBoxTrack, RefusesWhatIsNoHealthCardOrCannotBeCut)
{
    // Each text below must be refused, and every refusal leaves the normalised text empty.
    QString supplementary = personalNumberTrack("IVAN", "HORVAT");
    // Writing "PC" at positions 67 and 68 makes the track a supplementary card, which is refused.
    supplementary.replace(66, 2, "PC");
    QString noPercent = personalNumberTrack("IVAN", "HORVAT");
    noPercent[0] = u';';
    QString fewSeparators = personalNumberTrack("IVAN", "HORVAT");
    fewSeparators.truncate(fewSeparators.indexOf("ILICA"));
    QString mboFewSeparators = mboTrack("MARKO", "BABIĆ");
    mboFewSeparators.truncate(mboFewSeparators.indexOf("3A"));
    QString tooLong = personalNumberTrack("IVAN", "HORVAT") + QString(200, ' ');
    const std::vector<std::pair<const char*, QString>> cases = {
        {"supplementary card", supplementary},
        {"no percent sign", noPercent},
        {"typed surname", "HORVAT"},
        {"six typed digits", "150875"},
        {"typed date with points", "15.08.1975"},
        {"empty text", ""},
        {"too few separators", fewSeparators},
        {"too few separators for the MBO layout", mboFewSeparators},
        {"date first with too few separators", ";150875=123456789=ANA"},
        {"more than ten separators", personalNumberTrack("IVAN", "HORVAT") + "))))"},
        {"longer than 255", tooLong},
        {"no separator in the first twenty", "%N" + QString(120, 'A')},
    };
    for (const auto& [name, track] : cases) {
        SCOPED_TRACE(name);
        const auto r = readFindBoxTrack(track);
        EXPECT_TRUE(r.rejected);
        EXPECT_TRUE(r.normalised.isEmpty());
    }
    ASSERT_EQ(tooLong.size(), 313);
}

TEST(FindBoxTrack, ASecondCardCarriesNothingOfTheFirst)
{
    // Each read builds its result from scratch. The date-first read leaves the address, number and
    // gender slots empty even after a personal number card filled them.
    const auto first = readFindBoxTrack(personalNumberTrack("IVAN", "HORVAT"));
    const auto second = readFindBoxTrack(dateFirstTrack("ANA", "KOVAČ", "150875", "123456789"));
    EXPECT_EQ(first.CardFields[14], "M");
    for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14}) EXPECT_TRUE(second.CardFields[size_t(i)].isEmpty()) << i;
}
