// The chart window opened from the main window on a visit, driven by control names
// with the test dialog service and a set clock: the note of the visit date, new and
// deleted notes, the tooth buttons and the material list, the diagnosis boxes, and
// the windows opened from the chart.
#include "app/installwindows.h"
#include "chart/karton.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/richtext.h"
#include "procedures/slucaj.h"
#include "reception/popisrows.h"
#include "reception/prijemfixture.h"
#include "support/fakescanner.h"
#include "support/recordingburner.h"
#include "support/recordinglauncher.h"

#include <QDir>
#include <QFile>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Windows built elsewhere, standing in with the controls and procedures the chart
// hands its patient to.
class ReferralStandIn : public ui::Window {
    Q_OBJECT
public:
    // The chart looks these names up when it hands over its patient: Label9 gets the patient id
    // and Text1(4) the diagnosis.
    ReferralStandIn() : ui::Window("uputnica")
    {
        ui::make<QLabel>(this, "Label9");
        ui::make<QLineEdit>(this, "Text1(4)");
    }
    int emptied = 0;
public slots:
    // Declared as a slot and counted, so a test can tell whether the referral was emptied for a
    // different patient.
    void bris() { ++emptied; }
};

class LettersStandIn : public ui::Window {
    Q_OBJECT
public:
    LettersStandIn() : ui::Window("poprpismo")
    {
        for (const char* n : {"Label1(0)", "Label1(1)", "Label9"}) ui::make<QLabel>(this, n);
        // The list reads the practice database, so the letters inserted by a test appear once the
        // chart narrows it to its patient.
        letters = new ui::DataControl(this, "Data1");
        letters->setDatabaseName("Pelko.mdb");
    }
    ui::DataControl* letters;
    int laidOut = 0;
public slots:
    // Counted so a test can check that the chart lays the letters out once per opening.
    void sir1() { ++laidOut; }
};

class WindowWithLabels : public ui::Window {
public:
    // Text1 starts non-empty so a test can see the chart clear it, as the scanning window's check
    // expects.
    explicit WindowWithLabels(const QString& name) : ui::Window(name)
    {
        ui::make<QLabel>(this, "Label1");
        ui::make<QLineEdit>(this, "Text1")->setText("staro");
    }
};
class ConsumptionStandIn : public WindowWithLabels {
public:
    ConsumptionStandIn() : WindowWithLabels("potrpup") {}
};
class ScanningStandIn : public WindowWithLabels {
public:
    ScanningStandIn() : WindowWithLabels("skeniranje") {}
};

using testsupport::chooseMenu;
using testsupport::press;
using testsupport::typeInto;

// Matches the fixture clock's day. The visit is dated the day before (14.03.24), so a note dated
// from the visit can be told apart from one dated today.
const QDate today(2024, 3, 15);
// The exact question the chart asks before a second note on the visit date. Tests register it with
// the dialog service to choose the answer.
const QString sameDate = QString::fromUtf8(
    "Na datum 14.03.24 je već upisana posjeta. Želite li upisati novu posjetu s istim datumom?");

