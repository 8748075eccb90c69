// The magistral drugs window and the overview of a patient's prescriptions and
// referrals, driven by control names: the hand-overs between them, the prints they
// lead to, and the lines struck from the record.
#include "paperprintfixture.h"

#include "app/installwindows.h"

#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "prescriptions/magrp.h"
#include "prescriptions/potrpup.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>

namespace prescriptionstest {
namespace {

using testsupport::chooseMenu;
using testsupport::pressKey;

// A bare window named "karton", so that openFrom and Esc in the overview have a chart to hide and
// bring back.
class ChartStandInWindow : public ui::Window {
public:
    ChartStandInWindow() : ui::Window("karton") {}
};

// The Broj values 9, 5 and 1 give the newest-first order PASTA, OTOPINA, GAZA. Doplata is NULL, 0
// and 2.25, and only 2.25 turns on the marked tint.
class Magistral : public PaperPrintTest {
protected:
    Magistral()
    {
        pelko.exec("INSERT INTO Magistralni (ID, Naziv, Cijena, Doplata, Sifra, Sastav, Broj) VALUES "
                   "(40, 'OTOPINA', 0, 0, 'MG1', 'Sol. 1%', 5), "
                   "(41, 'PASTA', 1.5, NULL, 'MG2', 'Pasta ad alveolam', 9), "
                   "(42, 'GAZA', 0, 2.25, 'ZM1', 'Gaza sterilna', 1)");
    }
    // Both helpers go through ui::window, so each call reaches the same magistral window and its
    // Data1 control.
    prescriptions::magrp* magistral() { return ui::window<prescriptions::magrp>(); }
    ui::DataControl* entries() { return magistral()->findChild<ui::DataControl*>("Data1"); }
    QColor boxColour(const QString& box)
    {
        // The tint is read as the box's Base palette colour.
        return magistral()->ctl(box)->palette().color(QPalette::Base);
    }
    QStringList names()
    {
        QStringList out;
        auto* g = magistral()->ctl<ui::DataGrid>("DBGrid1");
        // Collects the column 1 text of every grid row, top to bottom.
        for (int r = 0; r < g->model()->rowCount(); ++r) out << g->text(r, 1);
        return out;
    }
};

TEST_F(Magistral, TheListIsNewestFirstSortsByAHeadingAndTintsByColumnThree)
{
    // Diagnosis "K02" and no drug; the magistral window is reached through the prescriptions
    // window's menu.
    openRecept("K02", "");
    // The menu item shows now that the window exists.
    ASSERT_TRUE(rx->findChild<QAction*>("magistrl")->isVisible());
    chooseMenu(rx, "magistrl");
    ASSERT_TRUE(magistral()->isVisible());
    EXPECT_FALSE(rx->isVisible());
    EXPECT_EQ(names(), (QStringList{"PASTA", "OTOPINA", "GAZA"}));
    auto* g = magistral()->ctl<ui::DataGrid>("DBGrid1");
    EXPECT_FALSE(g->columnVisible(0));
    EXPECT_FALSE(g->columnVisible(5));
    // The price 1.5 is shown with a comma and two decimals.
    EXPECT_EQ(g->model()->data(g->model()->index(0, 2)).toString(), "1,50");
    // The first entry has a positive column 3 only when it is marked; Null and 0 are
    // not.
    const QColor marked(255, 224, 224), plain(216, 216, 255);
    const struct {
        int row;
        QColor colour;
    } tints[] = {{0, plain}, {1, plain}, {2, marked}};
    // Clicking a row moves the current record and retints both boxes. Row 2 is GAZA with Doplata
    // 2.25; rows 0 and 1 hold NULL and 0.
    for (const auto& t : tints) {
        g->clickCell(t.row, 1);
        EXPECT_EQ(boxColour("Text1"), t.colour) << t.row;
        EXPECT_EQ(boxColour("Text2"), t.colour) << t.row;
    }
    // Heading 1 sorts by name; heading 6 leaves that order as it is, and column 0 stays hidden.
    g->clickHeading(1);
    EXPECT_EQ(names(), (QStringList{"GAZA", "OTOPINA", "PASTA"}));
    g->clickHeading(6);
    EXPECT_EQ(names(), (QStringList{"GAZA", "OTOPINA", "PASTA"}));
    EXPECT_FALSE(g->columnVisible(0));
}

TEST_F(Magistral, TheDiagnosisBoxCapitalisesACodeOfALetterAndTwoDigits)
{
    openRecept("", "");
    chooseMenu(rx, "magistrl");
    // Typing "k02" gives "K02" with the cursor after the third character; "k0" is not a full code
    // and stays as typed.
    testsupport::typeInto(magistral(), "Text3", "k02");
    auto* box = magistral()->ctl<QLineEdit>("Text3");
    EXPECT_EQ(box->text(), "K02");
    EXPECT_EQ(box->cursorPosition(), 3);
    testsupport::typeInto(magistral(), "Text3", "k0");
    EXPECT_EQ(box->text(), "k0");
    // Text set directly that has four characters, or a dot in place of a digit, is left lowercase.
    box->setText("k021");
    EXPECT_EQ(box->text(), "k021");
    box->setText("k0.");
    EXPECT_EQ(box->text(), "k0.");
}

TEST_F(Magistral, F12PrintsTheChosenEntryThroughThePrescriptionsWindow)
{
    // The diagnosis arrives lowercase with a subcode. Label4 takes patient 7, Text3 keeps the text
    // as handed over, and only the print uppercases it into Text4.
    openRecept("k05.2", "");
    chooseMenu(rx, "magistrl");
    EXPECT_EQ(magistral()->ctl("Label4")->property("text").toString(), "7");
    EXPECT_EQ(magistral()->ctl("Text3")->property("text").toString(), "k05.2");
    magistral()->ctl<ui::DataGrid>("DBGrid1")->clickCell(1, 1);  // OTOPINA
    // A change of the composition is saved before the print reads it.
    magistral()->ctl<QPlainTextEdit>("Text2")->setPlainText("Sol. 2%");
    // F12 swaps the windows back, saves the edited composition and logs one consumption row for
    // patient 7 that points at entry 40.
    pressKey(magistral(), Qt::Key_F12);
    EXPECT_TRUE(rx->isVisible());
    EXPECT_FALSE(magistral()->isVisible());
    EXPECT_EQ(rxText("Text4"), "K05.2");
    EXPECT_EQ(drawn("Rp", 27), "Sol. 2%");
    EXPECT_EQ(pelko.scalar("SELECT Sastav FROM Magistralni WHERE ID = 40").toString(), "Sol. 2%");
    EXPECT_EQ(pelko.rows("SELECT Sfp, SifraLijeka, Pakiranje, Dg FROM RpPotrosnja"),
              (std::vector<std::vector<db::Value>>{{7, 40, 99999, "K05.2"}}));

    // Esc, the back item and the close button all go back to the prescriptions
    // window, an edited name saved.
    chooseMenu(rx, "magistrl");
    // A name edited before Esc is saved; the back item "povr" and the close button then show the
    // same return to the prescriptions window.
    magistral()->ctl<QPlainTextEdit>("Text1")->setPlainText("OTOPINA NOVA");
    pressKey(magistral(), Qt::Key_Escape);
    EXPECT_TRUE(rx->isVisible());
    EXPECT_FALSE(magistral()->isVisible());
    EXPECT_EQ(pelko.scalar("SELECT Naziv FROM Magistralni WHERE ID = 40").toString(), "OTOPINA NOVA");
    chooseMenu(rx, "magistrl");
    chooseMenu(magistral(), "povr");
    EXPECT_TRUE(rx->isVisible());
    chooseMenu(rx, "magistrl");
    testsupport::closeButton(magistral());
    EXPECT_TRUE(rx->isVisible());
    EXPECT_FALSE(magistral()->isVisible());
}

TEST_F(Magistral, TheChartsLinkOpensTheOverviewOfTheChartsPatient)
{
    // installWindows registers the real windows, so the main window's "al2(11)" opens the chart
    // and the chart's "al1(3)" opens the overview.
    app::installWindows();
    addDrug({.name = "AMOKSICILIN", .sifra = "J01CA04001"});
    pelko.exec("INSERT INTO RpSifraLijeka (ID, SifraLijeka) VALUES (1, 'J01CA04001')");
    pelko.exec("INSERT INTO RpPakiranje (ID, Pakiranje, Brp) VALUES (1, 'Orig. pak. I', 1)");
    pelko.exec("INSERT INTO RpSignatura (ID, Signatura) VALUES (1, '3x1 tbl.')");
    // One log line for patient 7 that joins to a drug, a package and a signature, so the
    // overview's first row is that drug.
    pelko.exec("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura, Dg, Oznaka) "
               "VALUES (7, '2024-03-01', 1, 1, 1, 'K02', 0)");
    testsupport::press(mainWindow, "al2(11)");
    ui::Window* chart = ui::loadedWindow("karton");
    ASSERT_TRUE(chart && chart->isVisible());
    ASSERT_FALSE(chart->ctl("al1(3)")->isHidden());
    testsupport::press(chart, "al1(3)");
    auto* overview = ui::loadedWindow<prescriptions::potrpup>();
    ASSERT_TRUE(overview && overview->isVisible());
    EXPECT_FALSE(chart->isVisible());
    EXPECT_EQ(overview->gridCaption(), "Recepti");
    EXPECT_EQ(overview->ctl<ui::DataGrid>("DBGrid1")->text(0, 1), "AMOKSICILIN");
    pressKey(overview, Qt::Key_Escape);
    EXPECT_TRUE(chart->isVisible());
}

// ---- the overview ----

class Overview : public Magistral {
protected:
    Overview()
    {
        // RpSifraLijeka IDs 1 and 3 join to drugs in the drug table, while ID 2 holds a code with
        // no drug, so lines using it drop out of the join.
        addDrug({.name = "AMOKSICILIN", .sifra = "J01CA04001"});
        addDrug({.name = "IBUPROFEN", .sifra = "M01AE01001"});
        pelko.exec("INSERT INTO RpSifraLijeka (ID, SifraLijeka) VALUES (1, 'J01CA04001'), (2, 'X-NEMA'), "
                   "(3, 'M01AE01001')");
        pelko.exec("INSERT INTO RpPakiranje (ID, Pakiranje, Brp) VALUES (1, 'Orig. pak. I', 1)");
        pelko.exec("INSERT INTO RpSignatura (ID, Signatura) VALUES (1, '3x1 tbl.')");
        const struct {
            int sfp;
            const char* day;
            int drug, package, signature;
            const char* dg;
        } lines[] = {
            {7, "2024-03-01", 1, 1, 1, "K02"},     // shown
            {7, "2024-03-05", 3, 1, 1, "K04.7"},   // shown, the newest
            {7, "2024-03-02", 2, 1, 1, "K02"},     // its drug is not in the drug table
            {7, "2024-03-03", 1, 5, 1, "K02"},     // no package entry
            {7, "2024-03-04", 1, 1, 6, "K02"},     // no signature entry
            {8, "2024-03-06", 1, 1, 1, "K02"},     // another patient
            {7, "2024-02-01", 40, 99999, 0, "K05"},  // magistral, shown
            {7, "2024-02-03", 42, 99999, 0, "T14"},  // magistral, shown, the newest
            {7, "2024-02-02", 99, 99999, 0, "K05"},  // magistral entry removed
        };
        for (const auto& l : lines)
            pelko.exec("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura, Prevencija, Dg, "
                       "PreporukaDrSifra, Oznaka) VALUES (?, ?, ?, ?, ?, 'P', ?, '', 0)",
                       {l.sfp, l.day, l.drug, l.package, l.signature, l.dg});
        // Two referrals for patient 7; the referrals view lists one of them.
        pelko.exec("INSERT INTO Uputnice (SifPac, Datum, SifraDjel, Djelatnost, Ustanova, Dg, TraziSe, VrUp) VALUES "
                   "(7, '2024-01-10', '1030100', 'ORALNA KIRURGIJA', 'KB DUBRAVA', 'K01', 'Ekstrakcija', 3), "
                   "(7, '2024-01-12', '1030200', 'ORTODONCIJA', 'KBC', 'K07', 'Pregled', 50)");
        chart = ui::window<ChartStandInWindow>();
    }
    prescriptions::potrpup* overview() { return ui::window<prescriptions::potrpup>(); }
    ui::DataGrid* grid() { return overview()->ctl<ui::DataGrid>("DBGrid1"); }
    ui::DataControl* lines() { return overview()->findChild<ui::DataControl*>("Data1"); }
    // The chart's link: the patient into Label1, the overview shown, the chart hidden.
    void openFromChart(const QString& patient = "7")
    {
        chart->showWindow();
        // The patient goes into Label1 before openFrom, because the overview loads the lines of
        // whoever is in Label1 when it opens.
        overview()->ctl("Label1")->setProperty("text", patient);
        ui::openFrom(chart, overview());
    }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < grid()->model()->rowCount(); ++r) out << grid()->text(r, c);
        return out;
    }
    // The menu item of the view currently shown is disabled; the other two are enabled.
    bool enabled(const QString& item) { return overview()->findChild<QAction*>(item)->isEnabled(); }
    ChartStandInWindow* chart = nullptr;
};

