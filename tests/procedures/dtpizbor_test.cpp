// The DTP picker, opened from the main window's DTP button on a visit of a patient
// and driven by control names: the catalogue lists, what activation loads, the
// choice rules, the quantity and removal of lines, and the acceptance into the visit.
#include "platform/clock.h"
#include "platform/format.h"
#include "procedures/dtpcatalogue.h"
#include "procedures/dtpizbor.h"
#include "reception/popisrows.h"
#include "reception/prijemfixture.h"
#include "support/recordinglauncher.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using testsupport::press;
using testsupport::typeInto;

// Every age and interval is counted back from this day, and the clock is set to 10:00 on it.
// Because 2024 is a leap year and this day falls after February, 18 years back (15.03.2006) is
// 6575 days and 6 years back (15.03.2018) is 2192 days.
const QDate today(2024, 3, 15);

// A visit slot as the visit row holds it.
struct Slot {
    // Each field is text and is written into the visit row's slot of the same index.
    QString code, quantity, diagnosis, tooth;
};

class Picker : public receptiontest::PrijemTest {
protected:
    // The clock is fixed before any helper computes a date from today, and reset in the destructor
    // so later tests see the real clock.
    Picker() { pclock::set(QDateTime(today, QTime(10, 0))); }
    ~Picker() override { pclock::reset(); }

    // The patient: born ageDays before today (or with the birth value as given).
    qint64 patient(const db::Value& born)
    {
        // born may be a date or text; text such as 05.05.25 is stored as written.
        return receptiontest::addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"DatRodj", born}});
    }
    // ageDays 0 means born today; 6575 means exactly the 18th birthday.
    qint64 patientAged(qint64 ageDays) { return patient(today.addDays(-ageDays)); }

    // Today's visit of the patient in row 1, with its diagnosis and given; the
    // register has a few free rows after it.
    void visit(qint64 id, const QString& dg = "K02.1", const std::vector<Slot>& given = {},
               const reception::FieldValues& more = {})
    {
        registerOf(0, 6);
        reception::FieldValues f = {{"ID", QString::number(id)}, {"Prezime", "HORVAT"}, {"Ime", "IVAN"},
                                    {"Datum", fmt::visitDate(today)}, {"Vrijeme", "10:00"}, {"Dg", dg}};
        // Slot k of given fills the four fields of visit slot k; the extra fields in more are
        // appended after them.
        for (int k = 0; k < int(given.size()); ++k) {
            f.emplace_back(reception::prijem::codeField(k), given[size_t(k)].code);
            f.emplace_back(reception::prijem::quantityField(k), given[size_t(k)].quantity);
            f.emplace_back(reception::prijem::diagnosisField(k), given[size_t(k)].diagnosis);
            f.emplace_back(reception::prijem::toothField(k), given[size_t(k)].tooth);
        }
        for (const auto& m : more) f.push_back(m);
        setRow(1, f);
        // visitId holds the patient's ID, not a visit number: chartNote stores it as IDPac and
        // earlierVisit as the row's ID.
        visitId = id;
    }
    // An earlier visit of the patient, daysAgo days before today, with one code.
    void earlierVisit(qint64 br, int daysAgo, const QString& code)
    {
        // The code goes into column D03 of row br, dated daysAgo before today; each call needs its
        // own row, so callers pass a distinct br each time.
        setRow(br, {{"ID", QString::number(visitId)}, {"Prezime", "HORVAT"}, {"Ime", "IVAN"},
                    {"Datum", fmt::visitDate(today.addDays(-daysAgo))}, {"D03", code}});
    }
    // A chart note of the patient.
    void chartNote(const QDate& day, const QString& time, const db::Value& dg, const db::Value& dg2,
                   const db::Value& dg3, const QStringList& teeth = {})
    {
        // The note's time is combined with its day into one date-time; tooth columns with no given
        // tooth, up to four, get empty Values.
        db::Params p = {visitId, db::Value(day), db::Value(QDateTime(day, QTime::fromString(time, "HH:mm"))), dg, dg2, dg3};
        for (int i = 0; i < 4; ++i) p.push_back(i < teeth.size() ? db::Value(teeth[i]) : db::Value());
        pelko.exec("INSERT INTO Karton (IDPac, Datum, Vrijeme, Dg, Dg2, Dg3, Zub0, Zub1, Zub2, Zub3) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   p);
    }

    // The main window on the visit, then its DTP button.
    procedures::dtpizbor* openPicker()
    {
        open();
        goTo(1);
        press(w, "pzrn");
        picker = ui::loadedWindow<procedures::dtpizbor>();
        // EXPECT rather than ASSERT: a failed open can leave picker null for the test's next line.
        EXPECT_TRUE(picker && picker->isVisible());
        return picker;
    }

    // Reads the text property, so it works for labels, line edits and buttons alike.
    QString pickerText(const QString& control) const { return picker->ctl(control)->property("text").toString(); }

    // Double-clicks the item of the code in its list, on the list's tab.
    void pick(const QString& code)
    {
        // Searches the catalogue lists in order and uses the first one that holds the code. Its
        // position i is also the index of its List1 control, and its tab is selected first so the
        // list is on the shown page.
        const auto& lists = procedures::dtp::pickerLists();
        for (int i = 0; i < int(lists.size()); ++i) {
            if (!lists[size_t(i)].codes.contains(code)) continue;
            picker->ctl<QTabWidget>("SSTab1")->setCurrentIndex(lists[size_t(i)].tab);
            auto* list = picker->ctl<QListWidget>("List1", i);
            // An entry must start with the code and a tab, so DM01 can never match DM010's entry;
            // the final true makes the click a double click.
            for (int r = 0; r < list->count(); ++r)
                if (list->item(r)->text().startsWith(code + '\t'))
                    return testsupport::clickListEntry(picker, ui::indexedName("List1", i), list->item(r)->text(),
                                                       true);
        }
        // Reached when no list holds the code, or its list has no entry for it.
        ADD_FAILURE() << "no item " << code.toStdString();
    }

    // The picker's non-empty lines, "k code quantity diagnosis tooth".
    QStringList lines() const
    {
        QStringList out;
        // All 16 lines are scanned; trimmed drops the trailing spaces left by an empty tooth,
        // giving for example "0 DM010 1 K02.1".
        for (int k = 0; k < 16; ++k)
            if (!picker->lineCode(k).isEmpty())
                out << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(k)
                           .arg(picker->lineCode(k), picker->lineQuantity(k), picker->lineDiagnosis(k),
                                picker->lineTooth(k))
                           .trimmed();
        return out;
    }

    db::Database& lista() { return listaDb; }

    qint64 visitId = 0;
    procedures::dtpizbor* picker = nullptr;
    // The catalogue database; tests update its DTP table to give codes prices and marks.
    db::Database listaDb{"Lista.mdb"};
};

