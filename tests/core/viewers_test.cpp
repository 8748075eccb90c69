// Temporary reports in the word processor, and the period dialog.
#include "core/state/sharedstate.h"
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <gtest/gtest.h>

using testsupport::RecordingLauncher;
using testsupport::ScriptedDialogs;

namespace {

// The prompts the scripted dialogs are told to expect; kStart has no colon while kEnd ends in ":
// ", so the texts are kept exactly as written.
const QString kStart = "Početni datum (u formatu dd.mm.gg ili ddmmgg)";
const QString kEnd = "Zaključni datum (u formatu dd.mm.gg ili ddmmgg): ";
const QString kBad = "Neispravno upisan datum. Datum mora biti u formatu dd.mm.gg";

class AskPeriod : public ::testing::Test {
protected:
    // A fixed today, 20 April 2017, keeps the derived defaults predictable: the end becomes today
    // minus six days, 14 April 2017.
    void SetUp() override { pclock::set(QDateTime(QDate(2017, 4, 20), QTime(10, 0))); }
    void TearDown() override { pclock::reset(); }
    QDate from{1899, 12, 30};  // never asked yet
    QDate to{1899, 12, 30};
    ScriptedDialogs dialogs;
};

// On 3 March, today minus six days is 25 February, so the start offered is the first of that
// month, 01.02.17.
TEST_F(AskPeriod, OnTheThirdOfAMonthOffersThePreviousMonth)
{
    pclock::set(QDateTime(QDate(2017, 3, 3), QTime(8, 0)));
    // An empty start answer ends the dialog with false; to is already set to 25 February, while
    // from keeps its value.
    dialogs.input("", kStart);
    EXPECT_FALSE(core::askPeriod(from, to));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].defaultText, "01.02.17");
    EXPECT_EQ(dialogs.shown()[0].title, "PELKO");
    EXPECT_EQ(to, QDate(2017, 2, 25));  // today minus 6 days
    EXPECT_EQ(from, QDate(1899, 12, 30));  // kept

    // With the start given, the end offered is 28.02.2017, written with a four-digit year.
    dialogs.input("01.02.17", kStart).input("", kEnd);
    EXPECT_FALSE(core::askPeriod(from, to));
    EXPECT_EQ(dialogs.shown().back().defaultText, "28.02.2017");
}

