// The log entry of an e-referral: one row per patient, day, activity and diagnosis
// among the e-referrals' rows, beside the paper referrals' rows.
#include "platform/clock.h"
#include "referrals/referrallog.h"
#include "skzuputnfixture.h"

namespace referralstest {
namespace {

using testsupport::typeInto;

// Fixes the clock at 2024-03-15 10:00, which becomes the day column of the logged rows; the
// destructor restores the real clock so later tests do not see this time.
class ReferralLogEntry : public SkzUputn {
protected:
    ReferralLogEntry() { pclock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0))); }
    ~ReferralLogEntry() override { pclock::reset(); }

    // Fills the activity, diagnosis, note, request and kind as one referral would, then returns to
    // the activities page, so every logReferralEntry call reads a complete form.
    void compose(const QString& activity, const QString& diagnosis, const QString& request, const QString& kind,
                 const QString& note)
    {
        typeInto(w(), "Text2", "");
        doubleClickRow("DBGrid2", 1, activity);
        typeInto(w(), "Text1(4)", diagnosis);
        typeInto(w(), "Text1(6)", note);
        w()->ctl<QPlainTextEdit>("Text3")->setPlainText(request);
        // Index -1 leaves no kind chosen, which is the case where the row keeps its former kind.
        if (kind.isEmpty())
            combo("Combo2")->setCurrentIndex(-1);
        else
            choose("Combo2", kind);
        showPage(referrals::skzuputn::ActivitiesPage);
    }
    std::vector<std::vector<db::Value>> rows()
    {
        // Ordered by ID, so index 0 is the oldest row; column 0 is the ID and the checked fields
        // start at 1.
        return db::Database("Pelko.mdb").rows("SELECT * FROM Uputnice ORDER BY ID");
    }
};

TEST_F(ReferralLogEntry, OneRowPerPatientDayActivityAndDiagnosis)
{
    open();
    compose("Oralna kirurgija", "K04.0", "Ortopantomogram", kindCaption("C1"),
            "Bol");
    w()->logReferralEntry();
    // Sent, then printed with other values: the same row, holding the later ones.
    compose("Oralna kirurgija", "K04.0", "OPG, CT", "D1 Ambulantno liječenje", "Jaka bol");
    w()->logReferralEntry();
    auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    // Fields 1 to 12: patient, day, activity code, activity name, an empty field, diagnosis,
    // diagnosis name, request, kind as a number, note, null, and 1 for an e-referral, where the
    // paper row holds 0.
    const std::vector<db::Value> expected = {1234, "2024-03-15", "1100000", "Oralna kirurgija", "", "K04.0",
                                             "Pulpitis", "OPG, CT", 7, "Jaka bol", db::Value(), 1};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r[0][i + 1].toString(), expected[i].toString()) << "field " << i + 1;
    // A null converts to an empty string, so this check is what tells field 11 is null rather than
    // empty.
    EXPECT_TRUE(r[0][11].isNull());

    // Another diagnosis or another activity gets its own row; so does another day.
    compose("Oralna kirurgija", "K02.1", "OPG", "A1 Konzilijarni pregled", "");
    w()->logReferralEntry();
    compose("Radiologija", "K04.0", "OPG", "A1 Konzilijarni pregled", "");
    w()->logReferralEntry();
    // The same form on the next day creates a fourth row, so the day is part of the row's key.
    pclock::set(QDateTime(QDate(2024, 3, 16), QTime(8, 0)));
    w()->logReferralEntry();
    EXPECT_EQ(rows().size(), 4u);
}

TEST_F(ReferralLogEntry, LongRequestIsCutAndAMissingKindKeepsTheFormerOne)
{
    open();
    compose("Radiologija", "K04.0", QString(300, u'ž'), "B1 Bolničko liječenje", "");
    w()->logReferralEntry();
    compose("Radiologija", "K04.0", "OPG", "", "");
    w()->logReferralEntry();
    auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    // With no kind chosen, the row keeps the kind from the earlier entry while its request is
    // updated.
    EXPECT_EQ(r[0][9].toInt(), 3);
    EXPECT_EQ(r[0][8].toString(), "OPG");

    compose("Oralna kirurgija", "K04.0", QString(300, u'ž'), "", "");
    w()->logReferralEntry();
    r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1][8].toString(), QString(255, u'ž'));
    // A new row with no kind stores null.
    EXPECT_TRUE(r[1][9].isNull());
}

TEST_F(ReferralLogEntry, APaperRowOfTheSameDayStays)
{
    // A paper row, flag 0, with the same patient, day, activity and diagnosis as the e-referral
    // below.
    referrals::ReferralLogFields paper;
    paper.patientId = 1234;
    paper.day = QDate(2024, 3, 15);
    paper.activityCode = "1100000";
    paper.diagnosis = "K04.0";
    paper.requested = "Papirnata";
    paper.kind = 0;
    paper.therapyNote = "Terapija";
    referrals::logPaperReferral(paper);
    open();
    compose("Oralna kirurgija", "K04.0", "OPG", "A2 Kontrolni konzilijarni pregled", "");
    w()->logReferralEntry();
    // Logging twice still adds only one e-referral row, and the paper row's request, therapy note
    // and flag stay unchanged.
    w()->logReferralEntry();
    auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][8].toString(), "Papirnata");
    EXPECT_EQ(r[0][11].toString(), "Terapija");
    EXPECT_EQ(r[0][12].toInt(), 0);
    EXPECT_EQ(r[1][8].toString(), "OPG");
    EXPECT_EQ(r[1][12].toInt(), 1);

    // An apostrophe in the boxes is stored as typed.
    w()->ctl<QLineEdit>("Text1(0)")->setText("11'0000");
    w()->logReferralEntry();
    EXPECT_EQ(rows().back()[3].toString(), "11'0000");
}

}  // namespace
}  // namespace referralstest