// ---- the window and activation ----

TEST_F(Picker, ListsHoldTheFixedCatalogueInOrderWithTheirColours)
{
    visit(patientAged(10000));
    openPicker();
    EXPECT_EQ(picker->windowTitle(), "Izbor DTP");
    auto* tabs = picker->ctl<QTabWidget>("SSTab1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "0. razina");
    EXPECT_EQ(tabs->tabText(1), "I. razina");
    EXPECT_EQ(tabs->tabText(2), "Protetika");
    // List sizes by List1 index; they add up to the 171 checked below.
    const int sizes[] = {35, 8, 38, 2, 8, 15, 38, 8, 9, 6, 4};
    const QColor colours[] = {Qt::black, Qt::black, {0, 0, 128}, {0, 0, 128}, {0, 0, 128}, {0, 0, 128},
                              {0, 0, 128}, {0, 128, 128}, {0, 128, 128}, {0, 128, 128}, {0, 0, 128}};
    int total = 0;
    // Each entry is a five-character code, a tab at index 5 and a non-empty name; its colour is
    // compared against the expected colour for its list index.
    for (int i = 0; i < 11; ++i) {
        auto* list = picker->ctl<QListWidget>("List1", i);
        EXPECT_EQ(list->count(), sizes[i]) << i;
        total += list->count();
        for (int r = 0; r < list->count(); ++r) {
            const QString t = list->item(r)->text();
            EXPECT_EQ(t.mid(5, 1), "\t") << t.toStdString();
            EXPECT_GT(t.size(), 6) << "item without a name: " << t.toStdString();
            EXPECT_EQ(list->item(r)->foreground().color(), colours[i]) << t.toStdString();
        }
    }
    EXPECT_EQ(total, 171);
    EXPECT_EQ(picker->ctl<QListWidget>("List1", 0)->item(0)->text(), "DM002\tPregled bolesnika (prvi)");
    EXPECT_EQ(picker->ctl<QListWidget>("List1", 6)->item(13)->text(),
              "DM438\tIspun kompositni - svaka dodatna površina u istoj posjeti");
    EXPECT_EQ(picker->ctl<QListWidget>("List1", 10)->item(3)->text().left(5), "DM340");
    EXPECT_EQ(pickerText("Label13(0)"), "DM002 se može prikazati jednom godišnje po pacijentu uz obvezno uzimanje statusa");
    EXPECT_EQ(pickerText("Command1"), "UPIŠI IZABRANE DTP U POSJETU");
    EXPECT_EQ(picker->ctl<QRadioButton>("Option1(3)")->text(), "Dg4");
    EXPECT_EQ(picker->ctl<QRadioButton>("Option2(3)")->text(), "Zub4");
    // The main window stays hidden while the picker is open.
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Picker, ActivationCopiesTheSlotsAndAmountsUnchanged)
{
    // DM999 is not in the catalogue, yet it is copied like the others; both amounts keep their
    // stored text 999.99 and 1.00 and are not reformatted with a decimal comma.
    visit(patientAged(10000), "K02.1",
          {{"DM010", "1", "K02.1", ""}, {"DM445", "3", "K04.0", "36"}, {"DM999", "2", "K05.1", "11"}},
          {{"Iznos", "999.99"}, {"IznosP", "1.00"}});
    openPicker();
    EXPECT_EQ(lines(), QStringList({"0 DM010 1 K02.1", "1 DM445 3 K04.0 36", "2 DM999 2 K05.1 11"}));
    EXPECT_EQ(pickerText("Label3"), "999.99");
    EXPECT_EQ(pickerText("Label4"), "1.00");
    // The first diagnosis button and the first tooth button start selected.
    EXPECT_TRUE(picker->ctl<QRadioButton>("Option1(0)")->isChecked());
    EXPECT_TRUE(picker->ctl<QRadioButton>("Option2(0)")->isChecked());
}

TEST_F(Picker, ActivationFillsTheBoxesFromTheLatestChartNoteOfTheDayThenTheVisitDiagnosis)
{
    struct Case {
        const char* name;
        QString visitDg;
        bool notes;
        QStringList dg, teeth;
    } cases[] = {
        {"visit diagnosis among the note's", "K02.1", true, {"K02.1", "K04.0", "", ""}, {"36", "", "", ""}},
        {"visit diagnosis after them", "K05.1", true, {"K02.1", "K04.0", "K05.1", ""}, {"36", "", "", ""}},
        {"no note", "K05.1", false, {"K05.1", "", "", ""}, {"", "", "", ""}},
        {"no note, no diagnosis", "", false, {"", "", "", ""}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        visit(patientAged(10000), c.visitDg);
        pelko.exec("DELETE FROM Karton");
        // Only the 11:30 note counts: the 09:00 note is earlier, the next note is from yesterday,
        // and the 11:45 note is moved to another patient below. That note gives K02.1, K04.0 and
        // tooth 36. A visit diagnosis of K02.1 is already among them, while K05.1 goes into the
        // third box. With no note, the visit diagnosis fills the first box.
        if (c.notes) {
            chartNote(today, "09:00", "K08.1", "K12.0", "K13.0", {"11", "12", "13", "14"});
            chartNote(today, "11:30", "K02.1", "K04.0", db::Value(), {"36", ""});
            chartNote(today.addDays(-1), "12:00", "S02.5", db::Value(), db::Value(), {"47"});
            chartNote(today, "11:45", "Z01.2", db::Value(), db::Value(), {});  // another patient's
            // Increments IDPac only for the Z01.2 note, which makes it another patient's note.
            pelko.exec("UPDATE Karton SET IDPac = IDPac + 1 WHERE Dg = 'Z01.2'");
        }
        openPicker();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pickerText(ui::indexedName("Text1", i)), c.dg[i]) << i;
            EXPECT_EQ(pickerText(ui::indexedName("Text2", i)), c.teeth[i]) << i;
        }
        // Leaving through the menu and destroying the windows lets the next case's visit() start
        // with fresh windows.
        testsupport::chooseMenu(picker, "povr");
        ui::destroyAllWindows();
    }
}

