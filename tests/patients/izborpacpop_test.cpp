// The patient chooser driven by control names: the search on every keystroke, the
// choice of a clicked line into the main window's current visit, the exemption and
// supplementary rules, the register warnings and the insurer's data request.
#include "visitfixture.h"

#include "core/companion/agent.h"
#include "core/companion/queue.h"
#include "patients/izborpacpop.h"
#include "support/companionstandin.h"

using namespace visittest;
using patients::izborpacpop;

namespace {

// Chooser tests on the visit fixture. open() presses al2(1) on the main window, and the helpers
// fetch the chooser again through ui::window on every call.
class ChooserTest : public VisitTest {
protected:
    // Names the chooser for the scripted dialogs; the onScreen checks later list it next to the
    // main window.
    ChooserTest() { dlg.watched = "izborpacpop"; }

    izborpacpop* open()
    {
        testsupport::press(main, "al2(1)");
        return ui::window<izborpacpop>();
    }
    izborpacpop* w() { return ui::window<izborpacpop>(); }
    QListWidget* list() { return w()->ctl<QListWidget>("List1"); }
    // The list's lines in their shown order, top to bottom.
    QStringList lines()
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i) out << list()->item(i)->text();
        return out;
    }
    // Types one more key into the search box, as the user does.
    void typeKey(const QString& keys) { testsupport::typeInto(w(), "Text1", keys, false); }
    // Puts a whole new text in the box: after search("horx"), search("12") finds birth dates, not
    // "horx12".
    void search(const QString& text) { testsupport::typeInto(w(), "Text1", text); }
    // Clicks the line that begins with the text.
    void click(const QString& lineStart)
    {
        for (int i = 0; i < list()->count(); ++i)
            if (list()->item(i)->text().startsWith(lineStart)) {
                // Scrolls first so the item's rectangle lies inside the viewport before its centre
                // is clicked; only the first matching line is clicked.
                list()->scrollToItem(list()->item(i));
                const QRect r = list()->visualItemRect(list()->item(i));
                QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
                return;
            }
        // Reached only when no line starts with the text; the test is marked failed and goes on.
        ADD_FAILURE() << "no line " << lineStart.toStdString();
    }
    void choose(const QString& searchText, const QString& lineStart)
    {
        // Opens the chooser only when it is hidden, so a second choice reuses the window already
        // shown.
        if (!w()->isVisible()) open();
        search(searchText);
        click(lineStart);
    }
};

