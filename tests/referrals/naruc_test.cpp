// The practice's appointment book: paging, the opening page, booking the current
// patient into a slot, saving on the way back, and two workstations paging and
// booking at once.
#include "referrals/booking.h"
#include "referrals/naruc.h"
#include "reception/prijemfixture.h"

#include "platform/clock.h"
#include "support/workstations.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class AppointmentBook : public receptiontest::PrijemTest {
protected:
    AppointmentBook()
    {
        pclock::set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));  // a Saturday
        referrals::installBooking();
    }
    ~AppointmentBook() override { pclock::reset(); }
    void page(const QDate& d, const QString& n00 = {})
    {
        pelko.exec("INSERT INTO Narucivanje (Datum, N00) VALUES (?, ?)", {d, n00.isEmpty() ? db::Value() : n00});
    }
    referrals::naruc* book()
    {
        auto* b = static_cast<referrals::naruc*>(ui::windowByName("naruc"));
        b->showWindow();
        return b;
    }
    QStringList days()
    {
        QStringList out;
        for (const auto& r : pelko.rows("SELECT Datum FROM Narucivanje ORDER BY Datum")) out << r[0].toString();
        return out;
    }
    QString slot(referrals::naruc* b, int k) { return b->ctl<QLineEdit>("Text1", k)->text(); }
};

TEST_F(AppointmentBook, PagingAddsTheNextDayAndStopsAtTheFirst)
{
    page(QDate(2026, 12, 10));
    page(QDate(2026, 12, 11));  // a Friday, the last stored day
    auto* b = book();
    // Today has no page and no later day has: the last stored day, with its own weekday.
    EXPECT_EQ(b->shownDay(), QDate(2026, 12, 11));
    EXPECT_EQ(b->ctl<QLabel>("Label3")->text(), "PETAK");
    testsupport::pressKey(b, Qt::Key_PageDown);
    EXPECT_EQ(b->shownDay(), QDate(2026, 12, 12));
    EXPECT_EQ(b->ctl<QLabel>("Label3")->text(), "SUBOTA");
    testsupport::press(b, "Command1(1)");
    EXPECT_EQ(b->shownDay(), QDate(2026, 12, 13));
    EXPECT_EQ(b->ctl<QLabel>("Label3")->text(), "NEDJELJA");
    EXPECT_EQ(days(), (QStringList{"2026-12-10", "2026-12-11", "2026-12-12", "2026-12-13"}));
    for (int i = 0; i < 5; ++i) testsupport::pressKey(b, Qt::Key_PageUp);
    EXPECT_EQ(b->shownDay(), QDate(2026, 12, 10));
    testsupport::press(b, "Command1(0)");
    EXPECT_EQ(b->shownDay(), QDate(2026, 12, 10));

    // The quarter hours are where they belong.
    EXPECT_EQ(b->ctl<QLabel>("Label1", 25)->text(), "13:15");
    EXPECT_EQ(b->ctl<QLabel>("Label1", 26)->text(), "13:30");
    EXPECT_EQ(b->ctl<QLabel>("Label1", 27)->text(), "13:45");
    EXPECT_EQ(b->ctl<QLabel>("Label1", 55)->text(), "20:45");
}

TEST_F(AppointmentBook, TheOpeningPage)
{
    // An empty book starts with today's page.
    EXPECT_EQ(book()->shownDay(), QDate(2026, 12, 12));
    ui::destroyAllWindows();
    pelko.exec("DELETE FROM Narucivanje");
    page(QDate(2026, 12, 1));
    page(QDate(2026, 12, 15));
    page(QDate(2026, 12, 20));
    EXPECT_EQ(book()->shownDay(), QDate(2026, 12, 15));  // the earliest later page
    ui::destroyAllWindows();
    page(QDate(2026, 12, 12));
    EXPECT_EQ(book()->shownDay(), QDate(2026, 12, 12));  // today's page
}

