// The paper-referral window: opened from the chart, its lists, picks, templates
// and searches, the form print with its checks, counter, log row and procedure,
// and the white prints, driven by control names with a recording printer.
#include "referrals/paperreferralprint.h"
#include "referrals/referralanalysis.h"
#include "uputnicafixture.h"

#include <QCheckBox>
#include <QFile>

namespace papertest {
namespace {

using testsupport::chooseMenu;
using testsupport::press;
using testsupport::typeInto;

TEST(PaperKinds, EachKindLogsTheNumberOfTheEReferralKindOfItsName)
{
    EXPECT_EQ(referrals::paperKindNumber(0), 0);  // A1
    EXPECT_EQ(referrals::paperKindNumber(1), 3);  // B1
    EXPECT_EQ(referrals::paperKindNumber(2), 2);  // A3
    EXPECT_EQ(referrals::paperKindNumber(3), 7);  // D1
    // No kind, -1, maps to -1.
    EXPECT_EQ(referrals::paperKindNumber(-1), -1);
}

TEST(FormReferralValues, SlotBySlot)
{
    core::PatientData pd;
    pd[1] = QString("HORVAT");
    pd[2] = QString("ANA");
    pd[3] = QDate(1980, 5, 7);
    pd[4] = QString("Ž");
    pd[5] = QString("123456782");
    pd[7] = QString("12345678901");
    // An empty branch office leaves slot 0 empty; the second run sets pd[9] and gets "Rijeka"
    // there.
    pd[9] = db::Value();
    pd[10] = QString("AO");
    pd[11] = QString("10001");
    pd[13] = QString("Korzo 5");
    pd[14] = QString("Rijeka");
    pd[21] = true;
    pd[22] = QString("55");
    pd[23] = QString("Z");
    pd[25] = true;
    pd[26] = QString("DOP-1");
    // The card date 16.03.2024 is one day after today, so slot 14 shows "DO: DOP-1". The second
    // run sets the date to today, and the slot is then empty.
    pd[27] = QDate(2024, 3, 16);
    pd[28] = QString("AUT");
    pd[29] = QString("X-77");
    pd[33] = QString("98765432109");
    core::PracticeData pr;
    pr[core::PracticeData::OfficeCode] = QString("026");
    pr[core::PracticeData::PracticeCode] = QString("123456789");
    pr[core::PracticeData::DoctorCode] = QString("7654321");
    pr[core::PracticeData::Place] = QString("Opatija");
    const QDate today(2024, 3, 15);

    referrals::PaperReferralEntries e;
    e.activityCode = "1100000";
    // Activity and institution names of 100 characters each, joined by a space, make 201
    // characters, more than the form's two lines hold.
    e.activityName = QString(100, u'a');
    e.institutionName = QString(100, u'b');
    e.diagnosis = "K04.0";
    // The 132 characters of diagnosis text go 65 to slot 36 and 65 to slot 37; the final "ZZ" is
    // dropped.
    e.diagnosisText = QString(65, u'd') + QString(65, u'e') + "ZZ";
    // The 122 characters of request go 60 to slot 39 and 60 to slot 40; the final "TT" is dropped.
    e.request = QString(60, u'r') + QString(60, u's') + "TT";
    e.note = "Bol";
    e.therapyNote = "Ibuprofen";
    // Kind k marks slot 27 + 2k with X and puts the activity code in slot 28 + 2k. Kind 2 gives
    // slots 31 and 32; kind 1 in the print test gives 29 and 30.
    e.kind = 2;
    // Examination e puts × in slot 40 + e: 2 gives slot 42 here, and 1 gives slot 41 below.
    e.examination = 2;
    // The four note lines fill slots 43 to 46; "n1" lands in 43 and the empty lines stay empty.
    const auto v = referrals::formReferralValues(e, pd, pr, today, {"n1", "", "", ""});
    const QString sentTo = e.activityName + " " + e.institutionName;
    // Slot 1 splits the 11-digit number after three digits. Slot 5 is the birth date, two spaces
    // and pd[5]; slot 6 is the city, two spaces and the street; slot 49 takes characters 70 to 149
    // of the sent-to text.
    const std::map<int, QString> expected = {
        {1, "123 45678901"}, {2, "AO 10001"},  {3, "98765432109"},   {4, "ANA HORVAT"},
        {5, "07.05.1980  123456782"},          {6, "Rijeka  Korzo 5"}, {7, "123456789"}, {8, "7654321"},
        {9, "AO"},           {10, "Ž"},         {13, "55"},            {14, "DO: DOP-1"}, {15, "AUT"},
        {16, "X-77"},        {31, "X"},         {32, "1100000"},       {35, sentTo.left(70)},
        {49, sentTo.mid(70, 80)},               {36, QString(65, u'd')}, {37, QString(65, u'e')},
        {38, "K04.0"},       {39, QString(60, u'r')}, {40, QString(60, u's')}, {42, "×"},
        {43, "n1"},          {47, "Opatija"},   {48, "15.03.2024"},
    };
    // Every slot from 0 to 120 is checked, so any slot not in the map must be empty.
    for (int slot = 0; slot <= 120; ++slot) {
        const auto it = expected.find(slot);
        EXPECT_EQ(v[size_t(slot)].toString(), it == expected.end() ? QString() : it->second) << "slot " << slot;
    }

    // The card that expires today is not printed; the branch office when known;
    // "Bez datuma" keeps the place; a short diagnosis text goes whole into 37.
    pd[27] = today;
    pd[9] = QString("Rijeka");
    // Without a date, slot 48 is emptied but the place stays in slot 47.
    e.withoutDate = true;
    e.examination = 1;
    // A diagnosis text of exactly 65 characters goes into slot 37 and leaves slot 36 empty.
    e.diagnosisText = QString(65, u'd');
    // Kind -1 leaves all the kind slots, 27 to 34, empty.
    e.kind = -1;
    const auto w = referrals::formReferralValues(e, pd, pr, today, {});
    EXPECT_EQ(w[14].toString(), "");
    EXPECT_EQ(w[0].toString(), "Rijeka");
    EXPECT_EQ(w[48].toString(), "");
    EXPECT_EQ(w[47].toString(), "Opatija");
    EXPECT_EQ(w[41].toString(), "×");
    EXPECT_EQ(w[36].toString(), "");
    EXPECT_EQ(w[37].toString(), QString(65, u'd'));
    for (int slot = 27; slot <= 34; ++slot) EXPECT_EQ(w[size_t(slot)].toString(), "") << slot;

    // The white referrals.
    e.kind = 3;
    e.examination = 2;
    // The white form takes whole texts without splitting: the sent-to text in 27, the request in
    // 28 and 31, and the diagnosis text in 30. Place and date are joined in slot 24 as "Opatija,
    // 15.03.2024".
    const auto b = referrals::fillWhiteReferralValues(e, pd, pr, today);
    const std::map<int, QString> white = {
        {1, "123456789"}, {2, "7654321"}, {4, "026"}, {5, "123 45678901"}, {6, "98765432109"}, {7, "ANA HORVAT"},
        {8, "07.05.1980  123456782"}, {9, "Rijeka  Korzo 5"}, {10, "AO"}, {11, "Ž"}, {12, "AUT"}, {13, "K04.0"},
        {14, "X-77"}, {16, "X"}, {17, "55"}, {18, "Z"}, {24, "Opatija, 15.03.2024"}, {25, "15.03.2024"},
        {26, "AO 10001"}, {27, sentTo}, {28, e.request}, {31, e.request}, {30, e.diagnosisText}, {32, "Bol"},
        {33, "Ibuprofen"}, {51, "X"}, {47, "1100000"}, {53, "×"}, {55, "Opatija"},
    };
    for (int slot = 0; slot <= 120; ++slot) {
        const auto it = white.find(slot);
        EXPECT_EQ(b[size_t(slot)].toString(), it == white.end() ? QString() : it->second) << "white slot " << slot;
    }
    // With pd[21] false, the X moves from slot 16 to slot 15.
    pd[21] = false;
    EXPECT_EQ(referrals::fillWhiteReferralValues(e, pd, pr, today)[15].toString(), "X");
}

TEST_F(PaperReferral, TheChartOpensItAndTheReferralStaysForTheSamePatient)
{
    // The chart opens the referral for patient 1234 with "k04.0", which is shown upper-cased
    // together with its description.
    open("1234", "k04.0");
    EXPECT_EQ(w()->windowTitle(), "Uputnice");
    EXPECT_TRUE(w()->isVisible());
    EXPECT_FALSE(chart()->isVisible());
    EXPECT_EQ(text("Label9"), "1234");
    EXPECT_EQ(text("Text1(4)"), "K04.0");
    EXPECT_EQ(text("Text1(5)"), "Pulpitis");
    doubleClickRow("DBGrid1", 1, "Oralna kirurgija");
    w()->showInstitutions();
    doubleClickRow("DBGrid1", 2, "KBC Rijeka");
    chooseKind(1);
    typeInto(w(), "Text1(6)", "Napomena");
    w()->ctl<QRadioButton>("Option2(2)")->setChecked(true);

    // Back to the chart (code 6); again for the same patient: all kept but the mark.
    chooseMenu(w(), "povr");
    EXPECT_TRUE(chart()->isVisible());
    EXPECT_FALSE(w()->isVisible());
    // For the same patient, the activity, the institution and the note are all still filled in.
    chart()->openReferrals("1234", "K04.0");
    EXPECT_EQ(text("Text1(0)"), "1100000");
    EXPECT_EQ(text("Text1(7)"), "100000001");
    EXPECT_EQ(text("Text1(3)"), "KBC Rijeka");
    EXPECT_EQ(text("Text1(6)"), "Napomena");
    EXPECT_TRUE(w()->ctl<QRadioButton>("Option2(0)")->isChecked());
    // The window also returns to tab 0.
    EXPECT_EQ(w()->ctl<QTabWidget>("SSTab1")->currentIndex(), 0);

    // Another patient: emptied except the institution code and the kind; the note's diagnosis.
    chooseMenu(w(), "povr");
    chart()->openReferrals("77", "K02");
    for (int i : {0, 1, 3, 6}) EXPECT_EQ(text(QString("Text1(%1)").arg(i)), "") << i;
    EXPECT_EQ(request(), "");
    EXPECT_EQ(text("Text1(7)"), "100000001");
    // The kind chosen earlier, index 1, is kept across patients.
    EXPECT_EQ(w()->ctl<QComboBox>("combo1")->currentIndex(), 1);
    EXPECT_EQ(text("Text1(4)"), "K02");
    EXPECT_EQ(text("Text1(5)"), "Caries dentium");

    // Without code 6 the way back leads to the main window.
    core::state().chooserReturnCode = 1;
    // back() reads chooserReturnCode when it is called, so setting it to 1 here sends the window
    // to the main window.
    w()->back();
    EXPECT_TRUE(main()->isVisible());
}

TEST_F(PaperReferral, TheDiagnosisLookup)
{
    open();
    // Typed in small letters: upper-cased and looked up as soon as it is complete.
    typeInto(w(), "Text1(4)", "k02");
    EXPECT_EQ(text("Text1(4)"), "K02");
    EXPECT_EQ(text("Text1(5)"), "Caries dentium");
    struct Case {
        QString code, box, description;
    } cases[] = {
        {"K2", "K2", "Moj opis"},          // a letter and one digit: not looked up
        {"K04.01", "K04.01", "Moj opis"},  // two digits after the point: not looked up
        {"K05.1", "K05.1", "Moj opis"},    // no description in the list: kept
        {"K09.9", "K09.9", ""},            // not in the list: emptied
        {"'12", "'12", ""},                // an apostrophe is only a character
        {"k04.0", "K04.0", "Pulpitis"},
    };
    for (const Case& c : cases) {
        // The description is set to "Moj opis" before each code, so kept, replaced and emptied
        // results can be told apart.
        w()->ctl<QLineEdit>("Text1(5)")->setText("Moj opis");
        // setText alone triggers the lookup, without any keystrokes.
        w()->ctl<QLineEdit>("Text1(4)")->setText(c.code);
        EXPECT_EQ(text("Text1(4)"), c.box) << c.code.toStdString();
        EXPECT_EQ(text("Text1(5)"), c.description) << c.code.toStdString();
    }
}

TEST_F(PaperReferral, PicksCountAndTheKindLoadsTheFrequentProcedures)
{
    open();
    auto broj = [](const QString& sql) { return db::Database("Pelko.mdb").scalar(sql).toInt(); };
    EXPECT_EQ(column("DBGrid1", 1).first(), "Radiologija");
    // A pick fills the code and the name and raises the activity's Broj in Djelatnosti.
    doubleClickRow("DBGrid1", 1, "Oralna kirurgija");
    EXPECT_EQ(text("Text1(0)"), "1100000");
    EXPECT_EQ(text("Text1(1)"), "Oralna kirurgija");
    EXPECT_EQ(broj("SELECT Broj FROM Djelatnosti WHERE SifraDjelatnosti = '1100000'"), 6);
    w()->showInstitutions();
    EXPECT_FALSE(grid("DBGrid1")->columnVisible(0));
    // The pick of KB Dubrava counts on Sifra 100000002 in Ustanove.
    doubleClickRow("DBGrid1", 2, "KB Dubrava");
    EXPECT_EQ(broj("SELECT Broj FROM Ustanove WHERE Sifra = '100000002'"), 2);

    // Another kind: the frequent procedures on tab 1.
    w()->ctl<QRadioButton>("Option1(2)")->click();
    chooseKind(3);
    EXPECT_EQ(w()->ctl<QTabWidget>("SSTab1")->currentIndex(), 1);
    EXPECT_TRUE(w()->ctl<QRadioButton>("Option1(0)")->isChecked());
    doubleClickRow("DBGrid2", 1, "Konzilijarni pregled");
    // Each pick appends its name after ", ", and picking Ortopantomogram raises its Broj in
    // PostupciCesti.
    doubleClickRow("DBGrid2", 1, "Ortopantomogram");
    EXPECT_EQ(request(), "Konzilijarni pregled, Ortopantomogram");
    EXPECT_EQ(broj("SELECT Broj FROM PostupciCesti WHERE Postupak = 'Ortopantomogram'"), 4);
    // Option1(1) shows another list, drawn with the base colour F0FFFF.
    w()->ctl<QRadioButton>("Option1(1)")->click();
    EXPECT_EQ(column("DBGrid2", 1), QStringList{"Kompletna krvna slika"});
    EXPECT_EQ(grid("DBGrid2")->palette().color(QPalette::Base), QColor(0xF0, 0xFF, 0xFF));
    // Command4 appends Kompletna krvna slika, the one row shown, to the request.
    press(w(), "Command4");
    EXPECT_EQ(request(), "Konzilijarni pregled, Ortopantomogram, Kompletna krvna slika");
    // A double-click on the request text empties it.
    QTest::mouseDClick(w()->ctl<QPlainTextEdit>("Text3")->viewport(), Qt::LeftButton);
    EXPECT_EQ(request(), "");
}

TEST_F(PaperReferral, TemplatesAndSearches)
{
    open();
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite postupke!");
    // al1 with an empty request refuses with a message.
    press(w(), "al1");
    w()->ctl<QPlainTextEdit>("Text3")->setPlainText("OPG, KKS");
    chooseKind(2);
    // The cancelled name dialog saves nothing; the next al1 saves under a name that contains an
    // apostrophe.
    dialogs.inputCancel();
    press(w(), "al1");
    dialogs.input("Kontrola 'lab'", "Želite li spremiti kao predložak \n\nOPG, KKS\n\nupišite naziv predloška!");
    dialogs.message(ui::Answer::Ok, "Predložak Kontrola 'lab' je spremljen!");
    press(w(), "al1");
    EXPECT_EQ(dialogs.shown()[1].title, "Spremanje predloška");
    // The row keeps the name with its apostrophe and the kind index 2 that was current at saving.
    const auto saved = db::Database("Pelko.mdb").rows("SELECT Naziv, TekstPostupaka, IndeksVrste FROM PredlozakUputnice");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0][0].toString(), "Kontrola 'lab'");
    EXPECT_EQ(saved[0][2].toInt(), 2);