TEST_F(Overview, EachViewListsTheJoinedLinesOfThePatientNewestCurrent)
{
    // The shown lines run oldest to newest, and position 1 puts the current record on the newest:
    // IBUPROFEN here, GAZA in the magistral view.
    openFromChart();
    EXPECT_FALSE(chart->isVisible());
    EXPECT_EQ(overview()->gridCaption(), "Recepti");
    EXPECT_EQ(column(1), (QStringList{"AMOKSICILIN", "IBUPROFEN"}));
    EXPECT_EQ(column(5), (QStringList{"J01CA04001", "M01AE01001"}));
    EXPECT_EQ(lines()->position(), 1);
    EXPECT_FALSE(grid()->columnVisible(9));
    EXPECT_FALSE(enabled("rcp"));
    EXPECT_TRUE(enabled("magisrp"));
    EXPECT_TRUE(enabled("uptn"));

    EXPECT_EQ(grid()->palette().color(QPalette::Text), QColor(0, 0, 128));

    chooseMenu(overview(), "magisrp");
    EXPECT_EQ(overview()->gridCaption(), "Magistralni recepti");
    EXPECT_EQ(column(1), (QStringList{"OTOPINA", "GAZA"}));
    // Its pale green text stands on the window's dark blue, where it can be read.
    EXPECT_EQ(grid()->palette().color(QPalette::Text), QColor(240, 255, 240));
    EXPECT_EQ(grid()->palette().color(QPalette::Base), QColor(0, 0, 64));
    EXPECT_EQ(lines()->position(), 1);
    EXPECT_FALSE(grid()->columnVisible(6));
    EXPECT_TRUE(enabled("rcp"));
    EXPECT_FALSE(enabled("magisrp"));

    chooseMenu(overview(), "uptn");
    EXPECT_EQ(overview()->gridCaption(), "Uputnice");
    EXPECT_EQ(grid()->palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_NE(grid()->palette().color(QPalette::Base), QColor(0, 0, 64));
    // Only one referral row remains; column 2 shows its department code 1030100.
    EXPECT_EQ(column(1), QStringList{"B1"});
    EXPECT_EQ(column(2), QStringList{"1030100"});
    EXPECT_FALSE(enabled("uptn"));
    // The column the magistral view hid is shown again; each view hides its own key.
    EXPECT_TRUE(grid()->columnVisible(6));
    EXPECT_FALSE(grid()->columnVisible(7));
    chooseMenu(overview(), "rcp");
    EXPECT_TRUE(grid()->columnVisible(7));
    EXPECT_FALSE(grid()->columnVisible(9));
    // The prescriptions view restores a name column of at least 2700 twips after the narrower
    // referrals layout.
    EXPECT_GE(grid()->columnWidth(1), ui::twipsToPixels(2700));  // not the referrals' narrow column
    EXPECT_EQ(column(1), (QStringList{"AMOKSICILIN", "IBUPROFEN"}));
    chooseMenu(overview(), "uptn");
    // A double-click on a referral opens nothing.
    grid()->doubleClickCell(0, 1);
    EXPECT_TRUE(overview()->isVisible());
    EXPECT_FALSE(rx && rx->isVisible());

    pressKey(overview(), Qt::Key_Escape);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_FALSE(overview()->isVisible());
}

TEST_F(Overview, APatientWithoutPrescriptionsGetsAnEmptyViewAndNothingToDelete)
{
    // Patient 12 has no lines. The grid stays empty, and "brisizev" is run with no dialog
    // scripted.
    openFromChart("12");
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_FALSE(enabled("rcp"));
    EXPECT_TRUE(enabled("magisrp"));
    EXPECT_TRUE(enabled("uptn"));
    chooseMenu(overview(), "brisizev");  // asks nothing
    // An empty label counts as no patient.
    openFromChart("");
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    testsupport::closeButton(overview());
    EXPECT_TRUE(chart->isVisible());
    EXPECT_FALSE(overview()->isVisible());
    // Closing hides the overview but keeps it loaded; the same instance is still returned by name.
    EXPECT_EQ(ui::loadedWindow("potrpup"), overview());
}

TEST_F(Overview, DeletingAsksOnceAndStrikesOnlyTheLogRow)
{
    openFromChart();
    const struct {
        const char* menu;
        QString question;
        QString table;
    } views[] = {
        {"rcp", QString::fromUtf8("Želite li iz evidencije potrošnje izbrisati lijek IBUPROFEN od 05.03.2024 ?"),
         "RpPotrosnja"},
        {"magisrp",
         QString::fromUtf8("Želite li iz evidencije potrošnje izbrisati magistralni lijek GAZA od 03.02.2024 ?"),
         "RpPotrosnja"},
        {"uptn", QString::fromUtf8("Želite li iz evidencije potrošnje izbrisati uputnicu za 1030100 od 10.01.2024 ?"),
         "Uputnice"},
    };
    for (const auto& v : views) {
        // The guard skips the first view, which is already current with its item disabled. Each
        // question names the newest line of the view.
        if (enabled(v.menu)) chooseMenu(overview(), v.menu);
        const int before = grid()->model()->rowCount();
        const qint64 all = pelko.scalar("SELECT count(*) FROM " + v.table).toInt();
        // Cancel must leave grid and table alone; Ok then removes one grid row and exactly one
        // table row.
        dialogs.message(ui::Answer::Cancel, v.question);
        chooseMenu(overview(), "brisizev");
        EXPECT_EQ(grid()->model()->rowCount(), before) << v.menu;
        dialogs.message(ui::Answer::Ok, v.question);
        chooseMenu(overview(), "brisizev");
        EXPECT_EQ(dialogs.shown().back().title, "Brisanje iz evidencije");
        EXPECT_EQ(grid()->model()->rowCount(), before - 1) << v.menu;
        EXPECT_EQ(pelko.scalar("SELECT count(*) FROM " + v.table).toInt(), all - 1) << v.menu;
    }
    // The RpSifraLijeka code table keeps its three rows, and the one removed referral is the
    // Ekstrakcija row.
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM RpSifraLijeka").toInt(), 3);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Uputnice WHERE TraziSe = 'Ekstrakcija'").toInt(), 0);
}