class Chart : public receptiontest::PrijemTest {
protected:
    // The clock is set before the windows are installed and the patient added. Row 1 of the main
    // window is set to that patient's 14.03.24 visit before any test opens the chart.
    Chart()
    {
        pclock::set(QDateTime(today, QTime(10, 20, 30)));
        app::installWindows();
        patientId = receptiontest::addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"DatRodj", "1980-05-07"},
                                                      {"MB", "123456789"}});
        registerOf(0, 4);
        visit("14.03.24");
    }
    ~Chart() override
    {
        pclock::reset();
        // Clears the chart patient source the cases window reads, so no later test sees this
        // test's patient.
        procedures::setChartPatientSource(nullptr);
    }

    void visit(const QString& date, const QString& dg = "K02.1")
    {
        // Row 1 is the visit the chart opens on. The date is passed as text, so tests can give
        // invalid dates such as 31.02.24.
        setRow(1, {{"ID", QString::number(patientId)}, {"Prezime", "HORVAT"}, {"Ime", "IVAN"},
                   {"DatRodj", "07.05.1980"}, {"Datum", date}, {"Vrijeme", "10:00:00"}, {"Dg", dg}});
    }
    // The main window on the visit, then its chart link.
    chart::karton* openChart()
    {
        // The main window is opened and moved to row 1 only on the first call. Later calls press
        // the link on the window already open.
        if (!w) {
            open();
            goTo(1);
        }
        press(w, "al2(11)");
        // Opening the chart hides the main window, and both checks below depend on that.
        auto* k = ui::loadedWindow<chart::karton>();
        EXPECT_TRUE(k && k->isVisible());
        EXPECT_FALSE(w->isVisible());
        return k;
    }
    chart::karton* k() { return ui::loadedWindow<chart::karton>(); }
    QString ktext(const QString& control) { return k()->ctl(control)->property("text").toString(); }
    std::vector<std::vector<db::Value>> notes()
    {
        // By index: 0 date, 1 creation moment, 2 diagnosis, 3 to 6 teeth, 7 and 8 materials, 9
        // Ord, in insertion order.
        return pelko.rows("SELECT Datum, Vrijeme, Dg, Zub0, Zub1, Zub2, Zub3, Materijal0, Materijal1, Ord "
                          "FROM Karton WHERE IDPac = ? ORDER BY ID",
                          {patientId});
    }

    qint64 patientId = 0;
};