TEST_F(Picker, InfoLineQuantityRemovalAndToothKeys)
{
    // DM445 gets factors, an amount of 12.5, the mark T and Ladica 1; DM010 gets the same amount
    // with Ladica 0, which keeps it out of the second total.
    lista().exec("UPDATE DTP SET Faktor1 = 1.25, Faktor2 = 10, Iznos = 12.5, Oznaka = 'T', Ladica = '1' "
                 "WHERE Sifra = 'DM445'");
    lista().exec("UPDATE DTP SET Iznos = 12.5, Ladica = '0' WHERE Sifra = 'DM010'");
    visit(patientAged(10000), "K02.1",
          {{"DM445", "3", "K02.1", "36"}, {"DM010", "1", "K02.1", ""}, {"DM999", "1", "K02.1", ""}});
    openPicker();

    picker->ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    auto* list = picker->ctl<QListWidget>("List1", 6);
    // Entry 20 of List1(6) is DM445; a single click only shows its info line, with the numbers
    // written with decimal commas.
    testsupport::clickListEntry(picker, "List1(6)", list->item(20)->text());
    EXPECT_EQ(pickerText("Label2"), "DM445  1,25 × 10  12,50   T   Medikamentozni uložak u kanal");

    // Quantities: a whole number from 1 to 9, anything else is refused.
    for (const char* wrong : {"0", "10", "-1", "abc", "2.5", "2,5"}) {
        // Each refused answer needs both the scripted input and the error message; the quantity
        // stays 3.
        dialogs.input(wrong, "Količina DM445: ");
        dialogs.message(ui::Answer::Ok, "Neispravan broj!");
        QTest::mouseClick(picker->ctl<QLabel>("Lb1(16)"), Qt::LeftButton);
        EXPECT_EQ(picker->lineQuantity(0), "3") << wrong;
    }
    // Cancelling keeps 3; the prompt offered the current quantity as its default.
    dialogs.inputCancel();
    QTest::mouseClick(picker->ctl<QLabel>("Lb1(16)"), Qt::LeftButton);
    EXPECT_EQ(picker->lineQuantity(0), "3");
    EXPECT_EQ(dialogs.shown().back().defaultText, "3");
    EXPECT_EQ(dialogs.shown().back().title, "Količina DTP");
    // The totals are refreshed explicitly here before they are read.
    picker->refreshDtpTotals();
    EXPECT_EQ(pickerText("Label3"), "50,00");  // 3 × 12.50 + 12.50, DM999 is not catalogued
    // This total counts only lines whose code has Ladica 1: 3 × 12.50 = 37,50.
    EXPECT_EQ(pickerText("Label4"), "37,50");
    dialogs.input("9");
    QTest::mouseClick(picker->ctl<QLabel>("Lb1(16)"), Qt::LeftButton);
    EXPECT_EQ(picker->lineQuantity(0), "9");
    // A quantity of 9 recomputes the totals at once: 9 × 12.50 + 12.50 = 125,00, and the Ladica 1
    // total is 9 × 12.50 = 112,50.
    EXPECT_EQ(pickerText("Label3"), "125,00");
    EXPECT_EQ(pickerText("Label4"), "112,50");
    // An empty line asks nothing.
    QTest::mouseClick(picker->ctl<QLabel>("Lb1(20)"), Qt::LeftButton);

    // Removing line 1 leaves the others where they stand.
    QTest::mouseDClick(picker->ctl<QLabel>("Lb1(1)"), Qt::LeftButton);
    EXPECT_EQ(lines(), QStringList({"0 DM445 9 K02.1 36", "2 DM999 1 K02.1"}));
    // Only DM445 is still priced: 9 × 12.50 = 112,50.
    EXPECT_EQ(pickerText("Label3"), "112,50");

    typeInto(picker, "Text2(1)", "9a0 3-6.");
    // The letters, spaces and punctuation typed into the tooth box do not remain, and the box ends
    // as 36.
    EXPECT_EQ(pickerText("Text2(1)"), "36");
    EXPECT_TRUE(w->isHidden());
}

