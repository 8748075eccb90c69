// The case window: the chart patient's cases, new cases, corrections and
// complications, deletion, the input rules of the fields and the back action that
// ties the chosen case to the main window's visit.
#include "casesfixture.h"

#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/linklabel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace procedurestest;
using testsupport::chooseMenu;
using testsupport::press;
using testsupport::typeInto;

namespace {

// Builds on CasesTest, whose pelko, dialogs, patient, addCase, cases and links the tests use. c is
// the case window that the last showCases found.
class Slucaj : public CasesTest {
protected:
    // The window is looked up by name "slucaj" on each call, and showing it again reruns its
    // activation. EXPECT_NE is used because gtest's ASSERT macros need a function returning void.
    ui::Window* showCases()
    {
        c = ui::windowByName("slucaj");
        EXPECT_NE(c, nullptr);
        c->showWindow();
        return c;
    }
    // Reads the "text" property, so one helper serves line edits, labels and other controls alike.
    QString field(const QString& control) const { return c->ctl(control)->property("text").toString(); }
    ui::DataControl* data() const { return c->findChild<ui::DataControl*>("Data1"); }
    QString current(const char* name) const { return data()->value(QLatin1String(name)).toString(); }
    // Returns the whole Slucajevi row, or an empty vector when no case has that id. The tests read
    // its columns by position.
    std::vector<db::Value> caseRow(qint64 id)
    {
        auto rows = pelko.rows("SELECT * FROM Slucajevi WHERE ID = ?", {id});
        return rows.empty() ? std::vector<db::Value>{} : rows.front();
    }
    qint64 lastCaseId() { return pelko.scalar("SELECT max(ID) FROM Slucajevi").toInt(); }

    ui::Window* c = nullptr;
};

// Two of the three cases belong to the chart patient, and the last one added, HR9/0C with tooth
// 36, is current.
TEST_F(Slucaj, ListsTheChartPatientsCasesWithTheLastCurrent)
{
    addCase(patient, "HR9/0A", "K02.1");
    addCase(patient + 1, "HR9/0B", "K04.0");
    addCase(patient, "HR9/0C", "K05.1", "36");
    showCases();
    EXPECT_EQ(c->windowTitle(), "Slučajevi");
    EXPECT_EQ(data()->rowCount(), 2);
    EXPECT_EQ(field("Text1(0)"), "HR9/0C");
    EXPECT_EQ(field("Text3"), "36");
    EXPECT_EQ(field("Label2"), QString::number(patient));
    auto* grid = c->ctl<ui::DataGrid>("DBGrid1");
    int visible = 0;
    // Sums the visible columns, each counting as 1. Exactly columns 3, 4, 5 and 20 stay shown.
    for (int col = 0; col < grid->columnCount(); ++col) visible += grid->columnVisible(col);
    EXPECT_EQ(visible, 4);
    EXPECT_TRUE(grid->columnVisible(3) && grid->columnVisible(4) && grid->columnVisible(5) && grid->columnVisible(20));
}

TEST_F(Slucaj, ANewCaseIsStoredAndBecomesTheVisitsCurrentCase)
{
    showCases();
    // The Ok answers the question and "k04.0" the diagnosis prompt. The diagnosis is stored
    // upper-cased as "K04.0".
    dialogs.message(ui::Answer::Ok, "Želite li stvoriti novi slučaj?").input("k04.0", "Molim upišite osnovnu dijagnozu");
    press(c, "Command2");
    EXPECT_EQ(dialogs.shown()[1].defaultText, "K02.1");  // the visit's diagnosis proposed
    EXPECT_EQ(dialogs.shown()[0].title, "Potvrda stvaranja novog slučaja");
    ASSERT_EQ(cases(), 1);
    // Read by position: 1 the patient, 3 the identifier, 4 the date 2017-03-07, 5 the diagnosis, 6
    // the starting status. Column 20 is left NULL for a case made here.
    const auto row = caseRow(lastCaseId());
    EXPECT_EQ(row[1].toInt(), patient);
    EXPECT_EQ(row[2].toInt(), 1);
    EXPECT_TRUE(row[3].toString().startsWith("HR9/0"));
    EXPECT_EQ(row[4].toDate(), QDate(2017, 3, 7));
    EXPECT_EQ(row[5].toString(), "K04.0");
    EXPECT_EQ(row[6].toString(), "1 - U obradi");
    EXPECT_EQ(row[8].toString(), "1234567");
    EXPECT_EQ(row[9].toInt(), 0);
    EXPECT_TRUE(row[20].isNull());
    EXPECT_EQ(field("Text1(0)"), row[3].toString());
    // A new case becomes the visit's case at once and gets a link for visit 1, unlike a
    // correction.
    EXPECT_EQ(core::state().caseId, row[3].toString());
    EXPECT_EQ(links("IDSlucaja = ? AND IDPosjete = 1", {row[3]}), 1);

    // Cancel at the question, or an empty diagnosis, adds nothing.
    dialogs.message(ui::Answer::Cancel);
    // Cancel at the question, and a cancelled diagnosis prompt, each leave the count at 1.
    press(c, "Command2");
    dialogs.message(ui::Answer::Ok).inputCancel();
    press(c, "Command2");
    EXPECT_EQ(cases(), 1);
}

TEST_F(Slucaj, CorrectionsAndComplicationsReferToAMainCase)
{
    const qint64 main = addCase(patient, "HR9/0MAIN", "K05.1");
    showCases();
    // One answer is enough: a correction asks for no diagnosis and takes the visit's K02.1, not
    // the main case's K05.1.
    dialogs.message(ui::Answer::Ok);
    chooseMenu(c, "korek");
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith("Želite li stvoriti korekciju za slučaj HR9/0MAIN od "));
    EXPECT_EQ(dialogs.shown()[0].title, "Potvrda stvaranja korekcije slučaja");
    const auto correction = caseRow(lastCaseId());
    ASSERT_NE(lastCaseId(), main);
    EXPECT_EQ(correction[4].toDate(), QDate(2017, 3, 7));
    EXPECT_EQ(correction[5].toString(), "K02.1");  // the visit's diagnosis
    EXPECT_EQ(correction[6].toString(), "7 - Korekcija definicije drugog slučaja");
    // A correction has -1 in column 9 and 0 in column 10, while a complication has -1 in column
    // 10. Column 11 holds the main case's identifier.
    EXPECT_EQ(correction[9].toInt(), -1);
    EXPECT_EQ(correction[10].toInt(), 0);
    EXPECT_EQ(correction[11].toString(), "HR9/0MAIN");
    EXPECT_EQ(links(), 0);  // linked only by the back action

