// Code checks and look-ups: diagnosis codes, country codes, postal codes.
#include "core/checks/codechecks.h"
#include "core/checks/insurerfiles.h"
#include "core/loaders/codelists_loader.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {
// Each test starts and ends with a reset of the shared state, so flags and names set by one test
// cannot reach the next; the program folder and the scripted dialogs live as long as the test.
class CodeChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetState();
    }
    void TearDown() override
    {
        core::resetState();
    }
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    // The reference stays valid across resetState, because the reset keeps the same object, so `s`
    // can be read after the checks run.
    core::SharedState& s = core::state();
};
}  // namespace

TEST_F(CodeChecks, DiagnosisCodeFoundWithoutRegardToCaseOtherwiseOneMessage)
{
    // (code, flag, message expected)
    const std::tuple<const char*, int, bool> cases[] = {
        {"K02.1", 0, false},
        {"k02.1", 0, false},
        {"K99.9", -1, true},
        {"K02.1' OR '1'='1", -1, true},  // typed text is a value, never SQL
        {"", -1, true},
    };
    for (const auto& [code, flag, message] : cases) {
        // A fresh dialog script for each case, so `messages()` holds only this case's messages;
        // when a message is expected, the Ok answer must be scripted before the check shows it.
        testsupport::ScriptedDialogs dlg;
        if (message)
            dlg.message(ui::Answer::Ok);
        // Seeding the flag with 7 proves that the check writes the flag on a hit (0) and on a miss
        // (-1), rather than only returning the value.
        s.codeCheckFlag = 7;
        EXPECT_EQ(core::checkDiagnosisCode(code), flag) << code;
        EXPECT_EQ(s.codeCheckFlag, flag) << code;
        const QStringList messages = dlg.messages();
        // ASSERT rather than EXPECT, so `messages[0]` is never read when no message came.
        ASSERT_EQ(messages.size(), message ? 1 : 0) << code;
        if (message) {
            // The message carries the code exactly as typed, so for "K99.9" the text is the
            // prefix, then "K99.9", then the suffix.
            EXPECT_EQ(messages[0], QString::fromUtf8("Dijagnoza ") + code +
                                       QString::fromUtf8(" nije pronađena u MKB. Molim ispravite!"));
        }
    }
}

TEST_F(CodeChecks, CountryCodeComparedExactlyAndAnEmptyCodeNeverMatches)
{
    {
        // The table is replaced by exactly three countries inside a block, so the connection's
        // lifetime ends before the code lists are read.
        db::Database d("Lista.mdb");
        d.exec("DELETE FROM Drzave");
        d.exec("INSERT INTO Drzave (Sifra, Naziv) VALUES ('SVN','Slovenija'), ('AUT','Austrija'), ('ITA','Italija')");
    }
    // Loading must follow the insert, because the check compares against the loaded lists and not
    // against the table.
    core::loadCodeLists();
    const std::pair<const char*, int> cases[] = {
        {"AUT", -1}, {"SVN", -1},  // SVN is the last loaded country
        {"svn", 0},  {"DEU", 0}, {"", 0}, {"AU", 0},
    };
    for (const auto& [code, flag] : cases) {
        s.codeCheckFlag = 7;
        EXPECT_EQ(core::checkCountryCode(code), flag) << code;
        EXPECT_EQ(s.codeCheckFlag, flag) << code;
    }
    // No case shows a message, misses included; these are the fixture's dialogs, which are shared
    // by all six cases.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CodeChecks, PlaceOfAPostalCode)
{
    {
        db::Database d("Lista.mdb");
        // This adds a second 21000 row and a row whose place is Null; the 51000 and 22000 places
        // must already be in the list database.
        d.exec("INSERT INTO Posta (Posta, Mjesto) VALUES ('21000', 'Split - drugi'), ('99999', NULL)");
    }
    const std::pair<const char*, const char*> cases[] = {
        {"21000", "Split"},       // two rows: the first one's place
        {"51000", "Rijeka"},
        {"22000", "Šibenik"},
        {"99999", ""},            // a Null place gives the empty text
        {"12345", ""},
        {"21000' --", ""},
    };
    for (const auto& [code, place] : cases) {
        // The "staro" sentinel shows that the place name is overwritten on every look-up, and set
        // to empty text on a miss.
        s.placeName = "staro";
        EXPECT_EQ(core::lookupPlaceByPostCode(code), QString::fromUtf8(place)) << code;
        EXPECT_EQ(s.placeName, QString::fromUtf8(place));
    }
}

namespace {

// A file's serial number fills the digits of its name: whole numbers from 1 up to
// the largest that fits, leading zeros added; anything else is no number.
TEST(FileSerial, OnlyWholeNumbersThatFitTheNamesDigits)
{
    const struct {
        const char* typed;
        std::optional<QString> serial;
    } cases[] = {
        {"7", "0007"},     {" 0042 ", "0042"}, {"9999", "9999"}, {"10000", std::nullopt}, {"0", std::nullopt},
        {"", std::nullopt}, {"-3", std::nullopt}, {"7.0", std::nullopt}, {"x7", std::nullopt},
        {"99999999999999", std::nullopt},
    };
    // Without a width the name has four digits: "7" gives "0007" and 10000 does not fit, while
    // zero, signs, decimals, letters and overlong text give no number.
    for (const auto& c : cases) EXPECT_EQ(core::fileSerial(c.typed), c.serial) << c.typed;
    // The second argument sets the digit count: with 2, "99" fits and "100" does not.
    EXPECT_EQ(core::fileSerial("99", 2), QString("99"));
    EXPECT_EQ(core::fileSerial("100", 2), std::nullopt);
}

}  // namespace
