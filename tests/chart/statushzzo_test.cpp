// The insurer's dental status window, driven by control names with the test
// dialog service, a set clock and a recording printer.
#include "chart/statushzzo.h"
#include "core/cases/cases.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "hzzofixture.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace charttest;
using testsupport::chooseMenu;
using testsupport::press;

const QString allTeeth = "Moraju biti upisani statusi svih zubi!";
const QString milkTeeth =
    QString::fromUtf8("Kod pacijenata u dobi od 6 do 12 godina moraju biti upisani i statusi svih mliječnih zubi!");

class ChartStandIn : public ui::Window {
public:
    ChartStandIn() : ui::Window("karton") {}
};

// Fixture for the insurer's status window. The constructor installs a recording printer as the
// only printer and points the current-visit source at the visitNumber and visitDate fields, then
// registers patient 5 with a birth date. Tests change those fields between presses to act as a new
// visit.
class StatusHzzo : public HzzoFixture {
protected:
    StatusHzzo()
    {
        // Hand-over and printer selection are reset so a previous test's print choice cannot carry
        // over into this one.
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        // The lambda captures this and reads both fields on every call, so a later assignment such
        // as visitDate = "16.03.24" is seen by the next Command2 press.
        core::setCurrentVisitSource([this] { return core::CurrentVisitParts{visitNumber, visitDate}; });
        patient(5, "123456789");
        // Index 3 of the patient data holds the birth date, which decides the milk-teeth check.
        // Born 1980, patient 5 is outside the 6 to 12 range unless a test overwrites it.
        core::state().patientData[3] = QDate(1980, 5, 7);
    }
    // Windows are destroyed and pending events processed before the visit source is cleared,
    // because that source's lambda captures this fixture.
    ~StatusHzzo() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        core::setCurrentVisitSource(nullptr);
        print::PrinterHub::instance().reset();
        print::resetHandOver();
    }
    // The chart window is shown first because the status window opens over it, and the tests check
    // that it stays visible after leaving.
    chart::statushzzo* open()
    {
        ui::window<ChartStandIn>()->showWindow();
        w()->showFor("HORVAT", "IVAN", "5");
        return w();
    }
    chart::statushzzo* w() { return ui::window<chart::statushzzo>(); }
    // The edit box of one tooth, indexed by the tooth's number as used on the buttons, for example
    // 11, 36 or 85.
    QLineEdit* box(int tooth) { return w()->ctl<QLineEdit>("Text1", tooth); }
    // Chooses a letter with its option button, then applies it with the tooth's button. The tests
    // show option 1 gives K, 2 gives E, 3 gives P, 4 gives F and 5 gives H.
    void letter(int option, int tooth)
    {
        press(w(), QString("Option1(%1)").arg(option));
        press(w(), QString("Command1(%1)").arg(tooth));
    }
    // Fills every permanent tooth (and the milk teeth when asked) with Z.
    void fillAll(bool milk)
    {
        // Link 0 writes Z into the permanent teeth and link 1 into the milk teeth. Boxes that
        // already hold a letter keep it, as tooth 18 keeps P.
        press(w(), "ActiveLink1(0)");
        if (milk)
            press(w(), "ActiveLink1(1)");
    }
    Rows statuses()
    {
        return pelko("SELECT ID, Datum, Z11, Z21, Z85, StatusKompletiran, BrojPosjete, Komunikacijska FROM StatusHZZO "
                     "ORDER BY ID");
    }
    // Only the input box answer is scripted here, and only when one is expected; callers script
    // any message shown before it. In these tests "2" saves and leaves, "1" stays, and an empty
    // answer leaves.
    void leave(const QString& inputAnswer = {}, bool expectInput = false)
    {
        if (expectInput)
            dlg.input(inputAnswer);
        chooseMenu(w(), "povr");
    }

    testsupport::ScriptedDialogs dlg;
    std::shared_ptr<print::RecordingPrinter> printer;
    // The visit date is given in dd.MM.yy form; a new status takes this date as its Datum.
    QString visitNumber = "412";
    QString visitDate = "15.03.24";
};

