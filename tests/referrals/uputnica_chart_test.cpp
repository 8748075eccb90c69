// The paper-referral window opened from the chart as the user does (the chart's
// link or F11 on a visit of the main window), printing on the form, counting on the
// main window's visit and going back to the chart.
#include "app/installwindows.h"
#include "chart/karton.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "platform/clock.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "reception/popisrows.h"
#include "reception/prijemfixture.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using testsupport::chooseMenu;
using testsupport::press;

class ReferralFromChart : public receptiontest::PrijemTest {
protected:
    ReferralFromChart()
    {
        // The clock is fixed at 15 March 2024, 10:00, so the printed and stored dates are known.
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        print::resetHandOver();
        print::resetPrinterSelection();
        // A recording printer is installed as the only printer, at index 0, so the print can be
        // checked by its document name.
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        app::installWindows();
        patientId = receptiontest::addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"},
                                                      {"DatRodj", "1980-05-07"}, {"MB", "123456789"}});
        registerOf(0, 4);
        // Visit row 1 carries the patient's id and the diagnosis K02.1, which the referral takes
        // over.
        setRow(1, {{"ID", QString::number(patientId)}, {"Prezime", "HORVAT"}, {"Ime", "IVAN"},
                   {"DatRodj", "07.05.1980"}, {"Datum", "14.03.24"}, {"Vrijeme", "10:00:00"}, {"Dg", "K02.1"}});
    }
    ~ReferralFromChart() override
    {
        // Undoes the printer hub, the hand-over, the printer selection and the clock that the
        // constructor set.
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        print::resetPrinterSelection();
        pclock::reset();
    }
    ui::Window* referral() { return ui::loadedWindow("uputnica"); }

    qint64 patientId = 0;
    std::shared_ptr<print::RecordingPrinter> printer;
};

TEST_F(ReferralFromChart, F11OpensTheReferralForTheChartsPatientAndTheFormCountsOnTheVisit)
{
    open();
    goTo(1);
    // al2(11) opens the chart for the selected visit. F11 there opens the referral, hides the
    // chart and leaves chooserReturnCode at 6.
    press(w, "al2(11)");
    auto* chart = ui::loadedWindow<chart::karton>();
    ASSERT_TRUE(chart && chart->isVisible());
    EXPECT_TRUE(chart->ctl<QWidget>("al1(2)")->isVisibleTo(chart));
    testsupport::pressKey(chart, Qt::Key_F11);
    ASSERT_TRUE(referral() && referral()->isVisible());
    EXPECT_FALSE(chart->isVisible());
    EXPECT_EQ(core::state().chooserReturnCode, 6);
    EXPECT_EQ(referral()->ctl<QLabel>("Label9")->text(), QString::number(patientId));
    EXPECT_EQ(referral()->ctl<QLineEdit>("Text1(4)")->text(), "K02.1");

    referral()->ctl<QLineEdit>("Text1(0)")->setText("1100000");
    referral()->ctl<QLineEdit>("Text1(1)")->setText("Oralna kirurgija");
    // The print counts 1 in Text5(2) of the visit and books DM023 for activity 1100000;
    // updateRecord then stores the count in UpSKZ.
    chooseMenu(referral(), "ispis");
    EXPECT_EQ(printer->documentNames(), QStringList{"Up"});
    EXPECT_EQ(text("Text5(2)"), "1");
    EXPECT_EQ(w->slotCode(0), "DM023");
    ASSERT_TRUE(w->data()->updateRecord());
    EXPECT_EQ(stored(1, "UpSKZ").toString(), "1");
    EXPECT_EQ(pelko.scalar("SELECT SifPac FROM Uputnice").toInt(), patientId);

    // Back to the chart; the chart's link opens the same referral again.
    chooseMenu(referral(), "povr");
    EXPECT_TRUE(chart->isVisible());
    EXPECT_FALSE(referral()->isVisible());
    // The chart's al1(2) opens the referral again with the activity still filled in.
    press(chart, "al1(2)");
    EXPECT_TRUE(referral()->isVisible());
    EXPECT_EQ(referral()->ctl<QLineEdit>("Text1(0)")->text(), "1100000");
}

}  // namespace
