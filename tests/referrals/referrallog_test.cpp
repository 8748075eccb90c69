// The referral log's paper rows and the kinds of referral.
#include "platform/db/database.h"
#include "referrals/referrallog.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

namespace {

// Printing the same fields twice must store two rows with equal fields but different IDs, so
// repeated prints are never merged.
TEST(ReferralLog, PaperReferralAddsOneRowPerPrint)
{
    testsupport::ProgramFolder folder;
    referrals::ReferralLogFields f;
    f.patientId = 1234;
    f.day = QDate(2024, 3, 15);
    f.activityCode = "1100000";
    f.activityName = "Oralna kirurgija";
    f.institutionName = "KBC Rijeka";
    f.diagnosis = "K04.0";
    f.diagnosisText = "Pulpitis";
    // 300 characters check that the requested text is stored whole, without truncation.
    f.requested = QString(300, 'x');  // kept whole
    f.kind = 3;
    f.note = "Napomena";
    f.therapyNote = "Terapija";
    referrals::logPaperReferral(f);
    referrals::logPaperReferral(f);
    db::Database pelko("Pelko.mdb");
    const auto rows = pelko.rows("SELECT * FROM Uputnice ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    // The values follow column order after the ID; the trailing 0 is a twelfth field that this
    // test does not assign on f.
    const std::vector<db::Value> expected = {1234, "2024-03-15", "1100000", "Oralna kirurgija", "KBC Rijeka",
                                             "K04.0", "Pulpitis", QString(300, 'x'), 3, "Napomena", "Terapija", 0};
    for (const auto& row : rows) {
        // 13 columns means the ID plus the twelve expected fields, hence the comparison against
        // row[i + 1].
        ASSERT_EQ(row.size(), 13u);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(row[i + 1].toString(), expected[i].toString()) << "field " << i + 1;
    }
    EXPECT_NE(rows[0][0].toInt(), rows[1][0].toInt());
}

TEST(ReferralLog, KindsAndTheirNumbers)
{
    testsupport::ProgramFolder folder;
    db::Database pelko("Pelko.mdb");
    // Every kind of the list has its row of VrstaUputnice under its own code.
    const auto kinds = pelko.rows("SELECT Broj, Vrsta FROM VrstaUputnice ORDER BY Broj");
    ASSERT_EQ(kinds.size(), 12u);
    // Each position maps to a Broj that indexes the rows directly, which works because they are
    // ordered by Broj; its Vrsta must equal the entry's first two characters.
    for (int position = 0; position < 12; ++position) {
        const int number = referrals::referralKindNumber(position);
        EXPECT_EQ(kinds[size_t(number)][1].toString(), referrals::referralKinds()[position].left(2)) << position;
    }
    EXPECT_EQ(referrals::referralKindNumber(3), 9);
    EXPECT_EQ(referrals::referralKindNumber(7), 4);
    // Position 12 lies past the twelve kinds and gives -1.
    EXPECT_EQ(referrals::referralKindNumber(12), -1);
}

}  // namespace