TEST_F(Overview, APrescriptionLineOpensThePrescriptionsWindowOnItsDrug)
{
    // The chooser code is preset and checked at the end, to show that opening from a line leaves
    // it untouched.
    core::state().chooserReturnCode = 6;
    openFromChart();
    // Row 1 is the newest prescription line, whose diagnosis K04.7 and drug M01AE01001 must reach
    // the prescriptions window.
    grid()->doubleClickCell(1, 1);  // IBUPROFEN of 05.03.2024, below the first drug of the list
    rx = ui::loadedWindow<prescriptions::recept>();
    ASSERT_TRUE(rx);
    EXPECT_TRUE(rx->isVisible());
    EXPECT_FALSE(overview()->isVisible());
    EXPECT_EQ(rxText("Label2"), "7");
    EXPECT_EQ(rxText("Text4"), "K04.7");
    auto* msf = rx->ctl<ui::FlexGrid>("msf");
    EXPECT_TRUE(msf->isVisible());
    // The drug grid sits on that drug's row beyond the first, with the selection spanning columns
    // 0 to 2 of that row.
    EXPECT_GT(msf->row(), 1);
    EXPECT_EQ(msf->textMatrix(msf->row(), 8), "M01AE01001");
    EXPECT_EQ(msf->col(), 0);
    EXPECT_EQ(msf->rowSel(), msf->row());
    EXPECT_EQ(msf->colSel(), 2);
    EXPECT_EQ(rx->drugs()->value(7).toString(), "M01AE01001");
    EXPECT_EQ(core::state().chooserReturnCode, 6);
}