TEST_F(ChooserTest, TheSearchFollowsEveryKeyAndKeepsTheListWhenEmptied)
{
    addComplete("HORVAT", "IVO", "1975-03-12");
    addComplete("HORVAT", "ANA", "1980-05-12");
    addComplete("HORVATIĆ", "ANA", "1990-01-12");
    addComplete("HORVAT", "ANA", "1979-05-01");
    addComplete("HORVAT", "OBRISANI", "1970-01-12", {{"Izbrisan", -1}});
    addComplete("HRVAT", "MARKO", "1966-12-01");
    addComplete("D'AMBROSIO", "LUCA", "1990-07-04");
    addComplete("PLUS%", "POSTO", "1990-07-12");
    addPatient({{"Prezime", "HORN"}, {"Ime", "BEZ DATUMA"}});
    open();
    EXPECT_EQ(w()->windowTitle(), "Izbor pacijenta iz Popisa");
    EXPECT_EQ(w()->ctl("Label1")->property("text").toString(), "PRONAĐI PREZIME ILI DATUM ROĐENJA");
    EXPECT_TRUE(main->isVisible());

    // "h" finds 6: the three HORVAT lines, HORVATIĆ, HRVAT and HORN; the deleted HORVAT OBRISANI
    // is left out.
    typeKey("h");
    const QStringList h = lines();
    EXPECT_EQ(h.size(), 6);
    typeKey("o");
    typeKey("r");
    // Sorted by surname, first name and birth date, so ANA of 1979 (ID 4) precedes ANA of 1980 (ID
    // 2). The ID is padded to six digits, and HORN's missing date leaves two blanks.
    const QStringList hor{"HORN BEZ DATUMA  000009", "HORVAT ANA 01.05.1979 000004", "HORVAT ANA 12.05.1980 000002",
                          "HORVAT IVO 12.03.1975 000001", "HORVATIĆ ANA 12.01.1990 000003"};
    EXPECT_EQ(lines(), hor);
    EXPECT_TRUE(list()->isVisible());

    // Emptying the box leaves the list of the last text; a text that finds nothing
    // empties it.
    testsupport::pressKey(w(), Qt::Key_Backspace);
    testsupport::pressKey(w(), Qt::Key_Backspace);
    // Two backspaces take "hor" back to "h" and the list back to the six lines.
    EXPECT_EQ(lines(), h);
    // The third backspace empties the box, yet the list still shows the lines of "h".
    testsupport::pressKey(w(), Qt::Key_Backspace);
    EXPECT_EQ(w()->ctl<QLineEdit>("Text1")->text(), "");
    EXPECT_EQ(lines(), h);
    search("horx");
    EXPECT_EQ(lines(), QStringList{});

    // A birth date is searched as the user writes it, the year with four digits.
    search("12");
    // "12" is matched from the start of the date as shown: days 12 are found, but HRVAT's
    // 01.12.1966 is not, and neither is the deleted patient or HORN without a date.
    EXPECT_EQ(lines(), (QStringList{"HORVAT ANA 12.05.1980 000002",
                                    "HORVAT IVO 12.03.1975 000001", "HORVATIĆ ANA 12.01.1990 000003",
                                    "PLUS% POSTO 12.07.1990 000008"}));
    // Every month of those four dates starts with 0, so all four stay.
    search("12.0");
    EXPECT_EQ(lines().size(), 4);
    search("12.05.19");
    EXPECT_EQ(lines(), QStringList{"HORVAT ANA 12.05.1980 000002"});
    search("12.05.1980");
    EXPECT_EQ(lines().size(), 1);

    // Typed apostrophes and wildcards are plain characters.
    search("d'a");
    EXPECT_EQ(lines(), QStringList{"D'AMBROSIO LUCA 04.07.1990 000007"});
    search("plus%");
    EXPECT_EQ(lines(), QStringList{"PLUS% POSTO 12.07.1990 000008"});
    // Each wildcard finds nothing, not even "1#" or "1?", though several birth dates begin with 1.
    for (const char* wildcard : {"H*", "H?R", "%", "[H]", "H#", "1#", "1?"}) {
        search(wildcard);
        EXPECT_EQ(lines(), QStringList{}) << wildcard;
    }
    EXPECT_EQ(dlg.messages(), QStringList{});

    // Esc goes back to the main window; the list stays for the next time.
    search("hor");
    testsupport::pressKey(w(), Qt::Key_Escape);
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(main->isVisible());
    // F9 on the main window shows the chooser again: the box is empty, but the five lines of "hor"
    // are kept.
    testsupport::pressKey(main, Qt::Key_F9);
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(w()->ctl<QLineEdit>("Text1")->text(), "");
    EXPECT_EQ(lines().size(), 5);
}

// The keyboard alone: Down from the search box goes into the found lines, the arrows
// move through them, Enter chooses the current line as a click does.
TEST_F(ChooserTest, APatientIsChosenWithTheArrowsAndEnter)
{
    // The lines come as ANA, IVO, PETAR. Down enters row 0, then Down, Down, Up ends on row 1,
    // IVO.
    addComplete("HORVAT", "ANA", "1980-05-12");
    const qint64 ivo = addComplete("HORVAT", "IVO", "1975-03-12");
    addComplete("HORVAT", "PETAR", "1961-02-01");
    open();
    typeKey("hor");
    testsupport::pressKey(w(), Qt::Key_Down);
    EXPECT_EQ(w()->focusWidget(), list());
    EXPECT_EQ(list()->currentRow(), 0);
    testsupport::pressKey(w(), Qt::Key_Down);
    testsupport::pressKey(w(), Qt::Key_Down);
    testsupport::pressKey(w(), Qt::Key_Up);
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_TRUE(w()->isVisible());
    // Enter closes the chooser and fills the visit with IVO, then focus moves to Text6.
    testsupport::pressKey(w(), Qt::Key_Return);
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(mainText("Label2(1)"), "IVO");
    EXPECT_EQ(mainText("Label2(3)"), QString::number(ivo));
    EXPECT_EQ(main->focusWidget(), main->ctl("Text6"));
    EXPECT_EQ(dlg.messages(), QStringList{});
}

