// The action links of the main window: the counters, the checks every opener runs,
// and what each opener hands to the window it opens.
#include "linksfixture.h"
#include "patients/izborpacpop.h"
#include "patients/popis.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace receptiontest;
using testsupport::press;

namespace {

// Each link adds one to its counter box. After updateRecord the counts are in Rp, Rpc, UpSKZ and
// UpBol. A double-click empties only the clicked counter, and the next press starts it again at 1.
TEST_F(LinksTest, CountersRiseByOneAndADoubleClickEmptiesThem)
{
    open();  // no patient is needed
    const struct {
        const char* link;
        const char* counter;
        const char* field;
    } counters[] = {{"al2(4)", "Text5(0)", "Rp"},
                    {"al2(5)", "Text5(1)", "Rpc"},
                    {"al2(6)", "Text5(2)", "UpSKZ"},
                    {"al2(13)", "Text5(3)", "UpBol"}};
    for (const auto& c : counters) {
        press(w, c.link);
        EXPECT_EQ(text(c.counter), "1") << c.link;
        press(w, c.link);
        EXPECT_EQ(text(c.counter), "2") << c.link;
    }
    // Writes the window's record so that stored() reads the counters back from the database.
    ASSERT_TRUE(w->data()->updateRecord());
    for (const auto& c : counters) EXPECT_EQ(stored(br(), c.field).toString(), "2") << c.field;

    QTest::mouseDClick(w->ctl("Text5(0)"), Qt::LeftButton);
    EXPECT_TRUE(text("Text5(0)").isEmpty());
    EXPECT_EQ(text("Text5(1)"), "2");
    press(w, "al2(4)");
    EXPECT_EQ(text("Text5(0)"), "1");
}

// Saving first leaves isChanged false, so its check shows that neither the link nor F11 touched
// the visit, opened a window or asked anything.
TEST_F(LinksTest, LinkTwentyTwoAndF11DoNothing)
{
    choosePatient(10000);
    w->data()->updateRecord();
    press(w, "al2(22)");
    key(Qt::Key_F11);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->data()->isChanged());
    EXPECT_EQ(ui::loadedWindows().size(), 1);
}

