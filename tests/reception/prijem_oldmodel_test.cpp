// The older points model in the main window: the procedure links with their age
// questions, the slots of each group, the points summary, and the refusal on a
// visit with DTP procedures, whose fields the old slots share.
#include "linksfixture.h"
#include "reception/prijem_oldmodel.h"

#include <QTest>

using namespace receptiontest;
using testsupport::press;

namespace {

class OldModel : public LinksTest {
protected:
    void SetUp() override
    {
        LinksTest::SetUp();
        // Link numbers: conservative from 0, prosthetic from 70, preventive from
        // 112, DTP from 140.
        catalogue("KonzervativaPostupci", {{"52370", 10, "Pečaćenje fisura"},
                                           {"52371", 8, "Fluoridacija"},
                                           {"52374", 6, "Ekstrakcija"},
                                           {"52110", 4.5, "Pregled"},
                                           {"52111", 2, "Rtg"}});
        catalogue("ProtetikaPostupci", {{"61010", 100, "Krunica"}});
        catalogue("PreventivaPostupci", {{"71010", 3, "Uklanjanje kamenca"}});
        catalogue("DTPPostupci", {{"PZZ70", 0, "Pregled djeteta do 3"},
                                  {"PZZ71", 0, "Pregled djeteta 3-6"},
                                  {"PZZ72", 0, "Pregled 6-18"},
                                  {"PZZ75", 0, "Pregled odraslog"}});
    }
    struct Row {
        const char* code;
        double points;
        const char* text;
    };
    void catalogue(const QString& table, std::initializer_list<Row> rows)
    {
        for (const Row& r : rows)
            pelko.exec("INSERT INTO " + table + " VALUES (NULL, ?, ?, 10, ?)",
                       {QString(r.code), r.points, QString::fromUtf8(r.text)});
    }
    QString slot(int i) { return text(QStringLiteral("Text1(%1)").arg(i)) + "/" + text(QStringLiteral("Text2(%1)").arg(i)); }
    void setSlot(int i, const QString& code, const QString& quantity)
    {
        setText(QStringLiteral("Text1(%1)").arg(i), code);
        setText(QStringLiteral("Text2(%1)").arg(i), quantity);
    }
    void click(int link) { press(w, QStringLiteral("al1(%1)").arg(link)); }
    // Every field of the visit row as stored.
    std::vector<db::Value> storedRow() { return pelko.rows("SELECT * FROM Pelko WHERE Br = ?", {br()}).front(); }
};

TEST_F(OldModel, AgeRulesAskAtTheirLimits)
{
    const struct {
        const char* code;
        qint64 age;
        const char* title;  // nullptr: no question
    } cases[] = {
        {"52370", 5479, nullptr},
        {"52370", 5480, "Dob pacijenta je veća od 15 godina!"},
        {"52323", 9000, "Dob pacijenta je veća od 15 godina!"},
        {"52374", 5478, nullptr},
        {"52374", 5477, "Dob pacijenta je manja od 15 godina!"},
        {"52371", 6574, nullptr},
        {"52371", 6575, "Dob pacijenta je veća od 18 godina!"},
        {"PZZ70", 1095, nullptr},
        {"PZZ70", 1096, "Dob pacijenta je veća od 3 godine!"},
        {"PZZ71", 1095, nullptr},
        {"PZZ71", 1094, "Dob pacijenta nije između 3 i 6 godina!"},
        {"PZZ71", 2192, "Dob pacijenta nije između 3 i 6 godina!"},
        {"PZZ72", 2192, nullptr},
        {"PZZ72", 2190, "Dob pacijenta nije između 6 i 18 godina!"},
        {"PZZ72", 6575, "Dob pacijenta nije između 6 i 18 godina!"},
        {"PZZ73", 6574, nullptr},
        {"PZZ74", 6575, "Dob pacijenta je veća od 18 godina!"},
        {"PZZ76", 6574, nullptr},
        {"PZZ75", 6573, "Dob pacijenta je manja od 18 godina!"},
        {"52110", 10, nullptr},
    };
    for (const auto& c : cases) {
        const auto q = reception::oldModelAgeQuestions(c.code, c.age);
        if (!c.title) {
            EXPECT_TRUE(q.empty()) << c.code << " " << c.age;
            continue;
        }
        ASSERT_EQ(q.size(), 1u) << c.code << " " << c.age;
        EXPECT_EQ(q[0].title, QString::fromUtf8(c.title)) << c.code << " " << c.age;
    }
    EXPECT_EQ(reception::oldModelAgeQuestions("52370", 6000)[0].text,
              "Pacijent je stariji od 15 godina - ne smijete izabrati 52370!\nŽelite li ipak nastaviti?");
    EXPECT_EQ(reception::oldModelAgeQuestions("PZZ71", 100)[0].text,
              "Dob pacijenta nije između 3 i 6 godina - ne smijete izabrati DTP PZZ71!\nŽelite li ipak nastaviti?");
    EXPECT_EQ(reception::oldModelAgeQuestions("PZZ75", 100)[0].text,
              "Pacijent je mlađi od 18 godina - ne smijete izabrati DTP PZZ75!\nŽelite li ipak nastaviti?");
}

TEST_F(OldModel, ALinkAsksThroughTheWindowAndCancelAddsNothing)
{
    choosePatient(5480);
    dialogs.message(ui::Answer::Cancel,
                    "Pacijent je stariji od 15 godina - ne smijete izabrati 52370!\nŽelite li ipak nastaviti?");
    click(0);
    EXPECT_EQ(dialogs.shown().back().title, "Dob pacijenta je veća od 15 godina!");
    EXPECT_EQ(dialogs.shown().back().buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(slot(0), "/");
    dialogs.message(ui::Answer::Ok);
    click(0);
    EXPECT_EQ(slot(0), "52370/1");
    ASSERT_TRUE(w->data()->updateRecord());
    EXPECT_EQ(stored(br(), "K0P").toString(), "52370");
    EXPECT_EQ(stored(br(), "K0").toString(), "1");
}

TEST_F(OldModel, ABirthDateWithAFutureTwoDigitYearBelongsToThe1900s)
{
    // 01.01.30 read as 2030 would be an age below zero and ask nothing.
    choosePatientBorn("01.01.30");
    dialogs.message(ui::Answer::Cancel,
                    "Pacijent je stariji od 15 godina - ne smijete izabrati 52370!\nŽelite li ipak nastaviti?");
    click(0);
    // A patient born in 1925 is an adult: no under-15 question for 52374.
    choosePatientBorn("01.01.25");
    click(2);
    EXPECT_EQ(slot(0), "52374/1");
}

TEST_F(OldModel, RefusalsWithoutPatientOrBirthDateAndSilenceForAnEmptyLink)
{
    open();
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
    click(0);
    choosePatientBorn("nepoznat");
    click(60);  // no procedure: nothing, no message
    dialogs.message(ui::Answer::Ok, "Neispravno upisan datum rođenja!");
    click(0);
    EXPECT_EQ(slot(0), "/");
    EXPECT_TRUE(dialogs.pending() == 0);
}

TEST_F(OldModel, SlotsOfAGroupFillInOrder)
{
    choosePatient(3000);
    click(3);
    click(3);
    EXPECT_EQ(slot(0), "52110/2");
    // After an empty slot, a later slot with the same code is not reached.
    setSlot(0, "", "");
    setSlot(1, "52111", "1");
    setSlot(2, "52110", "4");
    click(3);
    EXPECT_EQ(slot(0), "52110/1");
    EXPECT_EQ(slot(2), "52110/4");
    click(4);
    EXPECT_EQ(slot(1), "52111/2");
    // The preventive and DTP groups have their own slots.
    click(112);
    EXPECT_EQ(slot(20), "71010/1");
    dialogs.message(ui::Answer::Ok);  // PZZ70 at 3000 days
    click(140);
    EXPECT_EQ(slot(30), "PZZ70/1");

    // A full group: nothing is added and nothing is said.
    for (int i = 0; i < 10; ++i) setSlot(i, QStringLiteral("5200%1").arg(i), "1");
    click(3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(slot(i), QStringLiteral("5200%1/1").arg(i));
}

TEST_F(OldModel, TheProstheticGroupNeverWritesTheDrawerMark)
{
    choosePatient(10000);
    for (int i = 10; i < 19; ++i) setSlot(i, QStringLiteral("6100%1").arg(i - 10), "1");
    ASSERT_TRUE(w->data()->updateRecord());
    pelko.exec("UPDATE Pelko SET P9 = '1' WHERE Br = ?", {br()});
    w->data()->reloadRow();
    click(70);  // the group's nine slots are full
    for (int i = 10; i < 19; ++i) EXPECT_EQ(slot(i), QStringLiteral("6100%1/1").arg(i - 10));
    EXPECT_EQ(slot(19), "/1");
    testsupport::typeInto(w, "Text2(19)", "0");
    EXPECT_EQ(slot(19), "/1");
    // Emptying slot 19 leaves the mark too.
    setSlot(19, "61010", "1");
    QTest::mouseDClick(w->ctl("Text2(19)"), Qt::LeftButton);
    ASSERT_TRUE(w->data()->updateRecord());
    EXPECT_EQ(stored(br(), "P9P").toString(), "");
    EXPECT_EQ(stored(br(), "P9").toString(), "1");
}

TEST_F(OldModel, ADoubleClickEmptiesTheSlot)
{
    choosePatient(10000);
    setSlot(5, "52110", "3");
    QTest::mouseDClick(w->ctl("Text2(5)"), Qt::LeftButton);
    EXPECT_EQ(slot(5), "/");
    setSlot(25, "71010", "1");
    QTest::mouseDClick(w->ctl("Text1(25)"), Qt::LeftButton);
    EXPECT_EQ(slot(25), "/");
}

TEST_F(OldModel, AVisitWithDtpProceduresRefusesEveryOldModelChange)
{
    choosePatient(10000);
    setText("Lb1(0)", "A01");
    setText("Lb1(16)", "1");
    setText("Lb2(3)", "K02.1");  // slot 3's diagnosis is old slot 3's code
    setText("Lb2(19)", "36");
    setSlot(20, "71010", "1");
    ASSERT_TRUE(w->data()->updateRecord());
    const auto before = storedRow();
    const QString refusal = "Posjeta ima DTP postupke - postupci starog modela se ne mogu upisati!";
    dialogs.message(ui::Answer::Ok, refusal).message(ui::Answer::Ok, refusal).message(ui::Answer::Ok, refusal);
    click(3);
    QTest::mouseDClick(w->ctl("Text1(3)"), Qt::LeftButton);
    QTest::mouseDClick(w->ctl("Text2(20)"), Qt::LeftButton);
    // Nor can the shared slots be typed into.
    testsupport::typeInto(w, "Text1(3)", "52110");
    testsupport::typeInto(w, "Text2(3)", "2");
    EXPECT_FALSE(w->data()->isChanged());
    ASSERT_TRUE(w->data()->updateRecord());
    EXPECT_EQ(storedRow(), before);
    EXPECT_EQ(slot(3), "K02.1/36");

    // A box that keeps the focus while the visit changes follows the visit shown:
    // free on a new visit, locked again back on the DTP visit.
    const qint64 dtpVisit = br();
    testsupport::focus(w, "Text1(3)");
    w->novpos_Click();
    ASSERT_NE(br(), dtpVisit);
    EXPECT_FALSE(w->ctl<QLineEdit>("Text1(3)")->isReadOnly());
    testsupport::typeInto(w, "Text2(3)", "2");
    EXPECT_EQ(text("Text2(3)"), "2");
    w->data()->cancelChanges();
    w->data()->setBookmark(dtpVisit);
    EXPECT_TRUE(w->ctl<QLineEdit>("Text2(3)")->isReadOnly());  // typed in last, it has the focus
    testsupport::typeInto(w, "Text1(3)", "52110");
    EXPECT_EQ(slot(3), "K02.1/36");
}

TEST_F(OldModel, TheSummaryListsTheSlotsWithTheirPoints)
{
    core::state().practiceData[core::PracticeData::PointValue] = 2.5;
    choosePatient(10000);
    setSlot(0, "52110", "2");
    setSlot(1, "52999", "1");  // no longer in its catalogue
    setSlot(20, "71010", "1");
    setSlot(30, "PZZ75", "1");  // the DTP group is not summed
    dialogs.message(ui::Answer::Ok,
                    "52110 × 2  Pregled   9,00 bod.\n"
                    "52999 × 1     0,00 bod.\n"
                    "71010 × 1  Uklanjanje kamenca   3,00 bod.\n"
                    "\nUkupno: 12,00 bod.  = 30,00 kn");
    press(w, "al2(16)");
    EXPECT_EQ(dialogs.shown().back().title, "");
    EXPECT_EQ(dialogs.shown().back().buttons, ui::Buttons::Ok);

    // Only DTP-group slots: nothing is shown, from any of the three links.
    for (int i : {0, 1, 20}) setSlot(i, "", "");
    press(w, "al2(17)");
    press(w, "al2(18)");
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(OldModel, TheLinksShowTheCataloguesWithTheirHeadings)
{
    open();
    EXPECT_EQ(text("al1(0)"), "52370");
    EXPECT_EQ(w->ctl("al1(0)")->toolTip(), "Bod: 10 Min: 10  Pečaćenje fisura");
    EXPECT_EQ(text("al1(70)"), "61010");
    EXPECT_EQ(text("al1(112)"), "71010");
    EXPECT_EQ(text("al1(143)"), "PZZ75");
    EXPECT_EQ(text("al1(5)"), "");
    EXPECT_TRUE(w->ctl("al1(0)")->isVisible());
    EXPECT_TRUE(w->ctl("Text1(39)")->isVisible());
    QStringList headings;
    for (int g = 0; g < 4; ++g)
        headings << text(QStringLiteral("oldModelHeading%1").arg(g));
    EXPECT_EQ(headings, (QStringList{"Konzervativa", "Protetika", "Preventiva", "DTP"}));
    EXPECT_EQ(text("al3(0)"), "DTP (novi)");
    EXPECT_EQ(w->ctl("al3(1)")->toolTip(), "Do 31.03.13");
}

}  // namespace