TEST_F(StatusHzzo, NewStatusesOnePerVisitDateWithTheCopyQuestion)
{
    open();
    EXPECT_EQ(w()->windowTitle(), "Status pacijenta: HORVAT IVAN");
    EXPECT_FALSE(w()->ctl<QGroupBox>("Frame1")->isEnabled());
    EXPECT_TRUE(w()->ctl<QRadioButton>("Option1(0)")->isChecked());
    // Only column 2, the date column, is visible; the list test reads "10.01.2023" from that
    // column.
    auto* grid = w()->ctl<ui::DataGrid>("DBGrid1");
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_EQ(grid->columnVisible(c), c == 2) << c;

    // The first status: no question.
    press(w(), "Command2");
    EXPECT_TRUE(w()->ctl<QGroupBox>("Frame1")->isEnabled());
    letter(1, 11);
    letter(2, 85);
    EXPECT_EQ(box(11)->text(), "K");

    // The same date again is refused.
    dlg.message(ui::Answer::Ok, QString::fromUtf8("Već ste kreirali zubni status na datum 15.03.24!"));
    // A second status on the same visit date is refused, so the count stays at 1.
    press(w(), "Command2");
    EXPECT_EQ(pelko("SELECT count(*) FROM StatusHZZO")[0][0].toInt(), 1);

    // Another visit: the copy question, answered OK, then Cancel, each creating a status.
    const QString question = QString::fromUtf8("Želite li u novi status prepisati posljednji status (od 15.03.2024)?");
    // For a later visit date the copy question names the previous status by its date in dd.MM.yyyy
    // form. OK copies its letters, Cancel starts empty.
    visitDate = "16.03.24";
    dlg.message(ui::Answer::Ok, question);
    press(w(), "Command2");
    EXPECT_EQ(dlg.shown().back().title, "Prepisivanje posljednjeg statusa");
    EXPECT_EQ(box(11)->text(), "K");
    visitDate = "17.03.24";
    dlg.message(ui::Answer::Cancel, QString::fromUtf8("Želite li u novi status prepisati posljednji status (od 16.03.2024)?"));
    press(w(), "Command2");
    EXPECT_EQ(box(11)->text(), "");
    EXPECT_EQ(statuses(), (Rows{{1, "2024-03-15", "K", db::Value(), "E", db::Value(), db::Value(), db::Value()},
                                {2, "2024-03-16", "K", db::Value(), "E", db::Value(), db::Value(), db::Value()},
                                {3, "2024-03-17", db::Value(), db::Value(), db::Value(), db::Value(), db::Value(),
                                 db::Value()}}));

    // A visit date that is no date refuses a new status.
    visitDate = "3x.03.24";
    // No message text is scripted for the bad date; only the wording of the shown message is
    // checked afterwards.
    dlg.message(ui::Answer::Ok);
    press(w(), "Command2");
    EXPECT_TRUE(dlg.messages().back().contains("nije ispravan datum"));
    // The bad date creates no row, so three statuses remain.
    EXPECT_EQ(pelko("SELECT count(*) FROM StatusHZZO")[0][0].toInt(), 3);
}

TEST_F(StatusHzzo, LettersComeFromButtonsKeysAndTheHealthyLinks)
{
    open();
    press(w(), "Command2");
    letter(3, 18);   // P
    letter(5, 55);   // H
    press(w(), "ActiveLink1(0)");
    for (int t : {11, 17, 28, 31, 48})
        EXPECT_EQ(box(t)->text(), "Z") << t;
    EXPECT_EQ(box(18)->text(), "P");
    EXPECT_EQ(box(51)->text(), "");
    press(w(), "ActiveLink1(1)");
    EXPECT_EQ(box(85)->text(), "Z");
    EXPECT_EQ(box(55)->text(), "H");

    // Keys: upper case, only the six letters.
    const std::pair<QString, QString> keys[] = {{"k", "K"}, {"A", "K"}, {"7", "K"}, {"e", "E"}, {"f", "F"}, {"x", "F"}};
    // A typed key is upper-cased and kept only if it is one of the six letters. "A", "7" and "x"
    // leave the previous letter in place.
    for (const auto& [typed, shown] : keys) {
        testsupport::typeInto(w(), "Text1(36)", typed, false);
        EXPECT_EQ(box(36)->text(), shown) << typed.toStdString();
    }
    // Backspace empties; a double click empties too; an emptied box is stored as nothing.
    testsupport::focus(w(), "Text1(36)");
    // The cursor is moved past the letter so that Backspace deletes it.
    box(36)->end(false);
    QTest::keyClick(box(36), Qt::Key_Backspace);
    EXPECT_EQ(box(36)->text(), "");
    QTest::mouseDClick(box(18), Qt::LeftButton);
    EXPECT_EQ(box(18)->text(), "");
    // Teeth 18 and 36 are empty, so the all-teeth message comes first and the answer "2" then
    // saves the status. The empty boxes are stored as NULL.
    dlg.message(ui::Answer::Ok, allTeeth);  // incomplete: tooth 18 and 36 are empty
    leave("2", true);
    EXPECT_EQ(pelko("SELECT Z18, Z36, Z55, Z11 FROM StatusHZZO"), (Rows{{db::Value(), db::Value(), "H", "Z"}}));
}