    // With the correction current, both actions refuse.
    for (const char* item : {"korek", "kompl"}) {
        dialogs.message(ui::Answer::Ok, "Izabrali ste korekciju slučaja - molim izaberite glavni slučaj!");
        chooseMenu(c, item);
    }
    // A complication of the main case.
    ASSERT_TRUE(data()->findFirst("ID = ?", {main}));
    dialogs.message(ui::Answer::Ok);
    chooseMenu(c, "kompl");
    EXPECT_TRUE(dialogs.shown().back().text.startsWith("Želite li stvoriti koplikaciju za slučaj HR9/0MAIN"));
    const auto complication = caseRow(lastCaseId());
    EXPECT_EQ(complication[6].toString(), "6 - Komplikacija drugog slučaja");
    EXPECT_EQ(complication[10].toInt(), -1);
    // The new complication is current, and its box 5 shows the main case's identifier.
    EXPECT_EQ(field("Text1(5)"), "HR9/0MAIN");
    dialogs.message(ui::Answer::Ok, "Izabrali ste komplikacijku slučaja - molim izaberite glavni slučaj!");
    chooseMenu(c, "korek");
    // Three cases: the main case, its correction and its complication.
    EXPECT_EQ(cases(), 3);
    // Listed on the next activation.
    c->hideWindow();
    showCases();
    EXPECT_EQ(data()->rowCount(), 3);
}

TEST_F(Slucaj, TheBackActionChecksTheDiagnosisAndTheStatus)
{
    const qint64 id = addCase(patient, "HR9/0A", "K02.1");
    showCases();
    // After upper-casing and turning a comma into a point, the diagnosis must have the form of
    // "K02.1": "K2", "K021" and "K02.12" are refused. Of the statuses tried, "nema" is refused,
    // while "9 - …" and "8 bilo što" pass.
    const struct {
        QString diagnosis;
        QString status;
        QString message;  // empty: accepted
    } table[] = {
        {"K2", "1 - U obradi", "Neispravno upisana osnovna dijagnoza!"},
        {"K021", "1 - U obradi", "Neispravno upisana osnovna dijagnoza!"},
        {"K02.12", "1 - U obradi", "Neispravno upisana osnovna dijagnoza!"},
        {"", "1 - U obradi", "Molim upišite osnovnu dijagnozu!"},
        {"K02.1", "nema", "Neispravan status slučaja. Molim ispravite!"},
        {"K02.1", "9 - Egzitus (smrt)", {}},
        {"k02,1", "8 bilo što", {}},
    };
    for (const auto& t : table) {
        SCOPED_TRACE((t.diagnosis + " " + t.status).toStdString());
        showCases();
        typeInto(c, "Text1(2)", t.diagnosis);
        c->ctl<QComboBox>("Combo1")->setEditText(t.status);
        if (!t.message.isEmpty()) dialogs.message(ui::Answer::Ok, t.message);
        // Escape runs the back action. The window stays visible only when a message refuses.
        testsupport::pressKey(c, Qt::Key_Escape);
        EXPECT_EQ(c->isVisible(), !t.message.isEmpty());
        // Even a refused diagnosis reaches the table upper-cased with a point. For example, "K2"
        // is stored as "K2" before the refusal shows.
        if (t.diagnosis.size() > 0) EXPECT_EQ(caseRow(id)[5].toString(), t.diagnosis.toUpper().replace(',', '.'));
    }
    EXPECT_EQ(caseRow(id)[6].toString(), "8 bilo što");
    EXPECT_EQ(core::state().caseId, "HR9/0A");
}

