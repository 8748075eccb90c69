// Reading card swipes into the register fields.
#include "patients/cardtrack.h"
#include "helpers.h"

#include <gtest/gtest.h>

using namespace patients;

namespace {

QString fieldList(const CardReading& r)
{
    QStringList l;
    for (const CardField& f : r.fields) l << f.column + "=" + f.text;
    return l.join(" | ");
}

}  // namespace

TEST(HealthCard, Layout1FillsEveryFieldInOrder)
{
    tracks::HealthCard c;
    ASSERT_EQ(healthCardLayout(c.text()), HealthCardLayout::One);
    const CardReading r = readHealthCard(c.text(), "HORVAT", "ANA");
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(fieldList(r),
              "Nositelj=N | JMBG=0101975305001 | Spol=Ž | KatOsig=1 | OsnovaOsiguranja=A01 | SifraIspostave=101 | "
              "BrojOsigOsobe=10112345678 | BrojObveze=12345678901 | IskaznicaVrijediDo=31.12.27 | Posta=10000 | "
              "Ulica=ILICA 12");
    EXPECT_TRUE(r.lookUpPlace);
}

TEST(HealthCard, SexFromTheTenthDigitOfTheJmbg)
{
    for (int d = 0; d <= 9; ++d) {
        tracks::HealthCard c;
        c.jmbg[9] = QChar(u'0' + d);
        const CardReading r = readHealthCard(c.text(), "HORVAT", "ANA");
        EXPECT_EQ(r.value("Spol"), d >= 5 ? "Ž" : "M") << d;
    }
}

TEST(HealthCard, Layout2LeavesJmbgSexAndMboAlone)
{
    tracks::HealthCard c;
    c.jmbg = QString(13, u' ');
    ASSERT_EQ(healthCardLayout(c.text()), HealthCardLayout::Two);
    const CardReading r = readHealthCard(c.text(), "HORVAT", "ANA");
    EXPECT_EQ(fieldList(r),
              "Nositelj=N | KatOsig=1 | OsnovaOsiguranja=A01 | SifraIspostave=101 | BrojOsigOsobe=10112345678 | "
              "BrojObveze=12345678901 | IskaznicaVrijediDo=31.12.27 | Posta=10000 | Ulica=ILICA 12");
}

TEST(HealthCard, Layout3ReadsTheMboAndEveryFixedFieldOnePlaceLater)
{
    tracks::HealthCard c;
    c.layout3 = true;
    c.holder = "C";
    ASSERT_EQ(healthCardLayout(c.text()), HealthCardLayout::Three);
    const CardReading r = readHealthCard(c.text(), "HORVAT", "ANA");
    EXPECT_EQ(fieldList(r),
              "Nositelj=C | MB=123456789 | KatOsig=1 | OsnovaOsiguranja=A01 | SifraIspostave=101 | "
              "BrojOsigOsobe=10112345678 | BrojObveze=12345678901 | IskaznicaVrijediDo=31.12.27 | Posta=10000 | "
              "Ulica=ILICA 12");
}

TEST(HealthCard, Layout4ChangesOnlyTheMboAndTheValidity)
{
    const QString t = tracks::layout4("987654321", "06", "27");
    ASSERT_EQ(healthCardLayout(t), HealthCardLayout::Four);
    // Names are neither read nor compared.
    const CardReading r = readHealthCard(t, "ANYONE", "");
    EXPECT_EQ(fieldList(r), "MB=987654321 | IskaznicaVrijediDo=25.06.27");
    EXPECT_FALSE(r.lookUpPlace);
}

TEST(HealthCard, NationalLettersAreTranslatedBeforeTheNamesAreCompared)
{
    tracks::HealthCard c;
    c.surname = "&a&i]";       // Čačić: "&" for Č, "]" for Ć, lower case from the reader
    c.firstName = "\"ELJKO";   // Željko: the double quotation mark for Ž
    c.street = "ŽURŽEVI]A ";   // Đurđevića: "Ž" for Đ
    c.houseNumber = "3y";      // "y" for Z
    const CardReading r = readHealthCard(c.text(), "ČAČIĆ", "ŽELJKO");
    ASSERT_EQ(r.message, "");
    EXPECT_EQ(r.value("Ulica"), "ĐURĐEVIĆA 3Z");

    // The window's surname in lower case does not match, and nothing is written.
    const CardReading lower = readHealthCard(c.text(), "čačić", "ŽELJKO");
    EXPECT_EQ(lower.message, "Prezime pacijenta s iskaznice: ČAČIĆ razlikuje se od polja Prezime: čačić");
    EXPECT_TRUE(lower.fields.empty());
}