TEST_F(StatusHzzo, TheMilkTeethAreCheckedFromSixToTwelveYearsCountedFromToday)
{
    // Ages are in days before 15.03.2024. Six years back is 2192 days because of the leap days of
    // 2020 and 2024, so 2191 is one day too young. Twelve years back is 4383 days, so 4384 is one
    // day too old. Both bounds are included.
    const std::pair<int, bool> ages[] = {{2191, false}, {2192, true}, {4383, true}, {4384, false}};
    for (const auto& [days, checked] : ages) {
        SCOPED_TRACE(days);
        db::Database("Pelko.mdb").exec("DELETE FROM StatusHZZO");
        core::state().patientData[3] = QDate(2024, 3, 15).addDays(-days);
        // The visit date is set to a different day so the test shows the age is counted from
        // 15.03.2024 and not from the visit.
        visitDate = "10.03.24";  // the visit's date does not count
        open();
        press(w(), "Command2");
        fillAll(false);
        // Dialogs are counted from here, so only this round's dialogs are compared.
        const int before = int(dlg.shown().size());
        // In the age range, leaving with only permanent teeth shows the milk-teeth message and
        // then the input box. Here "1" keeps the window open and saves nothing.
        if (checked) {
            dlg.message(ui::Answer::Ok, milkTeeth);
            dlg.input("1");
        }
        leave();
        EXPECT_EQ(w()->isVisible(), checked);  // "1" stays
        EXPECT_EQ(int(dlg.shown().size()) - before, checked ? 2 : 0);
        if (checked) {
            EXPECT_EQ(dlg.shown().back().title, "Nastavak upisa statusa ili odustajanje");
            EXPECT_EQ(dlg.shown().back().defaultText, "1");
            EXPECT_EQ(pelko("SELECT Z11 FROM StatusHZZO")[0][0], db::Value());  // nothing saved
            dlg.message(ui::Answer::Ok, milkTeeth);
            leave("2", true);
        }
        EXPECT_FALSE(w()->isVisible());
        EXPECT_TRUE(ui::window<ChartStandIn>()->isVisible());
        // A complete status is stamped with the visit date, 2024-03-10. One left incomplete with
        // "2" keeps a NULL stamp.
        EXPECT_EQ(pelko("SELECT Z11, StatusKompletiran FROM StatusHZZO")[0],
                  (std::vector<db::Value>{"Z", checked ? db::Value() : db::Value("2024-03-10")}));
    }
    // A birth date that is no date skips the milk-teeth test.
    db::Database("Pelko.mdb").exec("DELETE FROM StatusHZZO");
    // A birth date stored as text that is not a date skips the age check, so leaving needs no
    // dialog.
    core::state().patientData[3] = QString("nepoznat");
    open();
    press(w(), "Command2");
    fillAll(false);
    leave();
    EXPECT_FALSE(w()->isVisible());
}