TEST_F(AppointmentBook, TheCurrentPatientIsBookedAndTheTextKeptOnTheWayBack)
{
    page(QDate(2026, 12, 12));
    registerOf(2, 2);
    open();
    goTo(3);  // a visit without a patient
    testsupport::chooseMenu(w, "naru");
    auto* b = static_cast<referrals::naruc*>(ui::loadedWindow("naruc"));
    ASSERT_TRUE(b && b->isVisible());
    EXPECT_FALSE(w->isVisible());
    b->bookCurrentPatient(4);
    EXPECT_EQ(slot(b, 4), "");
    testsupport::pressKey(b, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());

    goTo(1);  // HORVAT ANA
    testsupport::chooseMenu(w, "naru");
    b->bookCurrentPatient(4);
    EXPECT_EQ(slot(b, 4), "ANA HORVAT");
    // An occupied slot is replaced only when the user agrees.
    testsupport::typeInto(b, "Text1(5)", "KOS IVO");
    dialogs.message(ui::Answer::Cancel);
    b->bookCurrentPatient(5);
    EXPECT_EQ(slot(b, 5), "KOS IVO");
    dialogs.message(ui::Answer::Ok);
    b->bookCurrentPatient(5);
    EXPECT_EQ(slot(b, 5), "ANA HORVAT");
    testsupport::typeInto(b, "Text1(55)", "zadnji termin");
    testsupport::pressKey(b, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(pelko.scalar("SELECT N04 || '|' || N05 || '|' || N55 FROM Narucivanje").toString(),
              "ANA HORVAT|ANA HORVAT|zadnji termin");
}

TEST_F(AppointmentBook, TwoWorkstationsPagingOnAddOneRowPerDay)
{
    page(QDate(2026, 12, 11));
    // The other workstation (its own connection) adds each day just before this one pages on.
    auto* b = book();
    for (int i = 0; i < 20; ++i) {
        referrals::addDayAfter(QDate(2026, 12, 11).addDays(i));  // as another workstation would
        testsupport::pressKey(b, Qt::Key_PageDown);
    }
    EXPECT_EQ(b->shownDay(), QDate(2026, 12, 31));
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Narucivanje").toInt(), 21);
    EXPECT_EQ(pelko.scalar("SELECT count(DISTINCT Datum) FROM Narucivanje").toInt(), 21);
}

TEST_F(AppointmentBook, ASlotBookedMeanwhileOnAnotherWorkstationIsNotOverwritten)
{
    page(QDate(2026, 12, 12));
    auto* b = book();
    // This workstation types into 09:00 and 09:15 but has not saved yet.
    testsupport::typeInto(b, "Text1(8)", "KOS IVO");
    testsupport::typeInto(b, "Text1(9)", "MIR ANA");
    // Another workstation, a program of its own, books 09:00 and saves.
    const auto run = testsupport::runWorkstations(QStringLiteral("booking"), folder.path(), {"B"}, 8);
    ASSERT_TRUE(run.failures.isEmpty()) << run.failures.join("\n").toStdString();
    EXPECT_EQ(run.printed.value("B-0"), "WB");

    // Paging on saves the page: 09:00 is refused, naming who is booked; the rest is kept.
    dialogs.message(ui::Answer::Ok);
    testsupport::pressKey(b, Qt::Key_PageDown);
    ASSERT_EQ(dialogs.pending(), 0);
    EXPECT_TRUE(dialogs.messages().last().contains("09:00 - WB")) << dialogs.messages().last().toStdString();
    EXPECT_EQ(b->shownDay(), QDate(2026, 12, 12));
    EXPECT_EQ(slot(b, 8), "WB");
    EXPECT_EQ(slot(b, 9), "MIR ANA");
    EXPECT_EQ(pelko.scalar("SELECT N08 || '|' || N09 FROM Narucivanje").toString(), "WB|MIR ANA");

    // The page now shows the stored bookings: the next save goes through, and the
    // user may replace the other booking knowingly.
    testsupport::typeInto(b, "Text1(8)", "KOS IVO");
    testsupport::pressKey(b, Qt::Key_PageDown);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(b->shownDay(), QDate(2026, 12, 13));
    EXPECT_EQ(pelko.scalar("SELECT N08 FROM Narucivanje WHERE Datum = '2026-12-12'").toString(), "KOS IVO");
}

}  // namespace