// Accepted forms: six digits, dotted with two- or four-digit years, trailing dots and one-digit
// day or month. A start on a month's last day, 31.01.17, gets 28.02.2017 as the end offered, and
// the other starts get their own month's last day.
TEST_F(AskPeriod, BothDatesGiven)
{
    struct Case {
        const char* start;
        const char* end;
        QDate from, to;
        const char* endDefault;
    } cases[] = {
        {"010317", "310317", {2017, 3, 1}, {2017, 3, 31}, "31.03.2017"},
        {"01.03.17.", "15.03.2017.", {2017, 3, 1}, {2017, 3, 15}, "31.03.2017"},
        {"1.3.2017", "2.4.17", {2017, 3, 1}, {2017, 4, 2}, "31.03.2017"},
        {"31.01.17", "28.02.17", {2017, 1, 31}, {2017, 2, 28}, "28.02.2017"},
        {"15.12.99", "311299", {1999, 12, 15}, {1999, 12, 31}, "31.12.1999"},
    };
    // The cases share one fixture, so each call starts from the previous case's from and to; the
    // expected values show the answers alone decide them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        dialogs.input(c.start, kStart).input(c.end, kEnd);
        EXPECT_TRUE(core::askPeriod(from, to));
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(dialogs.shown().back().defaultText, c.endDefault);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Letters, 31 February, a missing year and seven digits are each refused with the kBad message and
// false. from keeps 1 January 2016, but to has already become today minus six days.
TEST_F(AskPeriod, MistypedStartIsReportedAndTheCallerStops)
{
    from = QDate(2016, 1, 1);
    for (const char* answer : {"ab", "31.02.17", "1.3", "0103177"}) {
        SCOPED_TRACE(answer);
        dialogs.input(answer, kStart).message(ui::Answer::Ok, kBad);
        EXPECT_FALSE(core::askPeriod(from, to));
        EXPECT_EQ(from, QDate(2016, 1, 1));
        EXPECT_EQ(to, QDate(2017, 4, 14));
    }
}

// A start that has been accepted is stored in from before the end is asked, so cancelling or
// mistyping the end still leaves the new start.
TEST_F(AskPeriod, CancelOrMistypeAtTheEndKeepsTheNewStart)
{
    dialogs.input("010317", kStart).inputCancel(kEnd);
    EXPECT_FALSE(core::askPeriod(from, to));
    EXPECT_EQ(from, QDate(2017, 3, 1));
    EXPECT_EQ(to, QDate(2017, 4, 14));

    dialogs.input("020317", kStart).input("xx", kEnd).message(ui::Answer::Ok, kBad);
    EXPECT_FALSE(core::askPeriod(from, to));
    EXPECT_EQ(from, QDate(2017, 3, 2));
    EXPECT_EQ(to, QDate(2017, 4, 14));
}

TEST_F(AskPeriod, SharedPeriodStartsAtZeroAndTakesTheAnswers)
{
    // The overload without arguments works on the shared state's periodFrom and periodTo;
    // resetting before and after keeps the zero date for other tests.
    core::resetState();
    EXPECT_EQ(core::state().periodFrom, QDate(1899, 12, 30));
    dialogs.input("010317", kStart).input("310317", kEnd);
    EXPECT_TRUE(core::askPeriod());
    EXPECT_EQ(core::state().periodFrom, QDate(2017, 3, 1));
    EXPECT_EQ(core::state().periodTo, QDate(2017, 3, 31));
    core::resetState();
}

// Surrounding blanks are trimmed. Four-digit years stand as given, and two-digit years depend on
// today's clock: on 13 December 2026, 30 gives 2030 and 46 gives 1946.
TEST(ReadPeriodDate, Forms)
{
    EXPECT_EQ(core::readPeriodDate("010317"), QDate(2017, 3, 1));
    EXPECT_EQ(core::readPeriodDate(" 01.03.17 "), QDate(2017, 3, 1));
    EXPECT_EQ(core::readPeriodDate("01.03.1930"), QDate(1930, 3, 1));
    pclock::set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    EXPECT_EQ(core::readPeriodDate("01.03.30"), QDate(2030, 3, 1));
    EXPECT_EQ(core::readPeriodDate("01.03.46"), QDate(1946, 3, 1));
    pclock::reset();
    // 29 February is valid in the leap year 2016 and invalid in 2017, which gives an invalid QDate
    // like other separators or an empty text.
    EXPECT_EQ(core::readPeriodDate("29.02.16"), QDate(2016, 2, 29));
    // Nine characters without a trailing dot keep their last digit.
    EXPECT_EQ(core::readPeriodDate("1.03.2017"), QDate(2017, 3, 1));
    EXPECT_EQ(core::readPeriodDate("01.3.2017"), QDate(2017, 3, 1));
    EXPECT_EQ(core::readPeriodDate("1.3.2017."), QDate(2017, 3, 1));
    EXPECT_FALSE(core::readPeriodDate("29.02.17").isValid());
    EXPECT_FALSE(core::readPeriodDate("01-03-17").isValid());
    EXPECT_FALSE(core::readPeriodDate("").isValid());
}

TEST(ReportViewers, TempReportOpensInTheFirstWordProcessorFound)
{
    // The launcher records launches instead of running programs; install() makes a candidate count
    // as present.
    RecordingLauncher launcher;
    // None installed: nothing opens and nothing is shown (the scripted dialogs fail
    // the test on any message).
    ScriptedDialogs dialogs;
    core::openTempReportInEditor();
    core::openInWordPad("Temp.rtf");
    EXPECT_TRUE(launcher.empty());

    // Only the full word processor: the report opens there, the other file nowhere.
    const QString word = core::wordProgramCandidates().first();
    launcher.install(word);
    core::openTempReportInEditor();
    core::openInWordPad("Temp.rtf");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, word);
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtx")});
    EXPECT_FALSE(launcher.last().wait);

    // The light one comes first, for both; the file name is passed unchanged.
    const QString light = core::writeProgramCandidates().last();
    launcher.install(light);
    core::openTempReportInEditor();
    EXPECT_EQ(launcher.last().target, light);
    core::openInWordPad("Arhiva/popis.txt");
    EXPECT_EQ(launcher.last().target, light);
    EXPECT_EQ(launcher.last().args, QStringList{"Arhiva/popis.txt"});
}

}  // namespace