TEST_F(Overview, AMagistralLineOpensTheMagistralWindowOverTheOverview)
{
    openFromChart();
    chooseMenu(overview(), "magisrp");
    // Row 0 is OTOPINA, dated 01.02.2024 with diagnosis K05. The magistral window opens on top and
    // the overview stays visible.
    grid()->doubleClickCell(0, 1);  // OTOPINA, K05
    EXPECT_TRUE(magistral()->isVisible());
    EXPECT_TRUE(overview()->isVisible());
    EXPECT_EQ(magistral()->ctl("Label4")->property("text").toString(), "7");
    EXPECT_EQ(magistral()->ctl("Text3")->property("text").toString(), "K05");
    EXPECT_EQ(entries()->value(4).toString(), "MG1");

    // Esc leads to the prescriptions window; the overview stays and shows
    // "Recepti" when it is activated again.
    pressKey(magistral(), Qt::Key_Escape);
    rx = ui::loadedWindow<prescriptions::recept>();
    ASSERT_TRUE(rx);
    EXPECT_TRUE(rx->isVisible());
    EXPECT_TRUE(overview()->isVisible());
    overview()->showWindow();
    EXPECT_EQ(overview()->gridCaption(), "Recepti");

    // An entry without a code opens nothing.
    pelko.exec("UPDATE Magistralni SET Sifra = '' WHERE ID = 42");
    chooseMenu(overview(), "magisrp");
    magistral()->hide();
    grid()->doubleClickCell(1, 1);
    EXPECT_FALSE(magistral()->isVisible());
}

