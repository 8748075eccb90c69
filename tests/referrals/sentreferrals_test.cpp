// The page "Pregled poruka" of the e-referral window: today's e-referrals of the
// patient in the colours of their answers, the poll that runs only while the page
// is shown, and the round through the companion stand-in in its own process.
#include "answersfixture.h"
#include "platform/ui/timer.h"
#include "referrals/skznalaz.h"
#include "support/companionstandin.h"

namespace referralstest {
namespace {

using referrals::ColouredText;
using referrals::ColouredTexts;

const QColor black(0, 0, 0), red(255, 0, 0), green(0, 128, 0), blue(0, 0, 255);
const QString today8 = "15.03.2024 08:00:00";

class SentReferrals : public Answers {
protected:
    ColouredTexts lines(const QString& who = patientMbo)
    {
        db::KeptConnection k("kovradb.mdb"), pelko("Pelko.mdb");
        return referrals::sentReferralLines(k, pelko, who, pclock::today());
    }
    QString listed() { return w()->ctl<ui::RichTextView>("rt1")->text(); }
    ui::Timer* timer() { return w()->findChild<ui::Timer*>("Timer2"); }
};

TEST_F(SentReferrals, EachAnswerInItsColourWithItsText)
{
    const QDateTime today(QDate(2024, 3, 15), QTime(8, 0));
    // Accepted, with two procedures and a free text, then cancelled and confirmed.
    referral(1, today, "1100000", {{"22021", "", "Ortopantomogram"}, {"", "OK101", "Apikotomija"}, {"", "", "OPG"}});
    queued(1, "R1");
    ack("R1", "Accepted");
    ack("R1", "E1", "E1");  // a later answer does not change the first one's
    cancelRequested("R1");
    cancelConfirmed("R1");
    // Refused with a known and an unknown code; a cancellation request does not show.
    referral(2, today.addSecs(60), "2200000");
    queued(2, "R2");
    ack("R2", "E1", "E1");
    cancelRequested("R2");
    referral(3, today.addSecs(120), "9999999");
    queued(3, "R3");
    ack("R3", "E7", "E7");
    // Failed at the companion; not sent yet; sent and not answered yet.
    referral(4, today.addSecs(180), "1100000");
    queued(4, "", "Veza s CEZIH-om nije uspostavljena");
    referral(5, today.addSecs(240), "1100000");
    queued(5, "");
    referral(6, today.addSecs(300), "1100000");
    queued(6, "R6");

    const QString indent(19, ' ');
    const ColouredTexts expected = {
        {today8 + "  1100000 Oralna kirurgija  22021  Ortopantomogram  OK101 Apikotomija   OPG  - Accepted \r\n\r\n",
         green},
        {indent + today8 + "  1100000 - Zatraženo storniranje\r\n", blue},
        {indent + today8 + "  1100000 - Storniranje potvrđeno\r\n\r\n", red},
        {"15.03.2024 08:01:00  2200000 Radiologija   - Greška Neispravan MBO pacijenta\r\n\r\n", red},
        {"15.03.2024 08:02:00  9999999    - Greška Nepoznata greška\r\n\r\n", red},
        {"15.03.2024 08:03:00  1100000 Oralna kirurgija   - Greška Veza s CEZIH-om nije uspostavljena\r\n\r\n", red},
        {"15.03.2024 08:04:00  1100000 Oralna kirurgija  \r\n", black},
        {"15.03.2024 08:05:00  1100000 Oralna kirurgija  \r\n", black},
    };
    const ColouredTexts got = lines();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_EQ(got[i].colour, expected[i].colour) << i;
    }
}

TEST_F(SentReferrals, OnlyThePatientsReferralsIssuedAfterMidnightToday)
{
    referral(1, QDateTime(QDate(2024, 3, 14), QTime(23, 59)));
    referral(2, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    referral(3, QDateTime(QDate(2024, 3, 15), QTime(0, 0, 1)));
    referral(4, QDateTime(QDate(2024, 3, 15), QTime(9, 0)), "1100000", {}, "987654321");
    // A patient without an MBO is found under the document number the send wrote.
    referral(5, QDateTime(QDate(2024, 3, 15), QTime(9, 30)), "1100000", {}, "P12345");
    const ColouredTexts mine = lines();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_TRUE(mine[0].text.startsWith("15.03.2024 00:00:01  ")) << mine[0].text.toStdString();
    EXPECT_EQ(lines("P12345").size(), 1u);
    EXPECT_TRUE(lines("").empty());
    EXPECT_TRUE(lines("000000000").empty());
}

TEST_F(SentReferrals, ThePollRunsOnlyWhilePageFourIsShownAlsoWhenTheWindowIsHidden)
{
    core::state().patientData[5] = "";
    core::state().patientData[30] = "3";
    core::state().patientData[29] = "P12345";
    referral(1, QDateTime(QDate(2024, 3, 15), QTime(9, 0)), "1100000", {}, "P12345");
    queued(1, "R1");
    open();
    // The search box filters the activity list; the list of sent referrals still names
    // the activity.
    testsupport::typeInto(w(), "Text2", "radio");
    EXPECT_FALSE(timer()->isEnabled());
    showPage(referrals::skzuputn::MessagesPage);
    EXPECT_TRUE(timer()->isEnabled());
    EXPECT_EQ(listed(), "15.03.2024 09:00:00  1100000 Oralna kirurgija  \r\n");
    EXPECT_EQ(paragraphs(w()->ctl<ui::RichTextView>("rt1")).at(0).second, black);

    ack("R1", "Accepted");
    pclock::advance(9000);
    EXPECT_FALSE(listed().contains("Accepted"));
    pclock::advance(1000);
    EXPECT_TRUE(listed().contains(" - Accepted ")) << listed().toStdString();
    EXPECT_EQ(paragraphs(w()->ctl<ui::RichTextView>("rt1")).at(0).second, green);

    // Another page stops it; coming back rebuilds at once.
    showPage(referrals::skzuputn::ProceduresPage);
    EXPECT_FALSE(timer()->isEnabled());
    cancelRequested("R1");
    pclock::advance(20000);
    EXPECT_FALSE(listed().contains("Zatraženo"));
    showPage(referrals::skzuputn::MessagesPage);
    EXPECT_TRUE(listed().contains("Zatraženo storniranje"));

    // Hidden with page 4 shown, it keeps polling; the link rebuilds at once.
    testsupport::chooseMenu(w(), "povr");
    EXPECT_FALSE(w()->isVisible());
    cancelConfirmed("R1");
    pclock::advance(10000);
    EXPECT_TRUE(listed().contains("Storniranje potvrđeno"));
    kovra().exec("DELETE FROM OStorno");
    testsupport::press(w(), "al1");
    EXPECT_FALSE(listed().contains("Storniranje potvrđeno"));

    // Activation moves to page 3 and stops it.
    open();
    EXPECT_EQ(page(), referrals::skzuputn::ActivitiesPage);
    EXPECT_FALSE(timer()->isEnabled());
}

TEST_F(SentReferrals, TheStandInsAnswersTurnUpOnPageFour)
{
    testsupport::CompanionChannels channels(folder);
    testsupport::CompanionStandIn standIn(folder, R"({"rules": [
        {"type": "SKZZIBOLUputnica2_NMW", "once": true, "requestId": "R{ID}",
         "answers": [{"table": "StatusPoruka", "values": {"RequestId": "{RequestId}", "AckTypeCode": "Accepted"}}]},
        {"type": "SKZZIBOLUputnica2_NMW", "once": true, "requestId": "R{ID}",
         "answers": [{"table": "StatusPoruka", "values": {"RequestId": "{RequestId}", "AckTypeCode": "E1",
                                                           "ReasonText": "E1"}}]},
        {"type": "SKZZIBOLUputnica2_NMW", "once": true, "exception": "Istek vremena"},
        {"type": "Storno_NMW", "requestId": "S{ID}",
         "answers": [{"table": "OStorno", "values": {"IdentifikatorPoruke": "{request:3}"}}]}]})",
                                          {.pollMs = 50});
    ASSERT_TRUE(standIn.isReady());
    for (int i = 1; i <= 3; ++i) {
        referral(i, QDateTime(QDate(2024, 3, 15), QTime(8, i)), "1100000", {{"22021", "", "Ortopantomogram"}});
        queued(i, "");
    }
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(standIn.waitForLine(QString("taken %1 ").arg(50000 + i)));
    referral(4, QDateTime(QDate(2024, 3, 15), QTime(8, 4)));
    queued(4, "");  // no rule left: pending

    open();
    showPage(referrals::skzuputn::MessagesPage);
    auto shown = paragraphs(w()->ctl<ui::RichTextView>("rt1"));
    ASSERT_EQ(shown.size(), 4u) << listed().toStdString();
    EXPECT_EQ(shown[0].second, green);
    EXPECT_EQ(shown[1].second, red);
    EXPECT_TRUE(shown[1].first.endsWith(" - Greška Neispravan MBO pacijenta"));
    EXPECT_EQ(shown[2].second, red);
    EXPECT_TRUE(shown[2].first.endsWith(" - Greška Istek vremena"));
    EXPECT_EQ(shown[3].second, black);

    // The accepted one is cancelled from the findings window; the stand-in confirms.
    referrals::installReferralWindows();
    testsupport::chooseMenu(w(), "nalaziskz");
    auto* findings = ui::window<referrals::skznalaz>();
    ASSERT_TRUE(findings->isVisible());
    findings->ctl<QTabWidget>("SSTab1")->setCurrentIndex(referrals::skznalaz::ReferralsPage);
    findings->ctl<ui::DataGrid>("DBGrid2")->clickCell(0, 2);
    dialogs.message(ui::Answer::Ok, "Želite li stornirati prikazanu uputnicu?")
        .message(ui::Answer::Ok, "Poruka za storniranje uputnice je poslana!");
    testsupport::press(findings, "al1");
    const QString stornoQueued = kovra().scalar("SELECT ID FROM PorukeZaSlanje WHERE TipPoruke = 'Storno_NMW'").toString();
    ASSERT_FALSE(stornoQueued.isEmpty());
    ASSERT_TRUE(standIn.waitForLine("taken " + stornoQueued + " Storno_NMW"));
    testsupport::chooseMenu(findings, "povr");
    ASSERT_TRUE(w()->isVisible());
    showPage(referrals::skzuputn::MessagesPage);
    shown = paragraphs(w()->ctl<ui::RichTextView>("rt1"));
    ASSERT_EQ(shown.size(), 6u) << listed().toStdString();
    EXPECT_TRUE(shown[1].first.endsWith(" - Zatraženo storniranje"));
    EXPECT_EQ(shown[1].second, blue);
    EXPECT_TRUE(shown[2].first.endsWith(" - Storniranje potvrđeno"));
    EXPECT_EQ(shown[2].second, red);
}

}  // namespace
}  // namespace referralstest