TEST_F(Slucaj, LeavingTwiceLinksTheVisitOnceAndSetsTheCaseKey)
{
    addCase(patient, "HR9/0A", "K02.1");
    // Leaving twice with "povr" writes the visit's link once. The key is the patient id padded to
    // six digits plus "000001", so patient 42 gives "000042000001".
    for (int i = 0; i < 2; ++i) {
        showCases();
        chooseMenu(c, "povr");
        EXPECT_FALSE(c->isVisible());
    }
    EXPECT_EQ(links("IDPosjete = 1 AND IDPac = ? AND IDSlucaja = 'HR9/0A'", {patient}), 1);
    EXPECT_EQ(core::state().caseId, "HR9/0A");
    EXPECT_EQ(core::state().caseKey, QString("%1").arg(patient, 6, 10, QChar('0')) + "000001");
}

TEST_F(Slucaj, APatientWithoutCasesLeavesWithNoCurrentCase)
{
    // With no case to choose, leaving clears an earlier case id.
    core::state().caseId = "HR9/0OLD";
    showCases();
    testsupport::closeButton(c);
    EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(core::state().caseId.isEmpty());
}

TEST_F(Slucaj, TheChartOfAnotherPatientLinksNothing)
{
    // The chart now shows another patient than the visit's. Leaving shows a message, writes no
    // link and keeps the old case id.
    const qint64 other = receptiontest::addPatient(pelko, {{"Prezime", "BABIĆ"}});
    addCase(other, "HR9/0B", "K02.1");
    chartPatient = QString::number(other);
    core::state().caseId = "HR9/0MINE";
    showCases();
    dialogs.message(ui::Answer::Ok, "Karton i posjeta nisu istog pacijenta!");
    chooseMenu(c, "povr");
    EXPECT_EQ(links(), 0);
    EXPECT_EQ(core::state().caseId, "HR9/0MINE");
    // Nor does a new case of that chart become the visit's case.
    showCases();
    dialogs.message(ui::Answer::Ok).input("K04.0");
    // The new case of the other chart is stored, but it is neither linked nor made the visit's
    // case.
    press(c, "Command2");
    EXPECT_EQ(links(), 0);
    EXPECT_EQ(core::state().caseId, "HR9/0MINE");
}

TEST_F(Slucaj, DeletingACaseRemovesItsLinksOfEveryVisitAndTheCurrentCase)
{
    addCase(patient, "HR9/0A", "K02.1");
    addCase(patient, "HR9/0B", "K04.0");
    // The links live in Vuru.mdb: HR9/0B on visits 1 to 3 and HR9/0A on visit 1.
    db::Database vuru("Vuru.mdb");
    for (int visit : {1, 2, 3})
        vuru.exec("INSERT INTO SlucajPosjeta (IDPosjete, IDPac, IDSlucaja) VALUES (?, ?, 'HR9/0B')", {visit, patient});
    vuru.exec("INSERT INTO SlucajPosjeta (IDPosjete, IDPac, IDSlucaja) VALUES (1, ?, 'HR9/0A')", {patient});
    core::state().caseId = "HR9/0B";
    core::state().caseKey = "000001000001";
    showCases();
    // The identifier box was edited: the case as stored is deleted.
    typeInto(c, "Text1(0)", "HR9/0A");
    dialogs.message(ui::Answer::Cancel);
    // Cancel at the deletion question keeps both cases.
    chooseMenu(c, "izbr");
    EXPECT_EQ(cases(), 2);
    dialogs.message(ui::Answer::Ok);
    chooseMenu(c, "izbr");
    EXPECT_TRUE(dialogs.shown().back().text.startsWith("Želite li izbrisati slučaj HR9/0"));
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda brisanja slučaja");
    // Deleting HR9/0B removes its links on all three visits and clears the case id and key. HR9/0A
    // and its link stay, and HR9/0A becomes current.
    EXPECT_EQ(cases(), 1);
    EXPECT_EQ(links("IDSlucaja = 'HR9/0B'"), 0);
    EXPECT_EQ(links("IDSlucaja = 'HR9/0A'"), 1);
    EXPECT_TRUE(core::state().caseId.isEmpty());
    EXPECT_TRUE(core::state().caseKey.isEmpty());
    EXPECT_EQ(field("Text1(0)"), "HR9/0A");
}