    // Picking it appends its text and sets its kind, which shows the frequent procedures.
    w()->ctl<QPlainTextEdit>("Text3")->setPlainText("Pregled");
    chooseKind(0);
    // al2 shows the templates on tab 2, which are then searched with text that ends in an
    // apostrophe.
    press(w(), "al2");
    EXPECT_EQ(w()->ctl<QTabWidget>("SSTab1")->currentIndex(), 2);
    typeInto(w(), "Text2", "kontrola '");
    doubleClickRow("DBGrid3", 1, "Kontrola 'lab'");
    // The template's text is appended after "Pregled" with ", ", and its kind 2 replaces kind 0.
    EXPECT_EQ(request(), "Pregled, OPG, KKS");
    EXPECT_EQ(w()->ctl<QComboBox>("combo1")->currentIndex(), 2);
    EXPECT_EQ(w()->ctl<QTabWidget>("SSTab1")->currentIndex(), 1);

    // Searches on tab 1 and tab 0, an apostrophe included; the list turns red.
    typeInto(w(), "Text2", "pantom");
    EXPECT_EQ(column("DBGrid2", 1), QStringList{"Ortopantomogram"});
    // A filtered list switches its text colour to red (255, 0, 0).
    EXPECT_EQ(grid("DBGrid2")->palette().color(QPalette::Text), QColor(255, 0, 0));
    w()->showActivities();
    typeInto(w(), "Text2", "RADIO");
    EXPECT_EQ(column("DBGrid1", 1), QStringList{"Radiologija"});
    EXPECT_EQ(grid("DBGrid1")->palette().color(QPalette::Text), QColor(255, 0, 0));
    // "o'" matches no activity, so the apostrophe is searched for as a plain character.
    typeInto(w(), "Text2", "o'");
    EXPECT_TRUE(column("DBGrid1", 1).isEmpty());
    w()->showInstitutions();
    // On the institutions page the search looks in the name column, column 2.
    typeInto(w(), "Text2", "dubr");
    EXPECT_EQ(column("DBGrid1", 2), QStringList{"KB Dubrava"});
}