// Each opener consumes one queued "no patient" answer. Once the register row is deleted, every
// opener except the copayment link al2(20) consumes a "not found" answer, and no target window
// ever shows.
TEST_F(LinksTest, EveryOpenerWantsAPatientAndEveryOneButCopaymentAPatientOfTheRegister)
{
    open();
    const char* openers[] = {"al2(3)", "al2(9)", "al2(11)", "al2(23)", "al2(20)"};
    for (const char* link : openers) {
        dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
        press(w, link);
    }
    for (int k : {Qt::Key_F1, Qt::Key_F4, Qt::Key_F12}) {
        dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
        key(k);
    }
    // A patient whose register row is gone.
    const qint64 id = choosePatient(10000);
    pelko.exec("DELETE FROM Popis WHERE ID = ?", {id});
    for (const char* link : {"al2(3)", "al2(9)", "al2(11)", "al2(23)"}) {
        dialogs.message(ui::Answer::Ok, "Pacijent nije pronađen u Popisu!");
        press(w, link);
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(standIn<PrescriptionStandIn>()->shown, 0);
    EXPECT_EQ(standIn<ChartStandIn>()->shown, 0);
    EXPECT_EQ(standIn<ReferralStandIn>()->shown, 0);
    EXPECT_EQ(standIn<CopaymentStandIn>()->shown, 0);
    EXPECT_FALSE(ui::window<patients::popis>()->isVisible());
}

// The patient ANIĆ is added before the chosen patient, and moveFirst runs before each round, so
// the ID check shows the register moved to the visit's patient. Both al2(3) and F4 set
// chooserReturnCode to 2 and leave the main window shown.
TEST_F(LinksTest, GeneralDataOpensTheRegisterOnThePatientOverTheMainWindow)
{
    addPatient(pelko, {{"Prezime", "ANIĆ"}});
    const qint64 id = choosePatient(10000);
    core::state().chooserReturnCode = 0;
    for (auto how : {0, 1}) {
        auto* popis = ui::window<patients::popis>();
        popis->hide();
        popis->Data1()->moveFirst();
        if (how == 0)
            press(w, "al2(3)");
        else
            key(Qt::Key_F4);
        EXPECT_TRUE(popis->isVisible());
        EXPECT_EQ(popis->Data1()->value("ID").toInt(), id);
        EXPECT_EQ(core::state().chooserReturnCode, 2);
        EXPECT_TRUE(w->isVisible());
    }
}

// The surname and Label2 are cleared before each round, so the checks show that every opening
// reloads the patient and refills the fields. `shown` counts 1 and then 2.
TEST_F(LinksTest, PrescriptionsGetThePatientAndTheDiagnosis)
{
    const qint64 id = choosePatient(10000);
    setText("Text6", "K02.1");
    auto* recept = standIn<PrescriptionStandIn>();
    for (auto how : {0, 1}) {
        core::state().chooserReturnCode = 0;
        core::state().patientData[core::PatientData::Surname] = QString();
        recept->ctl("Label2")->setProperty("text", QString());
        w->showWindow();
        if (how == 0)
            press(w, "al2(9)");
        else
            key(Qt::Key_F12);
        EXPECT_EQ(recept->shown, how + 1);
        EXPECT_TRUE(recept->isVisible());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(recept->ctl("Label2")->property("text").toString(), QString::number(id));
        EXPECT_EQ(recept->ctl("Text4")->property("text").toString(), "K02.1");
        EXPECT_EQ(core::state().chooserReturnCode, 1);
        EXPECT_EQ(core::state().patientData[core::PatientData::Surname].toString(), "KOVAČ");
    }
}

// The first opening copies the visit's diagnosis into the chart. The second, by F1, keeps the
// K04.0 already typed there instead of the visit's K02.1.
TEST_F(LinksTest, TheChartKeepsADiagnosisAlreadyTypedInIt)
{
    choosePatient(10000);
    setText("Text6", "K02.1");
    auto* karton = standIn<ChartStandIn>();
    press(w, "al2(11)");
    EXPECT_TRUE(karton->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(karton->ctl("Text6(0)")->property("text").toString(), "K02.1");

    karton->ctl("Text6(0)")->setProperty("text", "K04.0");
    w->showWindow();
    key(Qt::Key_F1);
    EXPECT_EQ(karton->shown, 2);
    EXPECT_EQ(karton->ctl("Text6(0)")->property("text").toString(), "K04.0");
}

// Code 0 before the press shows that the referral opener sets it to 1 and loads the patient (first
// name IVA).
TEST_F(LinksTest, TheSpecialistReferralOpensOverTheLoadedPatient)
{
    choosePatient(10000);
    core::state().chooserReturnCode = 0;
    auto* referral = standIn<ReferralStandIn>();
    press(w, "al2(23)");
    EXPECT_TRUE(referral->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(core::state().chooserReturnCode, 1);
    EXPECT_EQ(core::state().patientData[core::PatientData::FirstName].toString(), "IVA");
}

// The youth question is asked at 6573 days of age and not at 6574. The shown birth date "01.01.25"
// counts as 1925. Only exemption "55" is asked about, not "5" or "5a". At 6000 days with "55" both
// questions come, youth first. Each is answered Ok, so the window opens.
TEST_F(LinksTest, CopaymentAsksForPatientsUnder18AndExemptedOnes)
{
    const struct {
        qint64 ageDays;
        QString shown;  // the birth date as the visit shows it, when not from the age
        QString exemption;
        bool youthQuestion;
        bool exemptionQuestion;
    } cases[] = {
        {6573, {}, {}, true, false},
        {6574, {}, {}, false, false},
        {0, "01.01.25", {}, false, false},  // 1925, not 2025
        {10000, {}, "55", false, true},
        {10000, {}, "5", false, false},
        {10000, {}, "5a", false, false},
        {6000, {}, "55", true, true},
    };
    auto* copay = standIn<CopaymentStandIn>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ageDays);
        SCOPED_TRACE(c.exemption.toStdString());
        copay->hide();
        copay->shown = 0;
        // w can still be null before the first case opens the main window.
        if (w) w->showWindow();
        if (c.shown.isEmpty())
            choosePatient(c.ageDays, c.exemption);
        else
            choosePatientBorn(c.shown, c.exemption);
        if (c.youthQuestion)
            dialogs.message(ui::Answer::Ok, "Pacijent je mlađi od 18 god. i oslobođen je sudjelovanja!\n"
                                            "Želite li ipak ući u evidenciju sudjelovanja?");
        if (c.exemptionQuestion)
            dialogs.message(ui::Answer::Ok, "Pacijent je oslobođen sudjelovanja po članu 55\n"
                                            "Želite li ipak ući u evidenciju sudjelovanja?");
        press(w, "al2(20)");
        EXPECT_EQ(copay->shown, 1);
        EXPECT_FALSE(w->isVisible());
    }
    const auto& asked = dialogs.shown();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().title, "Pacijent je mlađi od 18 godina");
    EXPECT_EQ(asked.front().buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(asked.back().title, "Pacijent je oslobođen sudjelovanja");
}

// Cancel at the youth question, or Ok then Cancel at the exemption question, opens nothing and
// stores nothing. Only when both are answered Ok is the visit stored before the window shows, so
// onShow reads Rp as 3.
TEST_F(LinksTest, CopaymentSavesTheVisitFirstAndCancelLeavesEverythingAsItWas)
{
    choosePatient(6000, "55");
    auto* copay = standIn<CopaymentStandIn>();
    setText("Text5(0)", "3");
    dialogs.message(ui::Answer::Cancel);
    press(w, "al2(20)");
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Cancel);
    press(w, "al2(20)");
    EXPECT_EQ(copay->shown, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(stored(br(), "Rp").isNull());

    QString storedWhenShown;
    copay->onShow = [&] { storedWhenShown = stored(br(), "Rp").toString(); };
    dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok);
    press(w, "al2(20)");
    EXPECT_EQ(storedWhenShown, "3");
    EXPECT_TRUE(copay->isVisible());
    EXPECT_FALSE(w->isVisible());
}