TEST_F(StatusHzzo, ACompleteStatusIsStampedOnceUnlessTheStampIsOld)
{
    struct Case {
        db::Value stamp;
        db::Value visit;
        db::Value expectedStamp;
        db::Value expectedVisit;
    };
    // A NULL stamp or one before 2013-04-01 is replaced by the visit's date and number, 412. A
    // stamp from 2013-04-01 on keeps its date and visit unchanged.
    const Case cases[] = {
        {db::Value(), db::Value(), "2024-03-15", "412"},
        {"2013-03-31", "17", "2024-03-15", "412"},
        {"2013-04-01", "18", "2013-04-01", "18"},
        {"2020-05-05", "19", "2020-05-05", "19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp.toString().toStdString());
        db::Database("Pelko.mdb").exec("DELETE FROM StatusHZZO");
        QMap<int, db::Value> teeth;
        // Every tooth numbered below 50 is filled, so for patient 5, born 1980, the status is
        // complete without milk teeth.
        for (int t : chart::statusTeeth())
            if (t < 50) teeth[t] = "Z";
        status(5, QDate(2012, 1, 1), teeth, c.stamp, c.visit);
        open();
        leave();
        EXPECT_EQ(pelko("SELECT StatusKompletiran, BrojPosjete FROM StatusHZZO")[0],
                  (std::vector<db::Value>{c.expectedStamp, c.expectedVisit}));
    }
    // A complete status leaves without any dialog, whichever stamp case applies.
    EXPECT_TRUE(dlg.shown().empty());
}

TEST_F(StatusHzzo, AnOlderStatusChosenInTheListIsCheckedAndStamped)
{
    QMap<int, db::Value> teeth;
    for (int t : chart::statusTeeth())
        if (t < 50) teeth[t] = "Z";
    const qint64 older = status(5, QDate(2023, 1, 10), teeth);
    const qint64 newer = status(5, QDate(2023, 6, 10), {{11, "K"}});
    open();
    // The latest status is loaded first, and its tooth 11 holds K.
    EXPECT_EQ(box(11)->text(), "K");  // the latest shows first
    auto* grid = w()->ctl<ui::DataGrid>("DBGrid1");
    ASSERT_EQ(grid->gridModel()->cellText(0, 2), "10.01.2023");
    // Clicking the date cell of row 0 loads the older status, so the check on leaving applies to
    // it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
    EXPECT_EQ(box(11)->text(), "Z");
    leave();
    // Only the shown status is checked and stamped. The newer, incomplete one stays unstamped and
    // raises no dialog.
    EXPECT_EQ(pelko("SELECT ID, StatusKompletiran, BrojPosjete FROM StatusHZZO ORDER BY ID"),
              (Rows{{older, "2024-03-15", "412"}, {newer, db::Value(), db::Value()}}));
    EXPECT_TRUE(dlg.shown().empty());
    // Both were queued for the network on the way out.
    EXPECT_EQ(count("PorukeZaSlanje"), 2);
}

TEST_F(StatusHzzo, AnIncompleteStatusLeftWithTwoIsSavedUnstampedAndQueued)
{
    open();
    press(w(), "Command2");
    letter(1, 11);
    dlg.message(ui::Answer::Ok, allTeeth);
    leave("2", true);
    // The last column, Komunikacijska, is filled with a date and time even though the status was
    // saved incomplete.
    EXPECT_EQ(statuses(), (Rows{{1, "2024-03-15", "K", db::Value(), db::Value(), db::Value(), db::Value(),
                                 "2024-03-15 10:20:30"}}));
    EXPECT_EQ(counts(), (std::vector<qint64>{1, 1, 1, 1, 1, 1}));

    // Cancel in the input box also leaves.
    open();
    dlg.message(ui::Answer::Ok, allTeeth);
    // The empty answer stands for Cancel in the input box, which leaves as well.
    leave("", true);
    EXPECT_FALSE(w()->isVisible());
}

TEST_F(StatusHzzo, WithoutAStatusNothingIsCheckedAndAfterTheLastDeletionNeither)
{
    patient(6, "223456789");
    // Patient 6's status is never shown, yet leaving puts it in PorukeZaSlanje.
    status(6, QDate(2024, 1, 1), {{11, "Z"}});  // another patient's status, queued on the way out
    open();
    // Patient 5 has no status, so Escape leaves without any check or question.
    testsupport::pressKey(w(), Qt::Key_Escape);
    EXPECT_TRUE(dlg.shown().empty());
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(count("PorukeZaSlanje"), 1);

    // Print and delete without a status.
    open();
    // One message is scripted and only one dialog appears over both presses, print and delete.
    dlg.message(ui::Answer::Ok, "Molim najprije kreirajte zubni status!");
    press(w(), "Command3");
    press(w(), "al2");
    EXPECT_EQ(dlg.shown().size(), 1u);

    // The only status deleted: the area is disabled and leaving checks nothing.
    press(w(), "Command2");
    letter(2, 21);
    // The expected text has two spaces before the date and must match exactly.
    dlg.message(ui::Answer::Cancel, QString::fromUtf8("Želite li izbrisati status od  15.03.2024"));
    press(w(), "al2");
    EXPECT_EQ(dlg.shown().back().title, "Potvrda brisanja statusa");
    EXPECT_EQ(pelko("SELECT count(*) FROM StatusHZZO WHERE IDPac = 5")[0][0].toInt(), 1);
    dlg.message(ui::Answer::Ok, QString::fromUtf8("Želite li izbrisati status od  15.03.2024"));
    press(w(), "al2");
    EXPECT_EQ(pelko("SELECT count(*) FROM StatusHZZO WHERE IDPac = 5")[0][0].toInt(), 0);
    // Once the only status is deleted, the letter area is disabled and leaving checks nothing.
    EXPECT_FALSE(w()->ctl<QGroupBox>("Frame1")->isEnabled());
    testsupport::closeButton(w());
    EXPECT_FALSE(w()->isVisible());
    EXPECT_EQ(pelko("SELECT count(*) FROM StatusHZZO WHERE IDPac = 5")[0][0].toInt(), 0);
}

TEST_F(StatusHzzo, TheDateColumnShowsItsDatesWhole)
{
    status(5, QDate(2023, 12, 28), {{11, "Z"}});
    auto* grid = w()->ctl<ui::DataGrid>("DBGrid1");
    // A large screen font needs more room than the form's 800 twips.
    for (int points : {8, 28}) {
        SCOPED_TRACE(points);
        QFont f = grid->font();
        f.setPointSize(points);
        grid->setFont(f);
        open();
        // Cancel answers the copy question, so the new row starts empty.
        dlg.message(ui::Answer::Cancel);  // no copy of the older status
        press(w(), "Command2");           // the new row is fitted too
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_GE(grid->columnWidth(2), ui::twipsToPixels(800));
        for (int r = 0; r < 2; ++r)
            EXPECT_GT(grid->columnWidth(2), grid->fontMetrics().horizontalAdvance(grid->text(r, 2))) << r;
        // Rows above ID 1 are deleted so the next font size again starts with one stored status.
        pelko("DELETE FROM StatusHZZO WHERE ID > 1");
        w()->hideWindow();
    }
}

TEST_F(StatusHzzo, AVisitDateThatIsNoDateSavesWithoutAStamp)
{
    QMap<int, db::Value> teeth;
    for (int t : chart::statusTeeth())
        if (t < 50) teeth[t] = "Z";
    status(5, QDate(2023, 1, 10), teeth);
    // An empty visit date gives no stamp, although this status has all permanent teeth filled.
    visitDate = "";
    open();
    letter(1, 11);
    leave();
    EXPECT_EQ(pelko("SELECT Z11, StatusKompletiran FROM StatusHZZO")[0], (std::vector<db::Value>{"K", db::Value()}));
}

TEST_F(StatusHzzo, ThePrintoutPlacesEveryLetterOnItsPoint)
{
    core::state().patientData[1] = QString("HORVAT");
    core::state().patientData[2] = QString("IVAN");
    status(5, QDate(2024, 2, 1), {{11, "K"}, {18, "Z"}, {28, "E"}});
    open();
    // The P for tooth 41 is not saved yet and is still printed, so printing uses the window's
    // boxes and not the stored row.
    letter(3, 41);     // not saved yet, printed all the same
    letter(4, 55);
    QTest::mouseDClick(box(28), Qt::LeftButton);  // an emptied box prints nothing
    // Cancel on the paper prompt ends no document.
    dlg.message(ui::Answer::Cancel, QString::fromUtf8("Molim ubacite čisti A4 papir u pisač!"));
    press(w(), "Command3");
    EXPECT_EQ(printer->documentsEnded(), 0);
    dlg.message(ui::Answer::Ok, QString::fromUtf8("Molim ubacite čisti A4 papir u pisač!"));
    press(w(), "Command3");
    EXPECT_EQ(dlg.shown().back().title, QString::fromUtf8("Potvrda ispisa zubnog statusa na papiru"));
    ASSERT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"StatusZubiIspis"});

    QStringList texts;
    std::vector<print::TextOp> letters;
    for (const print::TextOp& t : printer->texts()) {
        texts << t.text;
        // Only the tooth letters use size 14, so this keeps them apart from the header lines.
        if (t.font.size == 14)
            letters.push_back(t);
    }
    for (const QString& slot : {QString("Ordinacija dentalne medicine Ana Zubić"), QString("Korzo 5, Rijeka"),
                                QString("OIB: 12345678901"), QString("Pacijent: IVAN HORVAT"),
                                QString::fromUtf8("Datum rođenja: 07.05.1980"),
                                QString("Datum uzimanja statusa: 01.02.2024")})
        EXPECT_TRUE(texts.contains(slot)) << slot.toStdString();
    struct Point {
        QString letter;
        double x, y;
    };
    // Letters come out in the order 11, 18, 41, 55, and tooth 28 is missing because its box was
    // emptied by the double click.
    const Point expected[] = {{"K", 94.5, 102}, {"Z", 17.5, 102}, {"P", 94.5, 115}, {"F", 50.5, 162}};
    ASSERT_EQ(letters.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(letters[i].text, expected[i].letter);
        // Adding half the text width to x gives the letter's centre, so each letter is centred on
        // its point, for example K on 94.5 mm.
        EXPECT_NEAR(letters[i].x + print::textWidthMm(letters[i].font, letters[i].text) / 2, expected[i].x, 0.01);
        EXPECT_NEAR(letters[i].y, expected[i].y, 0.01);
    }
}

}  // namespace