TEST_F(PaperReferral, TheUnlocksLastForTheRun)
{
    open();
    // Procedure rows start read-only.
    EXPECT_FALSE(grid("DBGrid2")->model()->flags(grid("DBGrid2")->model()->index(0, 1)) & Qt::ItemIsEditable);
    // promjenapostupaka sets kind 0, shows tab 1 and makes DBGrid2 editable, and the procedure
    // list shown next is editable too.
    chooseMenu(w(), "promjenapostupaka");
    EXPECT_EQ(w()->ctl<QComboBox>("combo1")->currentIndex(), 0);
    EXPECT_EQ(w()->ctl<QTabWidget>("SSTab1")->currentIndex(), 1);
    EXPECT_TRUE(grid("DBGrid2")->model()->flags(grid("DBGrid2")->model()->index(0, 1)) & Qt::ItemIsEditable);
    w()->ctl<QRadioButton>("Option1(2)")->click();
    EXPECT_TRUE(grid("DBGrid2")->model()->flags(grid("DBGrid2")->model()->index(0, 1)) & Qt::ItemIsEditable);

    // promjenadjelatnosti does the same for activities on tab 0. Delete on the selected row asks
    // first and then removes the row.
    chooseMenu(w(), "promjenadjelatnosti");
    EXPECT_EQ(w()->ctl<QTabWidget>("SSTab1")->currentIndex(), 0);
    EXPECT_TRUE(grid("DBGrid1")->model()->flags(grid("DBGrid1")->model()->index(0, 1)) & Qt::ItemIsEditable);
    grid("DBGrid1")->clickCell(0, 1);
    dialogs.message(ui::Answer::Ok, "Želite li obrisati označeni redak?");
    QTest::keyClick(grid("DBGrid1"), Qt::Key_Delete);
    // The count is taken here but checked only at the end, after the reopen.
    const int left = db::Database("Pelko.mdb").scalar("SELECT count(*) FROM Djelatnosti").toInt();

    db::Database("Pelko.mdb").exec("INSERT INTO PredlozakUputnice (Naziv, TekstPostupaka, IndeksVrste) VALUES ('A', 'B', 0)");
    chooseMenu(w(), "promjenapredlozaka");
    EXPECT_EQ(w()->ctl<QTabWidget>("SSTab1")->currentIndex(), 2);
    // After leaving and opening again, the procedure list is still editable.
    chooseMenu(w(), "povr");
    open();
    w()->ctl<QRadioButton>("Option1(1)")->click();
    EXPECT_TRUE(grid("DBGrid2")->model()->flags(grid("DBGrid2")->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(left, 4);
}

TEST_F(PaperReferral, TheFormPrintChecksItsActivityAndDiagnosis)
{
    open();
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite djelatnost!");
    // F11 leads to the same activity check as the ispis menu.
    testsupport::pressKey(w(), Qt::Key_F11);
    for (const char* activity : {"Šest znamenki", "Osam znamenki", "Sa slovom"}) {
        // The print refuses the activity code of each of these rows with the same message.
        doubleClickRow("DBGrid1", 1, activity);
        dialogs.message(ui::Answer::Ok, "Neispravna šifra djelatnost!");
        chooseMenu(w(), "ispis");
    }
    doubleClickRow("DBGrid1", 1, "Oralna kirurgija");
    // An empty diagnosis box is refused as well.
    typeInto(w(), "Text1(4)", "");
    dialogs.message(ui::Answer::Ok, "Molim upišite MKB dijagnozu!");
    chooseMenu(w(), "ispis");
    // None of the refusals ends a document or writes a log row.
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_TRUE(logRows().empty());
}

TEST_F(PaperReferral, TheFormPrintCountsLogsAndBooksTheProcedure)
{
    compose("Oralna kirurgija", 1);
    // Text5(3) starts at 2, so the kind-1 print can be seen counting to 3.
    main()->ctl<QLineEdit>("Text5(3)")->setText("2");
    typeInto(w(), "Text1(6)", "Kratka napomena");
    typeInto(w(), "Text1(2)", "Terapija");
    chooseMenu(w(), "ispis");
    EXPECT_EQ(printer->documentNames(), QStringList{"Up"});
    auto at = drawnSlots("Up");
    // Kind 1 puts X in slot 29 and the code in slot 30, and leaves slot 27 empty.
    EXPECT_EQ(at[29], "X");
    EXPECT_EQ(at[30], "1100000");
    EXPECT_EQ(at[27], "");
    EXPECT_EQ(at[1], "123 45678901");
    EXPECT_EQ(at[5], "07.05.1980  123456782");
    EXPECT_EQ(at[37], "Pulpitis");
    EXPECT_EQ(at[39], "Ortopantomogram");
    EXPECT_EQ(at[43], "Kratka napomena");
    EXPECT_EQ(at[48], "15.03.2024");
    EXPECT_EQ(counter(3), "3");
    EXPECT_EQ(counter(2), "");
    // Activity 1100000 books DM023 on the visit, with its diagnosis and no tooth.
    EXPECT_EQ(visit.code[0], "DM023");
    EXPECT_EQ(visit.diagnosis[0], "K04.0");
    EXPECT_EQ(visit.tooth[0], "");
    auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    // Field 9 holds 3, the number paperKindNumber gives for kind 1.
    const std::vector<QString> expected = {"1234", "2024-03-15", "1100000", "Oralna kirurgija", "", "K04.0",
                                           "Pulpitis", "Ortopantomogram", "3", "Kratka napomena", "Terapija", "0"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[0][i + 1].toString(), expected[i]) << "field " << i + 1;

    // A reprint adds a row and counts again; another activity books DM022; no kind counts on UpSKZ.
    chooseMenu(w(), "ispis");
    EXPECT_EQ(logRows().size(), 2u);
    EXPECT_EQ(counter(3), "4");
    doubleClickRow("DBGrid1", 1, "Radiologija");
    // Kind -1 counts in Text5(2), from empty to 1, logs -1 in field 9 and leaves slots 27 to 34
    // empty.
    chooseKind(-1);
    printer->clear();
    chooseMenu(w(), "ispis");
    EXPECT_EQ(visit.code[1], "DM022");
    EXPECT_EQ(counter(2), "1");
    EXPECT_EQ(logRows().back()[9].toInt(), -1);
    at = drawnSlots("Up");
    for (int slot = 27; slot <= 34; ++slot) EXPECT_EQ(at[slot], "") << slot;

    // Each kind and its counter; "Ambulantno liječenje" is counted as D1.
    for (int kind : {0, 2, 3}) {
        chooseKind(kind);
        chooseMenu(w(), "ispis");
    }
    // Kinds 0, 2 and 3 also count in Text5(2), taking it from 1 to 4, while Text5(3) stays at 4.
    EXPECT_EQ(counter(2), "4");
    EXPECT_EQ(counter(3), "4");
    db::Database pelko("Pelko.mdb");
    // Only the kind-3 print is stored with VrUp 7 in March 2024, and no print gets VrUp 4.
    EXPECT_EQ(pelko.scalar("SELECT COUNT(*) FROM Uputnice WHERE VrUp = 7 AND month(Datum) = 3 AND year(Datum) = 2024")
                  .toInt(),
              1);
    EXPECT_EQ(pelko.scalar("SELECT COUNT(*) FROM Uputnice WHERE VrUp = 4").toInt(), 0);
    // The insurer's kinds as the analysis counts them: the hospital referrals under B1,
    // "Ambulantno liječenje" under D1, nothing under A2 or C1; the referral without a
    // kind only in its activity's line.
    const QStringList report =
        referrals::issuedReferralReport(pelko, QDate(2024, 3, 1), QDate(2024, 3, 31), "Ordinacija");
    // Six prints were made, but the total is 5: two under B1 and one each under A1, A3 and D1,
    // with the one without a kind left out.
    for (const char* line : {"A1: 1", "A2: 0", "A3: 1", "B1: 2", "C1: 0", "D1: 1", "Ukupno uputnica: 5"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(line))) << line;
}

TEST_F(PaperReferral, WithoutDateAndNoteLines)
{
    compose();
    w()->ctl<QCheckBox>("Check1")->setChecked(true);
    // The note is 41 characters repeated nine times, 369 in all, too long for one line.
    const QString note = QString("Pacijent navodi bolove u donjoj čeljusti ").repeated(9);
    typeInto(w(), "Text1(6)", note);
    chooseMenu(w(), "ispis");
    const auto at = drawnSlots("Up");
    EXPECT_EQ(at.at(48), "");
    EXPECT_EQ(at.at(47), "Opatija");
    // Split over slots 43 to 46 and joined again, the note comes back unchanged with its spaces,
    // and the split reaches the fourth line.
    EXPECT_EQ(at.at(43) + at.at(44) + at.at(45) + at.at(46), note);
    EXPECT_FALSE(at.at(44).isEmpty());
    EXPECT_FALSE(at.at(46).isEmpty());
    // The first line stays under 100 mm in the form's font.
    print::FontSpec f;
    f.name = "Times New Roman CE";
    f.size = 10;
    EXPECT_LT(print::textWidthMm(f, at.at(43)), 100);
    // Each line takes as much as fits: one more character from the next line would reach 100 mm.
    EXPECT_GE(print::textWidthMm(f, at.at(43) + at.at(44).left(1)), 100);
}

TEST_F(PaperReferral, AFailedPrintCountsLogsAndBooksNothing)
{
    compose();
    // Dropping table Up from Lista.mdb makes the print fail with the scripted message.
    db::Database("Lista.mdb").exec("DROP TABLE Up");
    dialogs.message(ui::Answer::Ok, "Ispis nije moguć: u bazi Lista.mdb nema predloška ispisa \"Up\".");
    chooseMenu(w(), "ispis");
    // The failed print leaves the counter, the log and the visit's code untouched.
    EXPECT_EQ(counter(2), "");
    EXPECT_TRUE(logRows().empty());
    EXPECT_EQ(visit.code[0], "");
}

TEST_F(PaperReferral, WhiteReferralsAreLoggedButNotCounted)
{
    compose("Oralna kirurgija", 0);
    typeInto(w(), "Text1(2)", "Amoksicilin");
    // bijelaskz draws the UpBijela form with every text in Arial CE and the therapy text in slot
    // 33.
    chooseMenu(w(), "bijelaskz");
    auto at = drawnSlots("UpBijela");
    EXPECT_EQ(at[7], "ANA HORVAT");
    EXPECT_EQ(at[48], "X");
    EXPECT_EQ(at[44], "1100000");
    EXPECT_EQ(at[28], "Ortopantomogram");
    EXPECT_EQ(at[33], "Amoksicilin");
    EXPECT_EQ(at[24], "Opatija, 15.03.2024");
    for (const print::TextOp& t : printer->texts()) EXPECT_EQ(t.font.name, "Arial CE");
    printer->clear();
    // bijelalab draws only UpLab, with the request in slot 31 and the date alone in slot 25.
    chooseMenu(w(), "bijelalab");
    at = drawnSlots("UpLab");
    EXPECT_EQ(at[31], "Ortopantomogram");
    EXPECT_EQ(at[25], "15.03.2024");
    EXPECT_EQ(printer->documentNames(), QStringList{"UpLab"});
    // Each white print writes a log row, but neither print counts or books a code.
    EXPECT_EQ(logRows().size(), 2u);
    EXPECT_EQ(counter(2), "");
    EXPECT_EQ(visit.code[0], "");
}

TEST_F(PaperReferral, APdfPrintReturnsToThePrinterBeforeAndAMissingListIsTold)
{
    auto pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
    print::PrinterHub::instance().install({printer, pdf}, 0);
    // With the switch reader returning true, both prints end on the PDF printer, and afterwards
    // the current printer is the first one again.
    print::setPdfSwitchReader([] { return true; });
    compose();
    chooseMenu(w(), "ispis");
    chooseMenu(w(), "bijelalab");
    print::setPdfSwitchReader({});
    EXPECT_EQ(pdf->documentsEnded(), 2);
    EXPECT_EQ(&print::currentPrinter(), printer.get());
    EXPECT_EQ(logRows().size(), 2u);

    // Without Lista.mdb: the lookup tells it once, the window works on, a print
    // fails with the engine's message and counts nothing.
    QFile::remove("Lista.mdb");
    dialogs.message(ui::Answer::Ok, "Baza Lista.mdb nije dostupna: opis dijagnoze nije moguće potražiti. Opis "
                                    "možete upisati sami.");
    // Two lookups still produce only the one scripted message.
    typeInto(w(), "Text1(4)", "K02.1");
    typeInto(w(), "Text1(4)", "K04.1");
    doubleClickRow("DBGrid1", 1, "Radiologija");
    EXPECT_EQ(text("Text1(0)"), "2200000");
    dialogs.message(ui::Answer::Ok, "Ispis nije moguć: u mapi programa nema baze Lista.mdb.");
    // The failed print adds no log row and leaves Text5(2) at the 1 from the first print.
    chooseMenu(w(), "ispis");
    EXPECT_EQ(logRows().size(), 2u);
    EXPECT_EQ(counter(2), "1");
}

// ---- the laboratory referral ----

class LabReferral : public PaperReferral {
protected:
    LabReferral()
    {
        db::Database lista("Lista.mdb");
        // T01 to T28 get Broj 100 - i, so T01 has 99 and heads the list while T28 has 72. arg(i,
        // 2, 10, '0') pads the number, so 1 gives T01. One more test has no code and a count of 0.
        for (int i = 1; i <= 28; ++i)
            lista.exec("INSERT INTO LaboratorijskePretrage (Sifra, Naziv, Uzorak, Broj) VALUES (?, ?, 'Serum', ?)",
                       {QString("T%1").arg(i, 2, 10, QChar('0')), QString("Pretraga %1").arg(i), 100 - i});
        lista.exec("INSERT INTO LaboratorijskePretrage (Sifra, Naziv, Uzorak, Broj) VALUES ('', 'Bez šifre', '', 0)");
    }
    referrals::laboratuputn* lab() { return ui::window<referrals::laboratuputn>(); }
    // Double-clicks the row whose name column holds the name; FAIL reports a name that is not in
    // the grid.
    void pickTest(const QString& name)
    {
        auto* g = lab()->ctl<ui::DataGrid>("DBGrid6");
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->text(r, 2) == name) return g->doubleClickCell(r, 2);
        FAIL() << name.toStdString();
    }
    QString place(int i) { return lab()->ctl<QLabel>(QString("Label2(%1)").arg(i))->text(); }
    int broj(const QString& code)
    {
        return db::Database("Lista.mdb").scalar("SELECT Broj FROM LaboratorijskePretrage WHERE Sifra = ?", {code}).toInt();
    }
};

TEST_F(LabReferral, PicksFillTheFirstFreePlaceAndCount)
{
    open("1234", "K04.0");
    // Command1 opens the lab window in place of the paper one, carrying over the diagnosis and its
    // description.
    press(w(), "Command1");
    EXPECT_TRUE(lab()->isVisible());
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(lab()->ctl<QLineEdit>("Text1(4)")->text(), "K04.0");
    EXPECT_EQ(lab()->ctl<QLineEdit>("Text1(5)")->text(), "Pulpitis");
    EXPECT_EQ(lab()->ctl<ui::DataGrid>("DBGrid6")->text(0, 2), "Pretraga 1");

    pickTest("Pretraga 1");
    // Two picks of the same test take places 0 and 1, and its Broj rises from 99 to 101.
    pickTest("Pretraga 1");
    EXPECT_EQ(place(0), "T01");
    EXPECT_EQ(place(1), "T01");
    EXPECT_EQ(broj("T01"), 101);
    // Removing place 0 clears both its code and its name label.
    QTest::mouseDClick(lab()->ctl<QLabel>("Label2(0)"), Qt::LeftButton);
    EXPECT_EQ(place(0), "");
    EXPECT_EQ(lab()->ctl<QLabel>("Label3(0)")->text(), "");
    // The test with no code leaves place 0 empty, so Pretraga 2 takes it next.
    pickTest("Bez šifre");
    EXPECT_EQ(place(0), "");
    pickTest("Pretraga 2");
    EXPECT_EQ(place(0), "T02");
    // Pretraga 3 to 28 fill places 2 to 26 with T03 to T27.
    for (int i = 3; i <= 28; ++i) pickTest(QString("Pretraga %1").arg(i));
    // All 27 places are taken: the 28th test is counted and named but not placed.
    EXPECT_EQ(place(26), "T27");
    // T28 is still counted, from 72 to 73, and is named last in the request.
    EXPECT_EQ(broj("T28"), 73);
    const QString request = lab()->ctl<QPlainTextEdit>("Text3")->toPlainText();
    EXPECT_TRUE(request.startsWith("Pretraga 1, Pretraga 1, Bez šifre, Pretraga 2, Pretraga 3"));
    EXPECT_TRUE(request.endsWith("Pretraga 28"));
    for (int i = 0; i < 27; ++i) EXPECT_NE(place(i), "T28");

    // Back always to the main window; the diagnosis is taken again at each activation.
    chooseMenu(lab(), "povr");
    EXPECT_TRUE(main()->isVisible());
    EXPECT_FALSE(lab()->isVisible());
    // On the next activation the lab window takes K02 and its description again and keeps its
    // places.
    chart()->openReferrals("1234", "K02");
    press(w(), "Command1");
    EXPECT_EQ(lab()->ctl<QLineEdit>("Text1(4)")->text(), "K02");
    EXPECT_EQ(lab()->ctl<QLineEdit>("Text1(5)")->text(), "Caries dentium");
    EXPECT_EQ(place(1), "T01");
}

TEST_F(LabReferral, AMissingListIsToldAndTheWindowWorksOn)
{
    open();
    QFile::remove("Lista.mdb");
    // The message about the missing Lista.mdb is accepted whatever its text; the lab window still
    // opens and takes input.
    dialogs.message(ui::Answer::Ok);
    press(w(), "Command1");
    EXPECT_TRUE(lab()->isVisible());
    typeInto(lab(), "Text1(6)", "Natašte");
    chooseMenu(lab(), "povr");
    EXPECT_TRUE(main()->isVisible());
}

}  // namespace
}  // namespace papertest