TEST_F(Picker, HelpDocumentsOpenThroughTheLauncherOrAreReportedMissing)
{
    // The test's own recording launcher; its record must stay empty while the files are missing.
    testsupport::RecordingLauncher launcher;
    visit(patientAged(10000));
    openPicker();
    // Each missing file gives its own message, and nothing is launched.
    dialogs.message(ui::Answer::Ok, "Datoteka s opisom DTP-a \"DTPOpis.pdf\" nije pronađena u mapi programa.");
    press(picker, "al1");
    dialogs.message(ui::Answer::Ok, "Datoteka s uputama \"NoviDTPPomoc.rtf\" nije pronađena u mapi programa.");
    testsupport::chooseMenu(picker, "pomoc");
    EXPECT_TRUE(launcher.empty());
    // Once the files exist in the program folder, the same two actions launch them by their full
    // paths, in the order pressed.
    folder.write("DTPOpis.pdf", "%PDF");
    folder.write("NoviDTPPomoc.rtf", "{\\rtf1}");
    press(picker, "al1");
    testsupport::chooseMenu(picker, "pomoc");
    ASSERT_EQ(launcher.calls().size(), 2u);
    EXPECT_EQ(launcher.calls()[0].target, folder.file("DTPOpis.pdf"));
    EXPECT_EQ(launcher.calls()[1].target, folder.file("NoviDTPPomoc.rtf"));
}

// ---- the choice rules ----

const QString under18 = "Ovaj postupak možete izabrati samo djeci do 18. godine starosti!";
const QString under6 = "Ovaj postupak možete izabrati samo djeci do 6. godine starosti!";
const QString adults = "Ovaj postupak možete izabrati samo starijima od 18 godina";
const QString backTeeth =
    "Postupke DM436, DM437 i DM438 na pretkutnjacima i kutnjacima možete izabrati samo djeci do 18. godine "
    "starosti!\r\nŽelite li ipak izabrati postupak osobi starijoj od 18 godina?";
const QString badTooth = "Neispravna šifra zuba!";
const QString with7 = "DM007 se ne može izabrati uz DM002 ili DM006";
const QString with6 = "DM006 se ne može izabrati uz DM003 ili DM007";
// The message names the earlier visit's date; DM002 gets the one-year wording, and any other code
// gets the six-month wording.
QString tooOften(const QString& code, int daysAgo)
{
    return "Pacijentu IVAN HORVAT ste " + fmt::visitDate(today.addDays(-daysAgo)) +
           (code == "DM002" ? " upisali DTP OM002 - nije prošlo više od godine dana - ne možete ponovno izabrati "
                              "postupak DM002"
                            : " upisali DTP OM003 - nije prošlo više od 6 mjeseci - ne možete ponovno izabrati "
                              "postupak DM003");
}

