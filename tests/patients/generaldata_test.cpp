// The checks of the patient's general data when the window is left.
#include "patients/generaldata.h"
#include "support/programfolder.h"

#include "platform/db/database.h"
#include "platform/format.h"

#include "helpers.h"

#include <gtest/gtest.h>

using namespace patients;

namespace {

// The base that every case changes one box of; on its own it passes, so each message comes from
// that one change.
GeneralDataBoxes valid()
{
    GeneralDataBoxes b;
    b.surname = "HORVAT";
    b.firstName = "ANA";
    b.birthDate = "15.03.1975";
    return b;
}

// set is a captureless lambda turned into a function pointer; it edits a fresh copy of valid().
struct Case {
    const char* what;
    void (*set)(GeneralDataBoxes&);
    const char* message;  // "" passes
};

}  // namespace

TEST(GeneralDataChecks, EachCheckWithItsMessage)
{
    // The folder provides the databases the checks read, such as the country list in Lista.mdb
    // that the country test rewrites.
    testsupport::ProgramFolder folder;
    // For example, "150375" and "15.03.75" pass while "15.3.1975" fails, so a one-digit month is
    // refused. A convention number without a country fails unless an MBO is present.
    const Case cases[] = {
        {"six-digit birth date", [](GeneralDataBoxes& b) { b.birthDate = "150375"; }, ""},
        {"two-digit year", [](GeneralDataBoxes& b) { b.birthDate = "15.03.75"; }, ""},
        {"one-digit month", [](GeneralDataBoxes& b) { b.birthDate = "15.3.1975"; }, "Neispravno upisan datum rođenja!"},
        {"no such day", [](GeneralDataBoxes& b) { b.birthDate = "31.02.1975"; }, "Neispravno upisan datum rođenja!"},
        {"mbo 8 digits", [](GeneralDataBoxes& b) { b.mbo = "12345678"; }, "Neispravno upisan MBO - Mat. br. Molim ipravite!"},
        {"mbo letters", [](GeneralDataBoxes& b) { b.mbo = "12345678a"; }, "Neispravno upisan MBO - Mat. br. Molim ipravite!"},
        {"mbo with blanks", [](GeneralDataBoxes& b) { b.mbo = " 123456789 "; }, ""},
        {"surname digit", [](GeneralDataBoxes& b) { b.surname = "1HORVAT"; }, "Neispravno upisano prezime pacijenta. Molim ispravite!"},
        {"surname empty", [](GeneralDataBoxes& b) { b.surname = "   "; }, "Neispravno upisano prezime pacijenta. Molim ispravite!"},
        {"surname Ž", [](GeneralDataBoxes& b) { b.surname = "žarko"; }, ""},
        {"oib 13", [](GeneralDataBoxes& b) { b.oib = "1234567890123"; }, "Neispravan OIB. MOlim ispravite!"},
        {"oib 11 with blanks", [](GeneralDataBoxes& b) { b.oib = " 12345678901 "; }, ""},
        {"convention number without country", [](GeneralDataBoxes& b) { b.conventionNumber = "X1"; },
         "Upisan je broj konvencije a nije upisana država konvencije!"},
        {"convention number, country missing, mbo there",
         [](GeneralDataBoxes& b) { b.conventionNumber = "X1"; b.mbo = "123456789"; }, ""},
        {"indicator letter", [](GeneralDataBoxes& b) { b.conventionIndicator = "5a"; },
         "Neispravno upisan indikator konvencije - mora biti broj!"},
        {"indicator number", [](GeneralDataBoxes& b) { b.conventionIndicator = "10"; }, ""},
        {"exemption date long year", [](GeneralDataBoxes& b) { b.exemptionValidTo = "31.12.2025"; },
         "Neispravno upisan datum do kad vrijedi iskaznica oslobađanja!"},
        {"supplementary date", [](GeneralDataBoxes& b) { b.supplementaryValidTo = "1.1.25"; },
         "Neispravno upisan datum do kad vrijedi iskaznica dopunskog osiguranja!"},
        {"supplementary six digits", [](GeneralDataBoxes& b) { b.supplementaryValidTo = "311225"; }, ""},
        {"exempt and supplementary", [](GeneralDataBoxes& b) { b.exempt = b.supplementary = true; },
         "Pacijent ne može istovremeno biti oslobođen sudjelovanja i imati dopunsko osiguranje! Molim ispravite!"},
        {"registration date garbage", [](GeneralDataBoxes& b) { b.registrationDate = "jučer"; },
         "Neispravno upisan datum upisa!"},
        {"known country lower case", [](GeneralDataBoxes& b) { b.countryCode = "svn"; }, ""},
    };
    for (const Case& c : cases) {
        GeneralDataBoxes b = valid();
        c.set(b);
        // The messages hold Croatian letters in UTF-8 char strings, hence fromUtf8.
        EXPECT_EQ(checkGeneralData(b), QString::fromUtf8(c.message)) << c.what;
    }
}