TEST_F(ChooserTest, AChosenPatientBecomesThePatientOfTheCurrentVisit)
{
    const qint64 id = addComplete("HORVAT", "ANA", "1980-05-12", {{"MB", "123456789"}});
    // The first choice fills the visit already shown, so currentBr() stays the same.
    const qint64 free = currentBr();
    choose("hor", "HORVAT ANA");
    EXPECT_EQ(dlg.messages(), QStringList{});
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->focusWidget(), main->ctl("Text6"));
    EXPECT_EQ(w()->ctl<QLineEdit>("Text1")->text(), "");
    EXPECT_EQ(currentBr(), free);
    EXPECT_EQ(mainText("Label2(0)"), "HORVAT");
    EXPECT_EQ(mainText("Label2(1)"), "ANA");
    EXPECT_EQ(mainText("Label2(2)"), "12.05.1980");
    EXPECT_EQ(mainText("Label2(3)"), QString::number(id));
    // The date and time boxes are filled at the choice. Text8(0) and Text8(1), the exemption and
    // supplementary boxes of the rules test, stay empty for this patient.
    EXPECT_EQ(mainText("Text4(0)"), "15.03.24");
    EXPECT_EQ(mainText("Text4(1)"), "10:20:30");
    EXPECT_EQ(mainText("Text8(0)"), "");
    EXPECT_EQ(mainText("Text8(1)"), "");
    EXPECT_EQ(core::state().patientData.surname(), "HORVAT");
    EXPECT_EQ(core::state().patientData.mbo(), "123456789");
    // Saving the record writes the visit; the patient's ID is stored as text.
    ASSERT_TRUE(main->data()->updateRecord());
    EXPECT_EQ(visit(free, "Prezime"), db::Value("HORVAT"));
    EXPECT_EQ(visit(free, "ID"), db::Value(QString::number(id)));
    EXPECT_EQ(visit(free, "Datum"), db::Value("15.03.24"));
}

TEST_F(ChooserTest, AChoiceWhileTheVisitShowsAnotherPatientStartsANewVisit)
{
    addComplete("HORVAT", "ANA", "1980-05-12");
    const qint64 kos = addComplete("KOS", "IVO", "1975-03-12");
    choose("hor", "HORVAT");
    const qint64 first = currentBr();
    choose("kos", "KOS");
    // A choice while the visit shows HORVAT starts a new visit with a higher number; the first
    // visit keeps HORVAT once saved.
    EXPECT_GT(currentBr(), first);
    EXPECT_EQ(mainText("Label2(0)"), "KOS");
    EXPECT_EQ(mainText("Label2(3)"), QString::number(kos));
    ASSERT_TRUE(main->data()->updateRecord());
    EXPECT_EQ(visit(first, "Prezime"), db::Value("HORVAT"));
    EXPECT_EQ(visit(currentBr(), "Prezime"), db::Value("KOS"));
}