TEST_F(Slucaj, TheFieldsTakeCapitalsPointsAndDates)
{
    addCase(patient, "HR9/0A", "K02.1");
    showCases();
    // Typing capitalises and turns the comma into a point as the text goes in.
    typeInto(c, "Text1(3)", "k05,1");
    EXPECT_EQ(field("Text1(3)"), "K05.1");
    // Only six digits get points, so "010317" becomes "01.03.17". Five digits and a pointed short
    // form stay as typed.
    const struct {
        QString typed, shown;
    } dates[] = {{"010317", "01.03.17"}, {"01031", "01031"}, {"1.3.17", "1.3.17"}};
    for (const auto& d : dates) {
        typeInto(c, "Text1(1)", d.typed);
        EXPECT_EQ(field("Text1(1)"), d.shown);
    }
}

TEST_F(Slucaj, CodesAndTeethGoIntoTheirBoxes)
{
    // The main window's links as the catalogues labelled them.
    const std::pair<int, core::ProcedureLink> labelled[] = {{0, {"A0001", "Bod: 10 Min: 5  Plomba"}},
                                                            {2, {"A0003", "Bod: 12 Min: 6  Vađenje"}},
                                                            {75, {"B0001", "Bod: 40 Min: 30  Proteza"}},
                                                            {120, {"C0001", "preventiva"}},
                                                            {140, {"PZZ01", "Bod: 1 Min: 1  Pregled"}}};
    // Each pair sets the caption and tooltip of one al1 link. The checks below show which list
    // each lands in: indices 0 and 2 go to List1(0), 140 to List1(1), 75 to List1(2), and 120 to
    // none.
    for (const auto& [i, link] : labelled) {
        QWidget* l = w->ctl(ui::indexedName("al1", i));
        l->setProperty("text", link.caption);
        l->setToolTip(link.hint);
    }
    addCase(patient, "HR9/0A", "K02.1");
    showCases();
    auto entries = [&](int list) {
        QStringList out;
        auto* l = c->ctl<QListWidget>(ui::indexedName("List1", list));
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    };
    EXPECT_EQ(entries(0), QStringList({"A0001", "A0003"}));
    EXPECT_EQ(entries(1), QStringList({"PZZ01"}));
    EXPECT_EQ(entries(2), QStringList({"B0001"}));
    // A single click shows the code and its tooltip in Label1.
    testsupport::clickListEntry(c, "List1(0)", "A0003");
    EXPECT_EQ(field("Label1"), "A0003 Bod: 12 Min: 6  Vađenje");

    testsupport::clickListEntry(c, "List1(0)", "A0001", true);
    EXPECT_EQ(field("Text2(0)"), "A0001");
    // Option1(1) and then Command1(12) write tooth 25 into Text3 and move the focus to the first
    // code box.
    press(c, "Option1(1)");
    press(c, "Command1(12)");  // tooth 25
    EXPECT_EQ(field("Text3"), "25");
    EXPECT_EQ(c->focusWidget(), c->ctl("Text4(0)"));
    // Nine clicks fill the eight Text4 boxes, and Text2(1) stays empty.
    for (int i = 0; i < 9; ++i) testsupport::clickListEntry(c, "List1(1)", "PZZ01", true);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(field(ui::indexedName("Text4", i)), "PZZ01");
    EXPECT_EQ(field("Text2(1)"), "");
    // A double click empties a box.
    QTest::mouseDClick(c->ctl("Text4(3)"), Qt::LeftButton);
    EXPECT_EQ(field("Text4(3)"), "");
    chooseMenu(c, "povr");
    // Column 12 holds the code of Text2(0), column 20 the tooth, and columns 21 onward the Text4
    // boxes. The emptied Text4(3) therefore lands in column 24.
    const auto row = caseRow(1);
    EXPECT_EQ(row[12].toString(), "A0001");
    EXPECT_EQ(row[20].toString(), "25");
    EXPECT_EQ(row[21].toString(), "PZZ01");
    EXPECT_TRUE(row[24].isNull() || row[24].toString().isEmpty());
}

TEST_F(Slucaj, OdustaniLeavesWithoutLinkOrChange)
{
    addCase(patient, "HR9/0A", "K02.1");
    showCases();
    typeInto(c, "Text1(2)", "K2");
    // Leaving with "odust" stores nothing, so the refused "K2" never replaces K02.1. No link is
    // written and no case is set.
    chooseMenu(c, "odust");
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(links(), 0);
    EXPECT_TRUE(core::state().caseId.isEmpty());
    EXPECT_EQ(caseRow(1)[5].toString(), "K02.1");
}

}  // namespace