// The card-reader link empties the find box Text3, focuses it and paints its background. A
// double-click on the box opens izborpacpop.
TEST_F(LinksTest, TheCardReaderLinkReadiesTheFindBox)
{
    open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    setText("Text3", "staro");
    w->ctl("Text6")->setFocus();
    press(w, "al2(0)");
    auto* find = w->ctl<QLineEdit>("Text3");
    EXPECT_TRUE(find->text().isEmpty());
    EXPECT_TRUE(find->hasFocus());
    EXPECT_EQ(find->palette().color(QPalette::Base), QColor(0xDB, 0xEF, 0xDB));

    QTest::mouseDClick(find, Qt::LeftButton);
    EXPECT_TRUE(ui::window<patients::izborpacpop>()->isVisible());
}

// al2(24) appears only after hzzoinfopac is registered and the window is shown again. Pressing it
// runs its menu item, whose patient check stops it before the window opens.
TEST_F(LinksTest, MenuLinksShowOnlyWithTheirMenuItemAndRunIt)
{
    struct InfoStandIn : StandInWindow {
        InfoStandIn() : StandInWindow("hzzoinfopac") {}
    };
    ui::forgetWindowName("protskuprac");
    ui::forgetWindowName("hzzoinfopac");
    open();
    EXPECT_TRUE(w->ctl("al2(12)")->isHidden());
    EXPECT_TRUE(w->ctl("al2(24)")->isHidden());  // its item's window is not in the program
    EXPECT_FALSE(w->ctl("al2(9)")->isHidden());  // its window is known
    ui::registerWindow<InfoStandIn>("hzzoinfopac");
    w->hide();
    w->showWindow();
    ASSERT_FALSE(w->ctl("al2(24)")->isHidden());
    // The patient-information link runs its menu item, which wants a patient.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
    press(w, "al2(24)");
    EXPECT_EQ(standIn<InfoStandIn>()->shown, 0);
}

}  // namespace