TEST_F(ChooserTest, ExemptionAndSupplementaryInsuranceFollowTheFirstRuleThatApplies)
{
    const QDate today = pclock::today();
    // daysAgo(-n) is n days in the future.
    auto daysAgo = [&](int n) { return db::Value(today.addDays(-n)); };
    // The cases show these rules. A patient younger than 6575 days but older than zero days gets
    // 70 in the exemption box, even over code 55 or a valid supplementary card. Otherwise the code
    // shows only with the OslobSudj flag, and then the supplementary number stays empty. The
    // number shows only when Dopunsko is marked and the card is valid today or later.
    struct Case {
        const char* name;
        Fields fields;
        QString exemption, supplementary;
    } cases[] = {
        {"6574 days old", {{"DatRodj", daysAgo(6574)}, {"OslobSudj", -1}, {"SifraOslob", "55"}}, "70", ""},
        {"6575 days old", {{"DatRodj", daysAgo(6575)}, {"OslobSudj", -1}, {"SifraOslob", "55"}}, "55", ""},
        {"born today", {{"DatRodj", daysAgo(0)}}, "", ""},
        {"born tomorrow", {{"DatRodj", daysAgo(-1)}}, "", ""},
        {"exempt without a code",
         {{"OslobSudj", -1}, {"Dopunsko", -1}, {"IskDopVrijediDo", daysAgo(0)}, {"BrojIskDop", "12345678"}},
         "",
         "12345678"},
        {"code without the flag", {{"SifraOslob", "55"}}, "", ""},
        {"exemption before supplementary",
         {{"OslobSudj", -1}, {"SifraOslob", "55"}, {"Dopunsko", -1}, {"IskDopVrijediDo", daysAgo(-30)},
          {"BrojIskDop", "12345678"}},
         "55",
         ""},
        {"supplementary expired yesterday",
         {{"Dopunsko", -1}, {"IskDopVrijediDo", daysAgo(1)}, {"BrojIskDop", "12345678"}},
         "",
         ""},
        {"supplementary not marked", {{"IskDopVrijediDo", daysAgo(-30)}, {"BrojIskDop", "12345678"}}, "", ""},
        {"young and supplementary",
         {{"DatRodj", daysAgo(100)}, {"Dopunsko", -1}, {"IskDopVrijediDo", daysAgo(-30)}, {"BrojIskDop", "1"}},
         "70",
         ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two-digit numbers keep every surname the same length, so none is a prefix of another.
        const QString surname = QStringLiteral("PACIJENT%1").arg(++n, 2, 10, QChar('0'));
        addComplete(surname, "ANA", "1950-01-01", c.fields);
        // Values of the patient before stay nowhere.
        main->ctl<QLineEdit>("Text8(0)")->setText("staro");
        main->ctl<QLineEdit>("Text8(1)")->setText("staro");
        choose(surname, surname);
        EXPECT_EQ(mainText("Label2(0)"), surname);
        EXPECT_EQ(mainText("Text8(0)"), c.exemption);
        EXPECT_EQ(mainText("Text8(1)"), c.supplementary);
    }
    EXPECT_EQ(dlg.messages(), QStringList{});
}

TEST_F(ChooserTest, MissingRegisterDataAndWarningsAreToldWithoutStoppingTheChoice)
{
    // Has neither DatRodj, SifraIspostave nor KatOsig, so three data messages come first; Alarm -1
    // together with Neprijeporan 0 gives one message of two lines.
    addPatient({{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"Alarm", -1}, {"Neprijeporan", 0}});
    main->ctl<QLineEdit>("Label2(2)")->setText("");
    dlg.message(ui::Answer::Ok, "Molim kliknite na opće podatke pacijenta i upišite datum rođenja!")
        .message(ui::Answer::Ok, "Molim kliknite na opće podatke pacijenta i upišite šifru ispostave pacijenta!")
        .message(ui::Answer::Ok,
                 "Molim kliknite na opće podatke pacijenta i upišite kategoriju osiguranja pacijenta!")
        .message(ui::Answer::Ok, "Molim provjerite opće podatke pacijenta!\r\nPacijent nije neprijeporan!");
    choose("hor", "HORVAT");
    // The missing data are told over the chooser, the warning over the main window.
    EXPECT_EQ(dlg.onScreen, (QStringList{"prijem+izborpacpop", "prijem+izborpacpop", "prijem+izborpacpop", "prijem"}));
    EXPECT_EQ(mainText("Label2(0)"), "HORVAT");
    EXPECT_EQ(mainText("Label2(2)"), "");
    // The choice still goes through: the surname and visit date are filled, and the birth date
    // stays empty.
    EXPECT_EQ(mainText("Text4(0)"), "15.03.24");

    // Only Alarm -1 and an explicit 0 in Neprijeporan give a warning; a null Neprijeporan passes
    // silently, like -1.
    const struct {
        int alarm;
        db::Value confirmed;
        QStringList messages;
    } warnings[] = {
        {-1, -1, {"Molim provjerite opće podatke pacijenta!"}},
        {0, 0, {"Pacijent nije neprijeporan!"}},
        {0, db::Value(), {}},
        {0, -1, {}},
    };
    int n = 0;
    for (const auto& c : warnings) {
        const QString surname = QStringLiteral("KOS%1").arg(++n);
        addComplete(surname, "IVO", "1970-01-01", {{"Alarm", c.alarm}, {"Neprijeporan", c.confirmed}});
        // The answers are queued before the choice, and only the messages after before are
        // compared.
        for (const QString& m : c.messages) dlg.message(ui::Answer::Ok, m);
        const int before = int(dlg.messages().size());
        choose(surname, surname);
        EXPECT_EQ(dlg.messages().mid(before), c.messages) << surname.toStdString();
    }
}

TEST_F(ChooserTest, ALineLeadsBackToItsPatientAlsoPastSixDigits)
{
    pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, DatRodj, SifraIspostave, KatOsig, Neprijeporan) "
               "VALUES (1234567, 'HORVAT', 'ANA', '1980-05-12', '101', 'AO', -1)");
    pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, DatRodj, SifraIspostave, KatOsig, Neprijeporan) "
               "VALUES (234567, 'HORVAT', 'IVO', '1980-05-12', '101', 'AO', -1)");
    open();
    search("hor");
    // IDs are shown whole: 1234567 keeps its seven digits and 234567 its six.
    EXPECT_EQ(lines(), (QStringList{"HORVAT ANA 12.05.1980 1234567", "HORVAT IVO 12.05.1980 234567"}));
    click("HORVAT ANA");
    // The click leads to patient 1234567, not to an ID cut to six digits.
    EXPECT_EQ(mainText("Label2(3)"), "1234567");
    EXPECT_EQ(mainText("Label2(1)"), "ANA");
}