TEST(HealthCard, TranslationTableAndItsRange)
{
    // Each character of the table at position 12 onwards; position 73 on is only upper-cased.
    QString t = tracks::put(QString(80, u'x'), 1, "%N=");
    const QString arrives = QStringLiteral("đĐšŽ&^[]yY'\"žq");
    t = tracks::put(t, 12, arrives);
    t = tracks::put(t, 72, "y");
    t = tracks::put(t, 73, "y'\"&");
    t = tracks::put(t, 11, "y");  // before position 12: only upper-cased
    const QString out = translateHealthCardTrack(t);
    EXPECT_EQ(out.mid(11, arrives.size()), QStringLiteral("ĆĆŠĐČČŠĆZZ-ŽĐQ"));
    EXPECT_EQ(out.mid(71, 1), "Z");
    EXPECT_EQ(out.mid(72, 4), "Y'\"&");
    EXPECT_EQ(out.mid(10, 1), "Y");
    EXPECT_EQ(out.size(), t.size());
}

TEST(HealthCard, ApostropheInANameArrivesAsHyphen)
{
    tracks::HealthCard c;
    c.surname = "D'AMBROSIO";
    EXPECT_EQ(readHealthCard(c.text(), "D-AMBROSIO", "ANA").message, "");
}

TEST(HealthCard, FirstNameMismatchIsReportedAfterTheSurname)
{
    tracks::HealthCard c;
    const CardReading r = readHealthCard(c.text(), "HORVAT", "ANA ");
    EXPECT_EQ(r.message, "Ime pacijenta s iskaznice: ANA razlikuje se od polja Ime: ANA ");
    EXPECT_TRUE(r.fields.empty());
}

TEST(HealthCard, BadSwipesAreRefusedAndChangeNothing)
{
    tracks::HealthCard good;
    QString noLastSep = good.text();
    noLastSep[noLastSep.lastIndexOf(u'=', 70)] = u' ';  // the separator after the house number is gone

    tracks::HealthCard shortTrack;
    shortTrack.length = 100;

    const QStringList bad{
        "%",                                     // a lone start mark used to pass as layout 4
        "%1",
        "%12345",                                // no layout
        tracks::layout4().left(97),              // layout 4 without the year of validity
        shortTrack.text(),                       // layout 1 without its last fixed fields
        noLastSep,                               // the street's number has no closing separator
        good.text().mid(1),                      // no start mark
        "%N=ABCDEFGHIJKLM" + good.text().mid(16),  // neither digits nor blanks at 4-16
    };
    for (const QString& t : bad) {
        const CardReading r = readHealthCard(t, "HORVAT", "ANA");
        EXPECT_EQ(r.message, badHealthCardMessage) << t.toStdString();
        EXPECT_TRUE(r.fields.empty());
    }
    EXPECT_TRUE(readHealthCard("", "HORVAT", "ANA").empty());
}

TEST(HealthCard, MoreThanTenSeparatorsKeepTheFirstTen)
{
    tracks::HealthCard c;
    QString t = c.text();
    t = tracks::put(t, 50, "====");  // extra separators after the address, before the fixed fields
    const CardReading r = readHealthCard(t, "HORVAT", "ANA");
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.value("Ulica"), "ILICA 12");
}

TEST(SupplementaryCard, NumberValidityAndMark)
{
    const QDate today(2024, 2, 10);
    const CardReading r = readSupplementaryCard(tracks::supplementary("12345678", "311225"), today);
    EXPECT_EQ(fieldList(r), "BrojIskDop=12345678 | IskDopVrijediDo=31.12.25 | Dopunsko=-1");

    // "999999": one year (365 days) from today.
    EXPECT_EQ(readSupplementaryCard(tracks::supplementary("12345678", "999999"), today).value("IskDopVrijediDo"),
              "09.02.25");
    // Letters are not translated on this card.
    EXPECT_EQ(readSupplementaryCard(tracks::supplementary("12y4&678", "311225"), today).value("BrojIskDop"),
              "12y4&678");
}

TEST(SupplementaryCard, BadSwipesAreRefused)
{
    const QDate today(2024, 2, 10);
    QString noPc = tracks::supplementary();
    noPc.replace(66, 2, "PD");
    const QStringList bad{"%", noPc, tracks::supplementary().mid(1), tracks::supplementary().left(110),
                          tracks::HealthCard().text()};
    for (const QString& t : bad) {
        const CardReading r = readSupplementaryCard(t, today);
        EXPECT_EQ(r.message, badSupplementaryCardMessage) << t.toStdString();
        EXPECT_TRUE(r.fields.empty());
    }
    EXPECT_TRUE(readSupplementaryCard("", today).empty());
}