TEST_F(Chart, OneNotePerVisitDateHoweverOftenTheChartOpens)
{
    openChart();
    // The first note takes the visit's date, not today's, and the visit's diagnosis.
    auto rows = notes();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toDate(), QDate(2024, 3, 14));
    // The time column keeps the full moment of creation (today at 10:20:30), while the date column
    // keeps the visit's date.
    EXPECT_EQ(rows[0][1].toDateTime(), QDateTime(today, QTime(10, 20, 30)));
    EXPECT_EQ(rows[0][9].toInt(), 0);
    EXPECT_EQ(ktext("Text6(0)"), "K02.1");
    EXPECT_EQ(ktext("Label1(0)"), "HORVAT");
    EXPECT_EQ(ktext("Label1(3)"), QString::number(patientId));
    EXPECT_EQ(ktext("Label1(8)"), "14.03.2024");
    EXPECT_EQ(ktext("Label1(4)"), "10:20:30");
    EXPECT_FALSE(k()->ctl<QLineEdit>("Text6(0)")->isReadOnly());

    // Back (Esc) writes the note and hands the diagnosis to an empty visit diagnosis.
    typeInto(k(), "Text1(0)", "bol");
    // The main window's diagnosis is emptied first, because the chart's diagnosis is handed back
    // only to an empty box.
    setText("Text6", "");
    testsupport::pressKey(k(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(k()->isVisible());
    EXPECT_EQ(text("Text6"), "K02.1");
    EXPECT_EQ(pelko.scalar("SELECT RazlogDolaska FROM Karton").toString(), "bol");

    // F1 on the main window reopens the chart on the same visit. The note already made for that
    // date is reused.
    key(Qt::Key_F1);
    EXPECT_TRUE(k()->isVisible());
    EXPECT_EQ(notes().size(), 1u);

    // A new note of the same date is asked for, and added only on OK.
    dialogs.message(ui::Answer::Cancel, sameDate);
    chooseMenu(k(), "novposj");
    EXPECT_EQ(notes().size(), 1u);
    // The title is checked as the chart shows it, character for character.
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda nove posjete s istim ddatumom");
    dialogs.message(ui::Answer::Ok, sameDate);
    // F1 inside the chart leads to the same new-visit question, answered OK this time.
    testsupport::pressKey(k(), Qt::Key_F1);
    ASSERT_EQ(notes().size(), 2u);
    EXPECT_EQ(notes()[1][0].toDate(), QDate(2024, 3, 14));
    // The chart's data moves to the new row, the one with the highest ID.
    EXPECT_EQ(k()->data()->value("ID"), pelko.scalar("SELECT max(ID) FROM Karton"));
}

TEST_F(Chart, TheVisitDiagnosisHandedOverGoesToTheNoteOfThePatientShown)
{
    // Patient A's note has no diagnosis; the chart is left on it.
    visit("14.03.24", "");
    openChart();
    typeInto(k(), "Text1(0)", "bol");
    chooseMenu(k(), "povr");
    // Patient B's visit: the main window hands its diagnosis to the empty box.
    const qint64 other = receptiontest::addPatient(pelko, {{"Prezime", "KOVAČ"}, {"Ime", "ANA"}});
    setRow(2, {{"ID", QString::number(other)}, {"Prezime", "KOVAČ"}, {"Ime", "ANA"}, {"Datum", "14.03.24"},
               {"Dg", "K05.0"}});
    goTo(2);
    key(Qt::Key_F1);
    ASSERT_TRUE(k()->isVisible());
    // A's note keeps its Null diagnosis and its typed reason for the visit.
    EXPECT_EQ(pelko.scalar("SELECT Dg FROM Karton WHERE IDPac = ?", {patientId}), db::Value());
    EXPECT_EQ(pelko.scalar("SELECT RazlogDolaska FROM Karton WHERE IDPac = ?", {patientId}).toString(), "bol");
    chooseMenu(k(), "povr");
    EXPECT_EQ(pelko.scalar("SELECT Dg FROM Karton WHERE IDPac = ?", {other}).toString(), "K05.0");
    EXPECT_EQ(ktext("Label1(0)"), QString::fromUtf8("KOVAČ"));
}

TEST_F(Chart, ANoteOfAVisitWithoutAValidDateIsDatedToday)
{
    // An impossible day and a non-digit year both count as invalid. Each pass starts with no
    // notes.
    for (const QString date : {"31.02.24", "14.03.2x"}) {
        pelko.exec("DELETE FROM Karton");
        visit(date);
        // From the second pass on, the main window exists. Its data is refreshed so it sees the
        // changed row, and openChart then skips opening the window again.
        if (w) {
            w->data()->refresh();
            goTo(1);
        }
        openChart();
        ASSERT_EQ(notes().size(), 1u) << date.toStdString();
        EXPECT_EQ(notes()[0][0].toDate(), today) << date.toStdString();
        // Leaving the chart returns to the main window for the next pass.
        chooseMenu(k(), "povr");
    }
}

TEST_F(Chart, ToothButtonsFillTheFirstEmptyBoxAndMaterialsGoToTheLastTooth)
{
    openChart();
    auto* grid = k()->ctl<ui::DataGrid>("DBGrid2");
    // A material with no tooth chosen changes nothing.
    grid->doubleClickCell(0, 0);
    for (int i = 4; i <= 7; ++i) EXPECT_TRUE(ktext(QString("Text2(%1)").arg(i)).isEmpty());

    // Four boxes, Text2(0) to Text2(3), take 11, 36, 55 and 85 in turn. Then 48 finds none empty,
    // so box 3 keeps 85.
    for (int tooth : {11, 36, 55, 85, 48}) press(k(), QString("Command1(%1)").arg(tooth));
    EXPECT_EQ(ktext("Text2(0)"), "11");
    EXPECT_EQ(ktext("Text2(3)"), "85");  // the fifth tooth found every box full

    // Box i's materials go to Text2(i + 4). With boxes 2 and 3 cleared, tooth 36 in box 1 sends
    // materials to Text2(5), and tooth 11's Text2(4) stays empty.
    k()->ctl<QLineEdit>("Text2(2)")->clear();
    k()->ctl<QLineEdit>("Text2(3)")->clear();
    grid->doubleClickCell(0, 0);  // goes to the last filled tooth, 36
    grid->doubleClickCell(1, 0);
    // A second material is appended after a space in the same box.
    EXPECT_EQ(ktext("Text2(5)"), "Amalgam Kompozit");
    EXPECT_TRUE(ktext("Text2(4)").isEmpty());

    // Leaving the chart writes the boxes: Zub0 11, Zub1 36, Zub2 empty, and Materijal1 holds both
    // materials.
    chooseMenu(k(), "povr");
    const auto rows = notes();
    EXPECT_EQ(rows[0][3].toString(), "11");
    EXPECT_EQ(rows[0][4].toString(), "36");
    EXPECT_TRUE(rows[0][5].toString().isEmpty());
    EXPECT_EQ(rows[0][8].toString(), "Amalgam Kompozit");
}

TEST_F(Chart, AOneLetterTwoDigitDiagnosisTurnsToUpperCase)
{
    openChart();
    // Each case gives the box, the text, whether it is set at once instead of typed key by key,
    // and the text expected afterwards.
    const struct {
        const char* box;
        const char* typed;
        bool paste;
        const char* shown;
    } cases[] = {{"Text6(0)", "k02", false, "K02"}, {"Text6(1)", "k02", false, "K02"}, {"Text6(2)", "z01", false, "Z01"},
                 {"Text6(1)", "k0", false, "k0"},   {"Text6(1)", "k02.1", true, "k02.1"}, {"Text6(2)", "kk2", false, "kk2"}};
    // A typed letter with two digits is upper-cased in each of the three boxes. Two characters, a
    // letter where a digit should be, or text set at once stay as typed.
    for (const auto& c : cases) {
        if (c.paste) k()->ctl<QLineEdit>(c.box)->setText(c.typed);
        else typeInto(k(), c.box, c.typed);
        EXPECT_EQ(ktext(c.box), c.shown) << c.box << " " << c.typed;
    }
    // Typed on: the caret stood at the end.
    typeInto(k(), "Text6(0)", "k02.1");
    EXPECT_EQ(ktext("Text6(0)"), "K02.1");
}

TEST_F(Chart, DeletingAsksAndTheLastNoteLeavesTheChart)
{
    // An older note from 10.01.2024 is added first, so deleting the visit's note leaves one to
    // show.
    pelko.exec("INSERT INTO Karton (IDPac, Datum, Vrijeme) VALUES (?, '2024-01-10', '2024-01-10 09:00:00')",
               {patientId});
    openChart();
    ASSERT_EQ(notes().size(), 2u);
    dialogs.message(ui::Answer::Cancel, QString::fromUtf8("Želite li izbrisati posjetu od 14.03.2024?"));
    // The question names the date of the note on screen. Cancel keeps both notes.
    chooseMenu(k(), "brispos");
    EXPECT_EQ(notes().size(), 2u);
    dialogs.message(ui::Answer::Ok, QString::fromUtf8("Želite li izbrisati posjetu od 14.03.2024?"));
    chooseMenu(k(), "brispos");
    EXPECT_EQ(notes().size(), 1u);
    // After the delete, the chart moves to the remaining note and stays open.
    EXPECT_EQ(ktext("Label1(8)"), "10.01.2024");
    EXPECT_TRUE(k()->isVisible());
    dialogs.message(ui::Answer::Ok, QString::fromUtf8("Želite li izbrisati posjetu od 10.01.2024?"));
    chooseMenu(k(), "brispos");
    EXPECT_TRUE(notes().empty());
    // Deleting the last note closes the chart and shows the main window.
    EXPECT_FALSE(k()->isVisible());
    EXPECT_TRUE(w->isVisible());
    // Opened again, the chart makes the visit date's note again.
    openChart();
    EXPECT_EQ(notes().size(), 1u);
}

TEST_F(Chart, PrescriptionsReturnToTheChartAndTheOtherWindowsOpenOverIt)
{
    openChart();
    // Every window opened below receives this diagnosis in its diagnosis box.
    typeInto(k(), "Text6(0)", "K04.0");
    press(k(), "al1(1)");
    ui::Window* recept = ui::loadedWindow("recept");
    ASSERT_TRUE(recept && recept->isVisible());
    EXPECT_FALSE(k()->isVisible());
    EXPECT_EQ(recept->ctl("Label2")->property("text").toString(), QString::number(patientId));
    EXPECT_EQ(recept->ctl("Text4")->property("text").toString(), "K04.0");
    // Opening the prescription also leaves chooserReturnCode at 6 and the patient's MB from the
    // register in the shared patient data.
    EXPECT_EQ(core::state().chooserReturnCode, 6);
    EXPECT_EQ(core::state().patientData[core::PatientData::Mbo].toString(), "123456789");
    // Going back from the prescription shows the chart again.
    recept->back();
    EXPECT_TRUE(k()->isVisible());
    EXPECT_FALSE(recept->isVisible());

    // The paper referral comes back to the chart in the same way.
    testsupport::pressKey(k(), Qt::Key_F11);
    ui::Window* referral = ui::loadedWindow("uputnica");
    ASSERT_TRUE(referral && referral->isVisible());
    EXPECT_FALSE(k()->isVisible());
    EXPECT_EQ(referral->ctl("Label9")->property("text").toString(), QString::number(patientId));
    EXPECT_EQ(referral->ctl("Text1(4)")->property("text").toString(), "K04.0");
    referral->back();
    EXPECT_TRUE(k()->isVisible());
    EXPECT_FALSE(referral->isVisible());

    // The cases window reads the chart's patient.
    press(k(), "al1(7)");
    EXPECT_TRUE(ui::loadedWindow("slucaj")->isVisible());
    EXPECT_EQ(procedures::chartPatientId(), QString::number(patientId));
    ui::loadedWindow("slucaj")->hideWindow();

    press(k(), "al1(8)");
    ui::Window* hzzo = ui::loadedWindow("statushzzo");
    ASSERT_TRUE(hzzo && hzzo->isVisible());
    // Both status windows build their title from surname and first name.
    EXPECT_EQ(hzzo->windowTitle(), "Status pacijenta: HORVAT IVAN");
    EXPECT_EQ(hzzo->ctl("Label1")->property("text").toString(), QString::number(patientId));
    hzzo->hideWindow();

    testsupport::pressKey(k(), Qt::Key_F2);
    ui::Window* status = ui::loadedWindow("status");
    ASSERT_TRUE(status && status->isVisible());
    EXPECT_EQ(status->windowTitle(), "Status pacijenta: HORVAT IVAN");

    // Windows not built yet keep their links hidden.
    const std::pair<const char*, const char*> links[] = {
        {"al1(2)", "uputnica"}, {"al1(3)", "potrpup"}, {"al1(4)", "poprpismo"}, {"al1(6)", "skeniranje"}};
    // Each link is compared with ui::windowKnown for its window, so the check holds whichever
    // windows are registered.
    for (const auto& [link, window] : links)
        EXPECT_EQ(k()->ctl(link)->isHidden(), !ui::windowKnown(window)) << link;
}

TEST_F(Chart, ReferralsLettersConsumptionAndScanningGetTheChartsPatient)
{
    // Two letters belong to this patient and one to patient 99. The letters window should show
    // only the two, with the later one (drugo) current.
    pelko.exec("INSERT INTO PopratnoPismo (IDPac, Datum, Dg) VALUES (?, '2024-01-02', 'prvo'), (?, '2024-02-03', "
               "'drugo'), (99, '2024-02-04', 'tude')",
               {patientId, patientId});
    // Without the scanning support the user is told, and nothing opens.
    testsupport::ScannerReset scannerReset;
    auto scannerScript = testsupport::FakeScanner::install();
    // The fake scanner first reports that there is no scanning support.
    scannerScript->available = false;
    openChart();
    dialogs.message(ui::Answer::Ok, QString::fromUtf8(
                                        "Na ovom računalu nije instalirana podrška za skeniranje dokumenata!\n"
                                        "Molim javite se u Pelko (pošaljite poruku - ID) za instalaciju podrške za "
                                        "skeniranje dokumenata!"));
    k()->openLink(6);

    auto* referral = ui::window<ReferralStandIn>();
    auto* letters = ui::window<LettersStandIn>();
    auto* consumption = ui::window<ConsumptionStandIn>();
    auto* scanning = ui::window<ScanningStandIn>();
    const QString id = QString::number(patientId);
    chooseMenu(k(), "povr");
    key(Qt::Key_F1);  // opened again, the chart shows the links of the windows that now exist
    for (const char* link : {"al1(2)", "al1(3)", "al1(4)", "al1(6)"}) EXPECT_FALSE(k()->ctl(link)->isHidden()) << link;

    typeInto(k(), "Text6(0)", "K04.0");
    testsupport::pressKey(k(), Qt::Key_F11);
    EXPECT_TRUE(referral->isVisible());
    EXPECT_FALSE(k()->isVisible());
    EXPECT_EQ(referral->emptied, 1);  // another patient's referral is emptied
    EXPECT_EQ(referral->ctl("Label9")->property("text").toString(), id);
    EXPECT_EQ(referral->ctl("Text1(4)")->property("text").toString(), "K04.0");
    EXPECT_EQ(core::state().chooserReturnCode, 6);
    referral->hideWindow();
    // The chart is shown directly, not through the main window, so the referral is reopened for
    // the same patient.
    k()->showWindow();
    press(k(), "al1(2)");
    EXPECT_EQ(referral->emptied, 1);  // the same patient's referral stays
    referral->hideWindow();

    k()->showWindow();
    press(k(), "al1(3)");
    EXPECT_TRUE(consumption->isVisible());
    EXPECT_FALSE(k()->isVisible());
    EXPECT_EQ(consumption->ctl("Label1")->property("text").toString(), id);
    consumption->hideWindow();

    k()->showWindow();
    press(k(), "al1(4)");
    EXPECT_TRUE(letters->isVisible());
    EXPECT_FALSE(k()->isVisible());
    // The letters window gets first name before surname, and the birth date as day.month.year.
    EXPECT_EQ(letters->ctl("Label1(0)")->property("text").toString(), "IVAN HORVAT");
    EXPECT_EQ(letters->ctl("Label1(1)")->property("text").toString(), "07.05.1980");
    EXPECT_EQ(letters->ctl("Label9")->property("text").toString(), id);
    EXPECT_EQ(letters->letters->rowCount(), 2);
    EXPECT_EQ(letters->letters->value("Dg").toString(), "drugo");
    // sir1 ran once, on this opening.
    EXPECT_EQ(letters->laidOut, 1);
    letters->hideWindow();

    k()->showWindow();
    scannerScript->available = true;
    // Now that scanning is available, its window opens over the chart instead of hiding it.
    press(k(), "al1(6)");
    EXPECT_TRUE(scanning->isVisible());
    EXPECT_TRUE(k()->isVisible());  // shown over the chart
    // The label is the id padded to five digits with zeros, then surname, first name and a
    // trailing space. For example, id 3 gives 00003 HORVAT IVAN with a space at the end.
    EXPECT_EQ(scanning->ctl("Label1")->property("text").toString(),
              QString("%1 HORVAT IVAN ").arg(patientId, 5, 10, QChar('0')));
    EXPECT_TRUE(scanning->ctl("Text1")->property("text").toString().isEmpty());
}

TEST_F(Chart, TheSecondTabShowsTheWholeChartWithWhatIsOnTheScreen)
{
    // A second visit of this patient with the invalid date 3x.03.24. The warning names it as visit
    // 2 and is registered before the second tab is chosen.
    setRow(2, {{"ID", QString::number(patientId)}, {"Prezime", "HORVAT"}, {"Datum", "3x.03.24"}, {"Vrijeme", "09:00:00"}});
    openChart();
    typeInto(k(), "Text1(0)", "bol u zubu");
    dialogs.message(ui::Answer::Ok, "Neispravan datum posjete 3x.03.24 (posjeta broj 2)!\r\nMolim ispravite!");
    k()->ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    const QString shown = k()->ctl<ui::RichTextView>("rt1")->text();
    EXPECT_TRUE(shown.contains("KARTON PACIJENTA")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("PACIJENT:  IVAN HORVAT")) << shown.toStdString();
    // The visit at 10:00 prints the day line; the note made at 10:20:30 follows it.
    EXPECT_TRUE(shown.contains("14.03.2024 10:00:00:  \r\nGlavna dg: K02.1\r\nDg: K02.1\r\nRazlog dolaska: bol u zubu"))
        << shown.toStdString();
    // Coming back to the chart shows the first tab again.
    chooseMenu(k(), "povr");
    // Reopening from the main window brings back the first tab.
    key(Qt::Key_F1);
    EXPECT_EQ(k()->ctl<QTabWidget>("SSTab1")->currentIndex(), 0);
}

TEST_F(Chart, TheWholeChartIsPrintedBurnedAndLinkedToTheEChart)
{
    // The launcher records what would be opened and the burner what would be burned. Home is moved
    // into the test folder so the CD file lands there.
    testsupport::RecordingLauncher launcher;
    launcher.install("lowriter");
    testsupport::RecordingBurner burner;
    paths::testing::setHome(folder.file("home"));
    openChart();

    // Printing the whole chart switches to the second tab and writes Temp.rtx as RTF in the
    // current folder, whose path the launcher receives.
    chooseMenu(k(), "ispcjelkar");
    QFile rtx(folder.file("Temp.rtx"));
    ASSERT_TRUE(rtx.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtx.readAll().startsWith("{\\rtf1"));
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtx")});
    EXPECT_EQ(k()->ctl<QTabWidget>("SSTab1")->currentIndex(), 1);

    // The CD copy: Cancel leaves the file, OK hands it to the burner.
    const QString cdFile = folder.file("home/Pelko/HORVAT IVAN 07.05.1980.rtf");
    const QString question = QString::fromUtf8("Želite li snimiti cjelokupni karton na CD ubacite CD i kliknite OK?");
    dialogs.message(ui::Answer::Cancel, question);
    chooseMenu(k(), "snimkarcd");
    // The file is written before the question, so it exists even after Cancel, while the burner
    // stays unused.
    EXPECT_TRUE(QFile::exists(cdFile));
    EXPECT_TRUE(burner.calls().isEmpty());
    dialogs.message(ui::Answer::Ok, question);
    chooseMenu(k(), "snimkarcd");
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda snimanja kartona pacijenta na CD");
    // OK drives the burner in three steps: new, add that file, start.
    EXPECT_EQ(burner.calls(), QStringList({"new", "add " + cdFile, "start"}));

    // The e-chart: with no address set the user is told; with one, the exact address opens.
    dialogs.message(ui::Answer::Ok, QString::fromUtf8("Adresa aplikacije E-karton nije upisana u postavke programa "
                                                      "(Postavke.ini, odjeljak [Poveznice], EKarton=...)!"));
    chooseMenu(k(), "ekartonweb");
    // The address is read again on the second call, so writing the settings file between the calls
    // is enough.
    folder.write("Postavke.ini", "[Poveznice]\nEKarton=https://ekarton.example.hr/\n");
    chooseMenu(k(), "ekartonweb");
    EXPECT_EQ(launcher.last().kind, testsupport::RecordingLauncher::Kind::Url);
    // The target is the address, a fixed path, and the Base64 of mbo=MB=false, here with MB
    // 123456789.
    EXPECT_EQ(launcher.last().target,
              "https://ekarton.example.hr/eMedicalRecord/#PatientListPlace:" +
                  QString::fromLatin1(QByteArray("mbo=123456789=false").toBase64()));

    // The statement about the e-chart, when the program folder has it.
    dialogs.message(ui::Answer::Ok, QString::fromUtf8("Datoteka Izjavaekarton.pdf nije pronađena u mapi programa!"));
    chooseMenu(k(), "izjekart");
    // The file only has to exist. Its content is a bare PDF header.
    folder.write("Izjavaekarton.pdf", "%PDF-1.4");
    chooseMenu(k(), "izjekart");
    EXPECT_EQ(launcher.last().kind, testsupport::RecordingLauncher::Kind::Document);
    EXPECT_TRUE(launcher.last().target.endsWith("/Izjavaekarton.pdf"));
    // Restores the home folder for later tests.
    paths::testing::reset();
}

}  // namespace

#include "karton_test.moc"