TEST_F(ChooserTest, ALongListFillsAsItIsMovedThroughInTheOrderOfTheWholeResult)
{
    // 1,500 patients: every one begins with "H" and a birth day starting with 1 (the
    // many matches of a walk along the surname index); half were born on the 12th
    // (the few matches read through the date index). Names are in reverse order of
    // the ids, and some deleted patients are left out.
    pelko.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
               "INSERT INTO Popis (Prezime, Ime, DatRodj, Izbrisan) SELECT "
               "CASE i % 3 WHEN 0 THEN 'HORVAT' WHEN 1 THEN 'horvatić' ELSE 'HRVAT' END, "
               "printf('IME%04d', 1500 - i), printf('19%02d-%02d-%02d', 50 + i % 40, 1 + i % 12, "
               "CASE i % 2 WHEN 0 THEN 12 ELSE 10 + i % 10 END), CASE i % 97 WHEN 5 THEN -1 ELSE 0 END FROM n");
    // 400 more born on the 12th of May over 120 years: more than a page of lines for
    // that day and month (read in the order of the day-and-month index).
    pelko.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
               "INSERT INTO Popis (Prezime, Ime, DatRodj, Izbrisan) SELECT "
               "CASE i % 2 WHEN 0 THEN 'HORVAT' ELSE 'HABUŠ' END, printf('IME%04d', 400 - i), "
               "printf('%04d-05-12', 1900 + i % 120), CASE i % 50 WHEN 7 THEN -1 ELSE 0 END FROM n");
    open();
    // Each text is read to the end of its result, whether it matches many rows or few.
    for (const char* typed : {"h", "hor", "1", "12", "12.0", "13.0", "12.05", "12.05.1", "12.05.19", "12.05.197", "13.06.1"}) {
        search(typed);
        // Moving to the last line read brings the next ones, until the result ends.
        for (int before = -1; list()->count() != before;) {
            before = list()->count();
            list()->setCurrentRow(before - 1);
        }
        std::vector<qint64> shown;
        // Each line holds its patient ID under Qt::UserRole.
        for (int i = 0; i < list()->count(); ++i) shown.push_back(list()->item(i)->data(Qt::UserRole).toLongLong());
        // The whole result comes from one call, in its order, and the shown IDs must equal it line
        // by line.
        const std::vector<qint64> all = patients::findPatients(pelko, patients::namePrefixCriterion(typed));
        // Requires a non-empty result, so an empty list cannot pass by matching an empty one.
        EXPECT_GT(all.size(), 0u) << typed;
        EXPECT_EQ(shown, all) << typed;
    }
}

TEST_F(ChooserTest, APatientGoneSinceTheSearchIsRefusedAfterTheNewVisit)
{
    addComplete("HORVAT", "ANA", "1980-05-12");
    const qint64 kos = addComplete("KOS", "IVO", "1975-03-12");
    choose("hor", "HORVAT");
    const qint64 first = currentBr();
    open();
    search("kos");
    // The patient is deleted after the list was filled, so the line now points to a missing ID.
    pelko.exec("DELETE FROM Popis WHERE ID = ?", {kos});
    dlg.message(ui::Answer::Ok, "Ne možete upisati pacijenta - neispravna šifra pacijenta (nazovite autora)!");
    click("KOS");
    // The new visit is started before the refusal; the surname stays empty and the chooser stays
    // open.
    EXPECT_GT(currentBr(), first);
    EXPECT_EQ(mainText("Label2(0)"), "");
    EXPECT_TRUE(w()->isVisible());
}

TEST_F(ChooserTest, TheCompanionReceivesThePatientInformationRequest)
{
    testsupport::CompanionChannels channels(folder);
    testsupport::CompanionStandIn kovra(folder, R"({"rules": [{"type": "HZZOInfoOPacijentu"}]})",
                                        {/*pollMs=*/50, /*heartbeatMs=*/50});
    ASSERT_TRUE(kovra.isReady());
    ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(core::heartbeatFileName); }, 10000));
    addComplete("HORVAT", "ANA", "1980-05-12", {{"MB", "123456789"}});
    choose("hor", "HORVAT");
    ASSERT_TRUE(kovra.waitForLine("taken ")) << kovra.lines().join('\n').toStdString();
    EXPECT_TRUE(kovra.line("taken ").endsWith(" HZZOInfoOPacijentu"));
    db::Database kovradb(core::kovraDatabaseName);
    const auto request = kovradb.rows("SELECT * FROM HZZOInfoOPacijentu");
    ASSERT_EQ(request.size(), 1u);
    // The single request row holds the MBO in its second column.
    EXPECT_EQ(request[0].at(1), db::Value("123456789"));
    EXPECT_EQ(core::state().patientData.mbo(), "123456789");
}

}  // namespace
