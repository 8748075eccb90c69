// The supplementary insurers and the two rules that tell the insurer from a card.
#include "insurance/supplementaryinsurers.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace insurance;

// Each card is run through both rules. The register rule gives a code for every card of eight or
// more characters, except eight that are not all digits. The entry rule gives one only at exactly
// 8, 9, 13 and 19 characters. For example, "1234567890" (10) gets 00253359 from the register and
// nothing from the entry rule.
TEST(SupplementaryInsurers, RegisterAndEntryRulesByCardLength)
{
    struct Case {
        QString card;
        QString byRegister;                // empty: no code
        std::optional<QString> byEntry;    // nothing: the box keeps its code
    };
    // By register length the expected codes are: 8 digits → 03580261, 9–11 → 00253359, 12–15 →
    // 01446452, 16 and more → 01808435, under 8 → none.
    const std::vector<Case> cases{
        {"", "", std::nullopt},
        {"1234567", "", std::nullopt},
        {"12345678", "03580261", "03580261"},
        {"1234567A", "", "03580261"},  // eight characters that are not all digits
        {"123456789", "00253359", "00253359"},
        {"1234567890", "00253359", std::nullopt},
        {"12345678901", "00253359", std::nullopt},
        {"123456789012", "01446452", std::nullopt},
        {"1234567890123", "01446452", "01446452"},
        {"123456789012345", "01446452", std::nullopt},
        {"1234567890123456", "01808435", std::nullopt},
        {"1234567890123456789", "01808435", "01808435"},
        {"12345678901234567890", "01808435", std::nullopt},
    };
    for (const Case& c : cases) {
        // Tags each failure with the card, so the failing row of the table can be seen.
        SCOPED_TRACE(qPrintable(c.card));
        EXPECT_EQ(insurerByRegisterCard(c.card), c.byRegister);
        EXPECT_EQ(insurerByEntryCard(c.card), c.byEntry);
    }
}

TEST(SupplementaryInsurers, ButtonsCodesAndThreeLetterCodes)
{
    // Codes and short codes line up by index with buttons 0 to 6.
    const QStringList codes{"01808435", "00253359", "01446452", "01165011", "01159941", "01251961", "03796795"};
    const QStringList shortCodes{"CRO", "TRI", "UNI", "MER", "WIE", "GEN", "ALL"};
    for (int b = 0; b < 7; ++b) {
        ASSERT_NE(insurerOfButton(b), nullptr);
        EXPECT_EQ(insurerOfButton(b)->code, codes[b]);
        EXPECT_EQ(shortCodeOf(codes[b]), shortCodes[b]);
    }
    // Buttons outside 0..6 have no insurer.
    EXPECT_EQ(insurerOfButton(7), nullptr);
    EXPECT_EQ(insurerOfButton(-1), nullptr);
    EXPECT_EQ(insurerOfButton(2)->caption, "Uniqua");
    // The national code and unknown codes get no short code, and the national insurer has no
    // button (-1).
    EXPECT_EQ(shortCodeOf(nationalSupplementaryCode), "");
    EXPECT_EQ(shortCodeOf("99999999"), "");
    EXPECT_EQ(insurerOfCode(nationalSupplementaryCode)->button, -1);
}

}  // namespace