// One double-click: first a control pressed ("Option2(1)") or a box typed into
// ("Text1(1)=k04.0", which also selects its button), then the code; the messages
// it must show, the first one answered as given.
struct Pick {
    // Either a control to press, or "box=text" to type into a box; after typing, Text1(1) selects
    // Option1(1) and any other box selects Option2(1).
    QString before;
    QString code;
    QStringList messages;
    // Used for the first message only; later messages are answered Ok.
    ui::Answer answer = ui::Answer::Ok;
};

struct RuleCase {
    const char* name;
    db::Value born;
    std::vector<Slot> given;
    QStringList teeth;                      // the chart note's teeth
    std::vector<std::pair<int, QString>> earlier;  // visits days ago with a code
    std::vector<Pick> picks;
    QStringList lines;
};

// The birth date as a date value, the given number of days before today.
db::Value aged(qint64 days) { return db::Value(today.addDays(-days)); }

// Every line made here has the diagnosis K02.1.
Slot line(const QString& code, const QString& qty = "1", const QString& tooth = "")
{
    return {code, qty, "K02.1", tooth};
}

class PickerRules : public Picker, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(PickerRules, ChoiceFollowsTheRules)
{
    const RuleCase& c = GetParam();
    visit(patient(c.born), "K02.1", c.given);
    // A note of today with no diagnoses supplies only the tooth boxes.
    if (!c.teeth.isEmpty()) chartNote(today, "09:00", db::Value(), db::Value(), db::Value(), c.teeth);
    // Earlier visits go into rows 3, 4 and on, after visit row 1.
    qint64 br = 3;
    for (const auto& [days, code] : c.earlier) earlierVisit(br++, days, code);
    openPicker();
    for (const Pick& p : c.picks) {
        SCOPED_TRACE(p.code.toStdString());
        if (p.before.contains('=')) {
            const QString box = p.before.section('=', 0, 0);
            typeInto(picker, box, p.before.section('=', 1));
            press(picker, box == "Text1(1)" ? "Option1(1)" : "Option2(1)");
        } else if (!p.before.isEmpty()) {
            press(picker, p.before);
        }
        // The messages are scripted before the pick; pending() being 0 afterwards shows that each
        // one was shown.
        for (int i = 0; i < p.messages.size(); ++i)
            dialogs.message(i == 0 ? p.answer : ui::Answer::Ok, p.messages[i]);
        pick(p.code);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(lines(), c.lines);
    // A rule message never brings the visit's lines back.
    EXPECT_TRUE(picker->isVisible());
}

// Codes DM410 to DM425 fill all 16 slots, each with quantity 1.
const std::vector<Slot> sixteen = [] {
    std::vector<Slot> s;
    for (int k = 0; k < 16; ++k) s.push_back(line(QStringLiteral("DM4%1").arg(10 + k)));
    return s;
}();

// Boundaries count back from 15.03.2024. 6575 days is the 18th birthday (five 29 Februaries, 2008
// to 2024), so DM105 is refused there and allowed at 6574, where DM200 is refused. The back-tooth
// question still comes at 6574 days but not at 6573. 2192 days is the 6th birthday, so DM319 is
// refused there and allowed at 2191. DM002 after 364 days and DM003 after 182 are too soon, while
// 365 and 183 pass. A repeated code with the same diagnosis and tooth raises its quantity, even
// past 9 (DM446 goes from 9 to 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, PickerRules,
    ::testing::Values(
        RuleCase{"age6574", aged(6574), {}, {"36"}, {},
                 {{"", "DM105", {}}, {"", "DM200", {adults}}, {"", "DM436", {backTeeth}}},
                 {"0 DM105 1 K02.1 36", "1 DM436 1 K02.1 36"}},
        RuleCase{"age6575", aged(6575), {}, {}, {}, {{"", "DM105", {under18}}, {"", "DM200", {}}},
                 {"0 DM200 1 K02.1"}},
        RuleCase{"age2191", aged(2191), {}, {}, {}, {{"", "DM319", {}}}, {"0 DM319 1 K02.1"}},
        RuleCase{"age2192", aged(2192), {}, {}, {}, {{"", "DM319", {under6}}, {"", "DM105", {}}},
                 {"0 DM105 1 K02.1"}},
        RuleCase{"bornAfterToday", db::Value(today.addDays(30)), {}, {}, {},
                 {{"", "DM105", {under18}}, {"", "DM319", {under6}}, {"", "DM200", {adults}},
                  {"", "DM500", {adults}}, {"", "DM010", {}}},
                 {"0 DM010 1 K02.1"}},
        // A two-digit year after today is a birth in the last century.
        RuleCase{"bornIn1925", db::Value("05.05.25"), {}, {}, {}, {{"", "DM200", {}}, {"", "DM105", {under18}}},
                 {"0 DM200 1 K02.1"}},
        RuleCase{"compositeFrontTooth", aged(9000), {}, {"21"}, {}, {{"", "DM436", {}}}, {"0 DM436 1 K02.1 21"}},
        RuleCase{"compositeBackToothCancel", aged(9000), {}, {"14"}, {},
                 {{"", "DM437", {backTeeth}, ui::Answer::Cancel}}, {}},
        RuleCase{"compositeBackToothOk", aged(9000), {}, {"14"}, {}, {{"", "DM438", {backTeeth}}},
                 {"0 DM438 1 K02.1 14"}},
        RuleCase{"compositeChildBackTooth", aged(6573), {}, {"46"}, {}, {{"", "DM436", {}}}, {"0 DM436 1 K02.1 46"}},
        RuleCase{"dm002After364Days", aged(9000), {}, {}, {{364, "DM002"}}, {{"", "DM002", {tooOften("DM002", 364)}}},
                 {}},
        RuleCase{"dm002After365Days", aged(9000), {}, {}, {{365, "DM002"}, {400, "DM002"}}, {{"", "DM002", {}}},
                 {"0 DM002 1 K02.1"}},
        RuleCase{"dm003After182Days", aged(9000), {}, {}, {{200, "DM002"}, {182, "DM003"}},
                 {{"", "DM003", {tooOften("DM003", 182)}}}, {}},
        RuleCase{"dm003After183Days", aged(9000), {}, {}, {{183, "DM003"}}, {{"", "DM003", {}}}, {"0 DM003 1 K02.1"}},
        RuleCase{"teeth", aged(9000), {}, {"10", "86", "7", "11"}, {},
                 {{"", "DM010", {badTooth}}, {"Option2(1)", "DM010", {badTooth}}, {"Option2(2)", "DM010", {badTooth}},
                  {"Option2(3)", "DM010", {}}, {"Text2(1)=85", "DM011", {}}},
                 {"0 DM010 1 K02.1 11", "1 DM011 1 K02.1 85"}},
        RuleCase{"emptySelectedDiagnosis", aged(9000), {}, {}, {},
                 {{"Option1(1)", "DM010", {"Molim najprije izaberite (upišite) dg!"}}}, {}},
        RuleCase{"diagnosisUpperCasedAndChecked", aged(9000), {}, {}, {},
                 {{"Text1(1)=k04.0", "DM010", {}},
                  {"Text1(1)=k99.9", "DM011", {"Dijagnoza K99.9 nije pronađena u MKB. Molim ispravite!"}}},
                 {"0 DM010 1 K04.0"}},
        RuleCase{"repeatRaisesTheQuantity", aged(9000), {line("DM446", "9", "36")}, {"36", "37"}, {},
                 {{"", "DM445", {}}, {"", "DM445", {}}, {"Option2(1)", "DM445", {}}, {"Option2(0)", "DM446", {}}},
                 {"0 DM446 10 K02.1 36", "1 DM445 2 K02.1 36", "2 DM445 1 K02.1 37"}},
        RuleCase{"dm020Twice", aged(9000), {}, {}, {}, {{"", "DM020", {}}, {"", "DM020", {}}}, {"0 DM020 1 K02.1"}},
        RuleCase{"dm110Twice", aged(3000), {}, {}, {},
                 {{"", "DM110", {}},
                  {"Text1(1)=K04.0", "DM110", {"Postupak DM110 možete izabrati samo jednom!"}}},
                 {"0 DM110 1 K02.1"}},
        RuleCase{"dm109Twice", aged(3000), {line("DM109")}, {}, {},
                 {{"", "DM109", {"Već ste izabrali DTP DM109 - ne možete izabrati dva dtp-a DM109 u istoj posjeti"}}},
                 {"0 DM109 1 K02.1"}},
        RuleCase{"dm204WithDm207", aged(9000), {line("DM207")}, {}, {},
                 {{"", "DM204", {"Postupci DM204 i DM207 se ne mogu izabrati zajedno u istoj posjeti!"}}},
                 {"0 DM207 1 K02.1"}},
        RuleCase{"dm207WithDm204", aged(9000), {line("DM204")}, {}, {},
                 {{"", "DM207", {"Postupci DM204 i DM207 se ne mogu izabrati zajedno u istoj posjeti!"}}},
                 {"0 DM204 1 K02.1"}},
        RuleCase{"dm007WithDm006", aged(9000), {line("DM006")}, {}, {}, {{"", "DM007", {with7}}}, {"0 DM006 1 K02.1"}},
        RuleCase{"dm003WithDm006", aged(9000), {line("DM006")}, {}, {}, {{"", "DM003", {with6}}}, {"0 DM006 1 K02.1"}},
        RuleCase{"allowedPairs", aged(9000), {line("DM006")}, {}, {}, {{"", "DM002", {}}, {"", "DM006", {}}},
                 {"0 DM006 2 K02.1", "1 DM002 1 K02.1"}},
        RuleCase{"dm003WithDm007", aged(9000), {line("DM007")}, {}, {}, {{"", "DM003", {}}},
                 {"0 DM007 1 K02.1", "1 DM003 1 K02.1"}},
        // A refused repeat leaves its line as it was.
        RuleCase{"refusedRepeatIsNotMerged", aged(9000), {line("DM006"), line("DM003")}, {}, {},
                 {{"", "DM006", {with6}}}, {"0 DM006 1 K02.1", "1 DM003 1 K02.1"}},
        RuleCase{"sixteenLines", aged(9000), sixteen, {}, {}, {{"", "DM010", {}}, {"", "DM425", {}}},
                 [] {
                     QStringList l;
                     for (int k = 0; k < 16; ++k) l << QStringLiteral("%1 DM4%2 %3 K02.1").arg(k).arg(10 + k).arg(k == 15 ? 2 : 1);
                     return l;
                 }()}),
    [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

// ---- acceptance and cancel ----

TEST_F(Picker, AcceptanceClosesTheGapsAndRecomputesTheAmounts)
{
    lista().exec("UPDATE DTP SET Iznos = 12.5, Ladica = '1' WHERE Sifra = 'DM445'");
    lista().exec("UPDATE DTP SET Iznos = 20, Ladica = '0' WHERE Sifra = 'DM010'");
    std::vector<Slot> given = {{"DM445", "2", "K02.1", "36"}, {"DM010", "1", "K04.0", ""}, {"DM010", "3", "K05.1", "11"}};
    // Slots 3 to 15 are written empty, so every slot field of the row starts with a known value.
    for (int k = 3; k < 16; ++k) given.push_back({"", "", "", ""});
    visit(patientAged(10000), "K02.1", given, {{"Iznos", "999.99"}, {"IznosP", "888.88"}, {"T0", "keep"}});
    setRow(1, {{"K9P", "K02.0"}, {"P5", "48"}});  // stale fields of later given
    openPicker();
    QTest::mouseDClick(picker->ctl<QLabel>("Lb1(1)"), Qt::LeftButton);
    press(picker, "Command1");

    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(picker->isVisible());
    const struct {
        int k;
        const char *code, *qty, *dg, *tooth;
    } expected[] = {{0, "DM445", "2", "K02.1", "36"}, {1, "DM010", "3", "K05.1", "11"}};
    for (const auto& e : expected) {
        EXPECT_EQ(stored(1, reception::prijem::codeField(e.k)).toString(), e.code);
        EXPECT_EQ(stored(1, reception::prijem::quantityField(e.k)).toString(), e.qty);
        EXPECT_EQ(stored(1, reception::prijem::diagnosisField(e.k)).toString(), e.dg);
        EXPECT_EQ(stored(1, reception::prijem::toothField(e.k)).toString(), e.tooth);
    }
    // Every slot after the moved line is emptied.
    for (int k = 2; k < 16; ++k) {
        EXPECT_EQ(stored(1, reception::prijem::codeField(k)).toString(), "") << k;
        EXPECT_EQ(stored(1, reception::prijem::quantityField(k)).toString(), "") << k;
        EXPECT_EQ(stored(1, reception::prijem::diagnosisField(k)).toString(), "") << k;
        EXPECT_EQ(stored(1, reception::prijem::toothField(k)).toString(), "") << k;
    }
    EXPECT_EQ(stored(1, "Iznos").toString(), "85,00");
    EXPECT_EQ(stored(1, "IznosP").toString(), "25,00");
    // Fields outside the slots and amounts, such as T0, keep their values.
    EXPECT_EQ(stored(1, "T0").toString(), "keep");
    EXPECT_EQ(text("Label1(24)"), "85,00");
    EXPECT_FALSE(text("Lb1(49)").isEmpty());  // the main window names the moved slot
    EXPECT_TRUE(text("Lb1(50)").isEmpty());
    // Acceptance shows no message for these codes.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Picker, AllLinesRemovedEmptyTheSlotsAndZeroTheAmounts)
{
    visit(patientAged(10000), "K02.1", {line("DM010"), line("DM011")}, {{"Iznos", "50.00"}, {"IznosP", "5.00"}});
    openPicker();
    QTest::mouseDClick(picker->ctl<QLabel>("Lb1(0)"), Qt::LeftButton);
    QTest::mouseDClick(picker->ctl<QLabel>("Lb1(1)"), Qt::LeftButton);
    press(picker, "Command1");
    // With no lines left, the slots are emptied and both amounts are written as 0,00 with a
    // decimal comma.
    EXPECT_EQ(stored(1, "D00").toString(), "");
    EXPECT_EQ(stored(1, "D01").toString(), "");
    EXPECT_EQ(stored(1, "Iznos").toString(), "0,00");
    EXPECT_EQ(stored(1, "IznosP").toString(), "0,00");
}

TEST_F(Picker, Dm002GivesTheReminderOverTheMainWindowAndIsThenTooSoon)
{
    const QString reminder =
        "Izabrali ste DM002 - Pregled novog pacijenta, molim uđite u karton pacijenta (F1), kliknite na Zubni status "
        "(HZZO) i kreirajte mu novi status zubi (KEP)!";
    visit(patientAged(10000));
    openPicker();
    pick("DM010");
    pick("DM002");
    bool mainShown = false;
    // When the main window is activated, records whether no message has been shown yet; true means
    // the main window came back before the reminder.
    QObject::connect(w, &ui::Window::activated, [&] { mainShown = dialogs.messages().isEmpty(); });
    dialogs.message(ui::Answer::Ok, reminder);
    press(picker, "Command1");
    EXPECT_TRUE(mainShown);  // the main window came before the reminder
    EXPECT_EQ(stored(1, "D01").toString(), "DM002");

    // The saved visit itself now counts: DM002 again is too soon, before the
    // rule that forbids two in one visit.
    press(w, "pzrn");
    // The saved visit is dated today, so it counts as a DM002 given 0 days ago, and the too-soon
    // message comes first.
    dialogs.message(ui::Answer::Ok, tooOften("DM002", 0));
    pick("DM002");
    // Accepted again unchanged, the reminder comes again.
    dialogs.message(ui::Answer::Ok, reminder);
    press(picker, "Command1");
    // The refused pick changed nothing, so D01 still holds DM002.
    EXPECT_EQ(stored(1, "D01").toString(), "DM002");
}

TEST_F(Picker, CancelEscapeAndCloseWriteNothingAndReopeningShowsTheVisit)
{
    visit(patientAged(10000), "K02.1", {line("DM010")}, {{"Iznos", "7.00"}, {"IznosP", "1.00"}});
    // A snapshot of visit row 1 taken before any leave and compared after each one.
    const auto before = pelko.rows("SELECT * FROM Pelko WHERE Br = 1");
    struct Way {
        const char* name;
        std::function<void(procedures::dtpizbor*)> leave;
    } ways[] = {
        {"Odustani", [](procedures::dtpizbor* p) { testsupport::chooseMenu(p, "povr"); }},
        {"Esc in a list",
         [](procedures::dtpizbor* p) {
             testsupport::focus(p, "List1(0)");
             QTest::keyClick(p->ctl("List1(0)"), Qt::Key_Escape);
         }},
        {"Esc in a diagnosis box",
         [](procedures::dtpizbor* p) {
             testsupport::focus(p, "Text1(2)");
             QTest::keyClick(p->ctl("Text1(2)"), Qt::Key_Escape);
         }},
        {"close button", [](procedures::dtpizbor* p) { testsupport::closeButton(p); }},
    };
    open();
    goTo(1);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        press(w, "pzrn");
        picker = ui::loadedWindow<procedures::dtpizbor>();
        ASSERT_TRUE(picker->isVisible());
        pick("DM011");
        pick("DM020");
        QTest::mouseDClick(picker->ctl<QLabel>("Lb1(0)"), Qt::LeftButton);
        way.leave(picker);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(picker->isVisible());
        // The main window still shows only the visit's own DM010.
        EXPECT_EQ(text("Lb1(0)"), "DM010");
        EXPECT_EQ(text("Lb1(1)"), "");
        // Saving the main window's record writes nothing from the picker, so the row equals the
        // snapshot.
        ASSERT_TRUE(w->data()->updateRecord());
        EXPECT_EQ(pelko.rows("SELECT * FROM Pelko WHERE Br = 1"), before);
    }
    press(w, "pzrn");
    EXPECT_EQ(lines(), QStringList({"0 DM010 1 K02.1"}));
    // The reopened picker loads the visit's stored line and the stored amount text 7.00.
    EXPECT_EQ(pickerText("Label3"), "7.00");
}

TEST_F(Picker, MessagesAndTheQuantityBoxDoNotReloadTheLines)
{
    visit(patientAged(10000), "K02.1", {line("DM010")});
    openPicker();
    int activations = 0;
    // Counts picker activations; closing a message or the quantity prompt must not fire one, or
    // the lines would reload from the visit.
    QObject::connect(picker, &ui::Window::activated, [&] { ++activations; });
    pick("DM011");
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite (upišite) dg!");
    // Selecting the empty diagnosis box 2 makes the next pick be refused with the message scripted
    // above.
    press(picker, "Option1(2)");
    pick("DM012");
    dialogs.input("4");
    QTest::mouseClick(picker->ctl<QLabel>("Lb1(17)"), Qt::LeftButton);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(lines(), QStringList({"0 DM010 1 K02.1", "1 DM011 4 K02.1"}));
}

}  // namespace