TEST_F(Overview, AMagistralPrintFromTheOverviewBelongsToTheOverviewsPatient)
{
    // Patient 9 has a PASTA line. The prescriptions window last held patient 7, so the print must
    // switch to patient 9: name, composition, Label2, patient data and the log's Sfp.
    pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, MB) VALUES (9, 'KOVAČ', 'IVO', '987654321')");
    pelko.exec("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura, Dg, Oznaka) "
               "VALUES (9, '2024-02-01', 41, 99999, 0, 'K05', 0)");
    // The prescriptions window last worked on patient 7.
    openRecept("K02", "AMOKSICILIN");
    rx->hide();
    openFromChart("9");
    chooseMenu(overview(), "magisrp");
    grid()->doubleClickCell(0, 1);
    pressKey(magistral(), Qt::Key_F12);
    EXPECT_EQ(drawn("Rp", 4), "IVO KOVAČ");
    EXPECT_EQ(drawn("Rp", 27), "Pasta ad alveolam");
    EXPECT_EQ(rxText("Label2"), "9");
    EXPECT_EQ(core::state().patientData.text(5), "987654321");
    EXPECT_EQ(pelko.scalar("SELECT Sfp FROM RpPotrosnja ORDER BY ID DESC").toInt(), 9);
    EXPECT_TRUE(rx->isVisible());
    EXPECT_TRUE(overview()->isVisible());
}

}  // namespace
}  // namespace prescriptionstest