TEST(GeneralDataChecks, NormalisationsStayInTheBoxesAlsoWhenALaterCheckFails)
{
    testsupport::ProgramFolder folder;
    GeneralDataBoxes b = valid();
    // The checks write their normalised values back into b: names trimmed and upper-cased, points
    // put into six-digit dates, MBO and OIB trimmed.
    b.surname = "  čačić đurđević  ";
    b.firstName = "šime";
    b.birthDate = "010280";
    b.supplementaryValidTo = "311225";
    b.registrationDate = "070317";
    b.mbo = " 123456789 ";
    b.oib = " 12345678901 ";
    b.sex = "ž";
    b.category = "h";
    // This pair is checked last, so every normalisation before it has already run when the check
    // fails.
    b.exempt = b.supplementary = true;  // fails last
    EXPECT_NE(checkGeneralData(b), "");
    EXPECT_EQ(b.surname, "ČAČIĆ ĐURĐEVIĆ");
    EXPECT_EQ(b.firstName, "ŠIME");
    // The six digits 010280 become 01.02.80, keeping a two-digit year.
    EXPECT_EQ(b.birthDate, "01.02.80");
    EXPECT_EQ(b.supplementaryValidTo, "31.12.25");
    EXPECT_EQ(b.registrationDate, "07.03.17");
    EXPECT_EQ(b.mbo, "123456789");
    EXPECT_EQ(b.oib, "12345678901");
    EXPECT_EQ(b.sex, "Ž");
    EXPECT_EQ(b.category, "H");

    // A check that fails early leaves the later boxes as typed.
    GeneralDataBoxes early = valid();
    early.surname = "horvat";
    early.conventionNumber = "X";
    early.oib = " 1 ";
    early.firstName = "ana";
    // The convention check comes after the surname is upper-cased and before the OIB and first
    // name are touched, as the three results below show.
    EXPECT_EQ(checkGeneralData(early), "Upisan je broj konvencije a nije upisana država konvencije!");
    EXPECT_EQ(early.surname, "HORVAT");
    EXPECT_EQ(early.oib, " 1 ");
    EXPECT_EQ(early.firstName, "ana");
}

TEST(GeneralDataChecks, UnknownCountryListsEveryCountryInCodeOrder)
{
    testsupport::ProgramFolder folder;
    {
        // The braces close this connection before checkGeneralData reads the list.
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM Drzave");
        lista.exec("INSERT INTO Drzave VALUES ('SVN', 'Slovenija'), ('AUT', 'Austrija'), ('ITA', 'Italija')");
    }
    GeneralDataBoxes b = valid();
    b.countryCode = "x'y";  // typed text is a bound value, never part of the statement
    // Countries are listed in code order (AUT, ITA, SVN) although SVN was inserted first; each
    // line ends with a carriage return and line feed, and the typed code is shown upper-cased.
    EXPECT_EQ(checkGeneralData(b),
              "Država osiguranja X'Y nije pronađena u popisu država. Molim ispravite!\r\nPopis država:\r\n"
              "AUT - Austrija\r\nITA - Italija\r\nSVN - Slovenija\r\n");
    // The code is upper-cased in the box even when it is not found.
    EXPECT_EQ(b.countryCode, "X'Y");
    b.countryCode = "ita";
    EXPECT_EQ(checkGeneralData(b), "");
    EXPECT_EQ(b.countryCode, "ITA");
}

TEST(GeneralDataChecks, DateBoxValues)
{
    // Empty or blank text, and an impossible date such as 31 February, give a null date.
    EXPECT_TRUE(dateBoxValue("").isNull());
    EXPECT_TRUE(dateBoxValue("  ").isNull());
    EXPECT_TRUE(dateBoxValue("31.02.17").isNull());
    // A two-digit year 75 is read as 1975; four digits are taken as written.
    EXPECT_EQ(dateBoxValue("15.03.75").toString(), "1975-03-15");
    EXPECT_EQ(dateBoxValue("01.01.2001").toString(), "2001-01-01");
    // withDatePoints adds points only to six digits; five characters, or a letter among six, leave
    // the text as it is.
    EXPECT_EQ(fmt::withDatePoints("150375"), "15.03.75");
    EXPECT_EQ(fmt::withDatePoints("15037"), "15037");
    EXPECT_EQ(fmt::withDatePoints("1503a5"), "1503a5");
}
