// The non-standard procedures register, driven by window and control names with
// the test dialog service, a settable clock and a recording printer.
#include "core/cases/cases.h"
#include "core/loaders/catalogue_loader.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "procedures/izvanstand.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::chooseMenu;
using testsupport::press;
using testsupport::typeInto;
using Rows = std::vector<std::vector<db::Value>>;

class MainWindow : public ui::Window {
public:
    MainWindow() : ui::Window("prijem") {}
};

class NonStandard : public ::testing::Test {
protected:
    NonStandard()
    {
        core::resetState();
        print::resetHandOver();
        print::resetPrinterSelection();
        // The clock is pinned to 15.03.2024 10:00, so "today" reads 15.03.24 in the date box and
        // 15.03.2024 on the consent form.
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        // The recording printer is installed as the only printer, at index 0, so every document
        // the window prints lands in its record.
        print::PrinterHub::instance().install({printer}, 0);
        // The lambda reads visitDate through the captured this each time it runs. A test can
        // therefore change visitDate before open(), and the next activation sees the new value.
        core::setCurrentVisitSource([this] { return core::CurrentVisitParts{"17", visitDate}; });
        // The consent-form test expects these indices on the page: 0 as the practice name, 1 as
        // the address, 24 after "OIB:", 32 after "Telefon:", and 5 before the print date.
        auto& pd = core::state().practiceData;
        pd[0] = QString("Ordinacija dentalne medicine Ana Zubić");
        pd[1] = QString("Korzo 5, Rijeka");
        pd[5] = QString("Rijeka");
        pd[24] = QString("12345678901");
        pd[32] = QString("051 123 456");
        // The birth date is an ISO string, and activation is expected to show it as 07.05.1980.
        patient(1234, "HORVAT", "IVAN", "1980-05-07", "123456789");
        // The catalogue loader of the main window's start fills the list and so
        // creates the window.
        procedures::installNonStandardHooks();
        // By the time the constructor returns, the list already holds every catalogue record while
        // the window is still hidden, which the first test checks before calling open().
        core::loadDtpTable();
    }
    // Windows are destroyed and pending events flushed before the hooks and visit source are
    // cleared. The visit source captures this, so it must not outlive the fixture. The printer,
    // hand-over, clock and state are reset last.
    ~NonStandard() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        core::windowHooks() = {};
        core::setCurrentVisitSource(nullptr);
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        pclock::reset();
        core::resetState();
    }
    // Only slots 0, 1, 2, 3 and 5 of patientData are written. born is a db::Value, so a test can
    // pass text that is not a date, such as "nepoznat".
    void patient(qint64 id, const QString& surname, const QString& first, const db::Value& born, const QString& mbo)
    {
        auto& p = core::state().patientData;
        p[0] = id;
        p[1] = surname;
        p[2] = first;
        p[3] = born;
        p[5] = mbo;
    }
    // The main window is shown first and the register is opened from it. Tests can then check that
    // closing the register brings the main window back.
    procedures::izvanstand* open()
    {
        ui::window<MainWindow>()->showWindow();
        ui::openFrom(ui::window<MainWindow>(), w());
        return w();
    }
    // The registry is looked up on each call, so after an unload and reload this returns the new
    // window.
    procedures::izvanstand* w() { return ui::window<procedures::izvanstand>(); }
    // The Text1 array is indexed as fill() types it: 0 to 4 are the procedure boxes, 5 is the
    // amount and 6 is the date.
    QString box(int i) { return w()->ctl<QLineEdit>("Text1", i)->text(); }
    QString label(int i) { return w()->ctl<QLabel>("Label1", i)->text(); }
    // All five procedure boxes are cleared and only the given ones are typed, so extra list
    // entries past five are ignored. The amount is always typed, even when empty. A default date
    // is a null QString, which leaves the date box as activation set it; for example, fill({"A"},
    // "100") keeps 14.03.24.
    void fill(const QStringList& procedures, const QString& amount, const QString& date = {})
    {
        for (int i = 0; i < 5; ++i) {
            w()->ctl<QLineEdit>("Text1", i)->clear();
            if (i < procedures.size()) typeInto(w(), QString("Text1(%1)").arg(i), procedures[i]);
        }
        typeInto(w(), "Text1(5)", amount);
        if (!date.isNull()) typeInto(w(), "Text1(6)", date);
    }
    // The default query returns every row in ID order, so saved rows compare in the order they
    // were entered.
    Rows rows(const QString& sql = "SELECT * FROM IzvanstandPostupci ORDER BY ID")
    {
        db::Database d("Pelko.mdb");
        return d.rows(sql);
    }
    // Rows are written straight to the table without the window, for patient 1 named ANA with one
    // procedure and amount 100. The delete confirmation "DRUGI ANA" is built from these values.
    void addRow(const QString& datum, const QString& surname)
    {
        db::Database d("Pelko.mdb");
        d.exec("INSERT INTO IzvanstandPostupci (IDPac, Datum, Prezime, Ime, DatRodj, MBO, Postupak1, Postupak2, "
               "Postupak3, Postupak4, Postupak5, Iznos) VALUES (1, ?, ?, 'ANA', NULL, '', 'Izbjeljivanje', '', '', "
               "'', '', 100)",
               {datum, surname});
    }
    // Empty text operations are dropped and order is kept, so indexOf and mid can find a heading
    // and the lines printed after it.
    QStringList printed() const
    {
        QStringList out;
        for (const print::TextOp& t : printer->texts())
            if (!t.text.isEmpty()) out << t.text;
        return out;
    }

    testsupport::ProgramFolder folder;
    // Each dialog an action shows is scripted on dlg before the action; shown() and messages()
    // report what actually appeared.
    testsupport::ScriptedDialogs dlg;
    std::shared_ptr<print::RecordingPrinter> printer;
    // This is the visit date activation puts in the date box. One test clears it to see the clock
    // date used instead.
    QString visitDate = "14.03.24";
};

TEST_F(NonStandard, TheCatalogueFillsTheListAndActivationShowsThePatientAndTheVisitDate)
{
    auto* list = w()->ctl<QListWidget>("List1");
    // The window already exists from the catalogue load but has not been shown.
    EXPECT_FALSE(w()->isVisible());
    ASSERT_EQ(list->count(), core::state().dtpTable.recordCount());
    // List index 0 holds catalogue record 1, shown as code, two spaces, then name.
    EXPECT_EQ(list->item(0)->text(), core::state().dtpTable.code(1) + "  " + core::state().dtpTable.name(1));

    open();
    EXPECT_EQ(w()->windowTitle(), "Izvanstandardni postupci");
    EXPECT_EQ(label(11), "HORVAT");
    EXPECT_EQ(label(12), "IVAN");
    EXPECT_EQ(label(13), "123456789");
    EXPECT_EQ(label(14), "07.05.1980");
    EXPECT_EQ(label(15), "1234");
    EXPECT_EQ(box(6), "14.03.24");

    // Without a visit date the date box takes today's date.
    chooseMenu(w(), "povr");
    // The "povr" entry is chosen before reopening, so the second open() runs activation again,
    // this time with an empty visit date.
    visitDate.clear();
    open();
    EXPECT_EQ(box(6), "15.03.24");

    // The grid: the key and the patient id hidden, the rest laid out, read-only.
    auto* grid = w()->ctl<ui::DataGrid>("DBGrid1");
    // There are 13 columns. Columns 0 and 1 are hidden, and the model refuses edits until the
    // "omog" entry enables them.
    EXPECT_FALSE(grid->columnVisible(0));
    EXPECT_FALSE(grid->columnVisible(1));
    EXPECT_TRUE(grid->columnVisible(2));
    EXPECT_EQ(grid->columnCount(), 13);
    EXPECT_FALSE(grid->gridModel()->allowUpdate());
}

TEST_F(NonStandard, TheSaveChecksTheBoxesInOrderAndWritesNothingOnAFailure)
{
    open();
    struct Case {
        QStringList procedures;
        QString amount;
        QString date;
        QString message;
    };
    // The cases run in order against one window: procedure check, then date, then amount present,
    // then amount format. Case two gives both no procedure and a bad date and expects the
    // procedure message. Case four gives a bad date and no amount and expects the date message. A
    // procedure in the second box alone still fails the procedure check. "12,5,0", with two
    // commas, fails the format check.
    const Case cases[] = {
        {{"", "Izbjeljivanje 11"}, "100", "14.03.24",
         "Molim najprije izaberite ili upišite barem jedan izvanstandardni postupak!"},
        // The procedure check comes before the date check.
        {{}, "", "31.02.24", "Molim najprije izaberite ili upišite barem jedan izvanstandardni postupak!"},
        {{"Izbjeljivanje 11"}, "100", "31.02.24", "Neispravno upisan datum. Molim ispravite!"},
        {{"Izbjeljivanje 11"}, "", "31.02.24", "Neispravno upisan datum. Molim ispravite!"},
        {{"Izbjeljivanje 11"}, "", "14.03.24", "Molim upišite naplaćeni iznos!"},
        {{"Izbjeljivanje 11"}, "sto kuna", "14.03.24",
         "Naplaćeni iznos nije u upisan u ispravnom formatu (mora biti broj)!"},
        {{"Izbjeljivanje 11"}, "12,5,0", "14.03.24",
         "Naplaćeni iznos nije u upisan u ispravnom formatu (mora biti broj)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " / " + c.amount.toStdString());
        fill(c.procedures, c.amount, c.date);
        dlg.message(ui::Answer::Ok, c.message);
        press(w(), "Command1");
        // A failed check keeps the window open, and the message shows with an empty title.
        EXPECT_TRUE(w()->isVisible());
        EXPECT_EQ(dlg.shown().back().title, "");
    }
    EXPECT_TRUE(rows().empty());
}

TEST_F(NonStandard, ASaveStoresEveryFieldClosesTheWindowAndKeepsTheBoxesForTheNextPatient)
{
    open();
    fill({"Izbjeljivanje 11", "", "Ljuskica 21"}, "1.234,50");
    // A save closes the register and shows the main window again.
    press(w(), "Command1");
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(ui::window<MainWindow>()->isVisible());
    // The row stores the visit date 14.03.24 as 2024-03-14, the birth date as given, and each
    // empty procedure box as "". The amount "1.234,50" is stored as 1234.5: the point groups
    // thousands and the comma is the decimal mark.
    EXPECT_EQ(rows(), (Rows{{1, 1234, "2024-03-14", "HORVAT", "IVAN", "1980-05-07", "123456789", "Izbjeljivanje 11", "",
                             "Ljuskica 21", "", "", 1234.5}}));

    // The next patient: a birth date that is no date, another visit date; the boxes
    // still hold the last saved procedures and amount.
    patient(77, "KOVAČ", "MARIJA", QString("nepoznat"), "987654321");
    // The birth label shows "nepoznat" unchanged, while the save below stores it as Null.
    visitDate = "15.03.24";
    open();
    EXPECT_EQ(label(11), "KOVAČ");
    EXPECT_EQ(label(14), "nepoznat");
    EXPECT_EQ(box(6), "15.03.24");
    EXPECT_EQ(box(0), "Izbjeljivanje 11");
    EXPECT_EQ(box(2), "Ljuskica 21");
    EXPECT_EQ(box(5), "1.234,50");

    // An amount with the decimal comma; a date typed as six digits.
    fill({"Navlaka 36"}, "12,50", "150324");
    // The six digits 150324 are read as 15.03.24 and stored as 2024-03-15.
    press(w(), "Command1");
    const Rows saved = rows("SELECT IDPac, Datum, Prezime, Ime, DatRodj, MBO, Postupak1, Postupak2, Iznos FROM "
                            "IzvanstandPostupci WHERE ID = 2");
    EXPECT_EQ(saved, (Rows{{77, "2024-03-15", "KOVAČ", "MARIJA", db::Value(), "987654321", "Navlaka 36", "", 12.5}}));

    // The grid shows the saved rows without a reload.
    EXPECT_EQ(w()->ctl<ui::DataGrid>("DBGrid1")->dataControl()->rowCount(), 2);

    // How typed amounts read: a lone point is a decimal point, points that group
    // thousands are grouping.
    const std::pair<QString, double> amounts[] = {{"12.50", 12.5}, {"1.234", 1234}, {" 7 ", 7}};
    // Each pass reopens with the boxes still holding the last save, so only the amount changes.
    // Every save adds a row, so the highest ID is the one just written. For example, "12.50" has
    // two digits after a lone point and reads 12.5, "1.234" has three and reads 1234, and " 7 " is
    // trimmed to 7.
    for (const auto& [typed, value] : amounts) {
        open();
        typeInto(w(), "Text1(5)", typed);
        press(w(), "Command1");
        EXPECT_EQ(rows("SELECT Iznos FROM IzvanstandPostupci ORDER BY ID DESC LIMIT 1").at(0).at(0).toDouble(), value)
            << typed.toStdString();
    }
}

TEST_F(NonStandard, DoubleClicksFillTheFirstEmptyBoxesAndEmptyABox)
{
    open();
    auto* list = w()->ctl<QListWidget>("List1");
    ASSERT_GE(list->count(), 6);
    QStringList chosen;
    // The entries are taken out of list order, so the boxes filling 0 to 4 in turn shows placement
    // follows the boxes, not the list position.
    for (int i : {3, 0, 5, 1, 2, 4}) chosen << list->item(i)->text();
    for (int i = 0; i < 5; ++i) testsupport::clickListEntry(w(), "List1", chosen[i], true);
    // Once the fifth box is filled, focus moves on to the amount box.
    EXPECT_EQ(w()->focusWidget()->objectName(), "Text1(5)");
    // The sixth finds no empty box.
    testsupport::clickListEntry(w(), "List1", chosen[5], true);
    // The sixth choice changed nothing, because every procedure box was full.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(box(i), chosen[i]);

    // A double click empties a box; the next choice goes into it.
    QTest::mouseDClick(w()->ctl<QLineEdit>("Text1", 2), Qt::LeftButton);
    // A double click on box 2 empties it, and the next list choice goes into the first empty box,
    // which is now box 2.
    EXPECT_EQ(box(2), "");
    testsupport::clickListEntry(w(), "List1", chosen[5], true);
    EXPECT_EQ(box(2), chosen[5]);

    // The date box emptied by a double click fails the date check.
    typeInto(w(), "Text1(5)", "50");
    // Procedures are already filled and an amount is typed, so only the emptied date can fail
    // here.
    QTest::mouseDClick(w()->ctl<QLineEdit>("Text1", 6), Qt::LeftButton);
    EXPECT_EQ(box(6), "");
    dlg.message(ui::Answer::Ok, "Neispravno upisan datum. Molim ispravite!");
    press(w(), "Command1");
    EXPECT_TRUE(rows().empty());
}

TEST_F(NonStandard, DeleteAsksOnTheOverviewAndEditsWaitForPermission)
{
    // Three rows are inserted behind the window's back. The window is unloaded and rebuilt so the
    // grid reads them.
    addRow("2024-03-01", "PRVI");
    addRow("2024-02-01", "DRUGI");
    addRow("2024-03-10", "TRECI");
    ui::unload<procedures::izvanstand>();
    core::loadDtpTable();
    open();
    auto* tabs = w()->ctl<QTabWidget>("SSTab1");
    auto* data = w()->ctl<ui::DataGrid>("DBGrid1")->dataControl();
    // The grid opens on its last row.
    EXPECT_EQ(data->value("Prezime").toString(), "TRECI");

    // On the first tab, with no record marked, "izbr" asks for a record to be marked, switches to
    // the grid tab and deletes nothing.
    tabs->setCurrentIndex(0);
    dlg.message(ui::Answer::Ok, "Molim najprije u tablici označite evidenciju!");
    chooseMenu(w(), "izbr");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(rows().size(), 3u);

    // The click makes DRUGI the current row, and its date 2024-02-01 appears in the question as
    // 01.02.2024, followed by surname and first name.
    w()->ctl<ui::DataGrid>("DBGrid1")->clickCell(0, 3);
    EXPECT_EQ(data->value("Prezime").toString(), "DRUGI");
    // Answering Cancel keeps all three rows.
    dlg.message(ui::Answer::Cancel, "Želite li izbrisati evidenciju od 01.02.2024 za pacijenta DRUGI ANA?");
    chooseMenu(w(), "izbr");
    EXPECT_EQ(rows().size(), 3u);
    dlg.message(ui::Answer::Ok, "Želite li izbrisati evidenciju od 01.02.2024 za pacijenta DRUGI ANA?");
    chooseMenu(w(), "izbr");
    // After an Ok, a dialog titled "Potvrda brisanja" is the last shown, the row is gone, and the
    // grid rests on TRECI.
    EXPECT_EQ(dlg.shown().back().title, "Potvrda brisanja");
    EXPECT_EQ(rows("SELECT Prezime FROM IzvanstandPostupci ORDER BY ID"), (Rows{{"PRVI"}, {"TRECI"}}));
    EXPECT_EQ(data->value("Prezime").toString(), "TRECI");

    // A row without a surname is passed over without a word.
    {
        db::Database d("Pelko.mdb");
        // The surname of the current last row is emptied in the table, then the grid is refreshed
        // and moved to that row before deleting.
        d.exec("UPDATE IzvanstandPostupci SET Prezime = '' WHERE Prezime = 'TRECI'");
    }
    data->refresh();
    data->moveLast();
    chooseMenu(w(), "izbr");
    EXPECT_EQ(rows().size(), 2u);

    // The grid starts read-only. "omog" shows its message, switches to tab 1 and turns editing on.
    tabs->setCurrentIndex(0);
    EXPECT_FALSE(w()->ctl<ui::DataGrid>("DBGrid1")->gridModel()->allowUpdate());
    dlg.message(ui::Answer::Ok, "Možete vršiti promjene u tablici!");
    chooseMenu(w(), "omog");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(w()->ctl<ui::DataGrid>("DBGrid1")->gridModel()->allowUpdate());
}

TEST_F(NonStandard, EscAndTheCloseButtonGoBackWithoutSaving)
{
    // Way 0 uses the Esc key and way 1 the window's close button. Both must leave without writing
    // a row.
    for (int way = 0; way < 2; ++way) {
        open();
        typeInto(w(), "Text1(0)", "Izbjeljivanje");
        if (way == 0)
            testsupport::pressKey(w(), Qt::Key_Escape);
        else
            testsupport::closeButton(w());
        EXPECT_FALSE(w()->isVisible());
        EXPECT_TRUE(ui::window<MainWindow>()->isVisible());
        // Closing keeps what was typed, so the next open shows it again.
        EXPECT_EQ(box(0), "Izbjeljivanje");
    }
    EXPECT_TRUE(rows().empty());
}

TEST_F(NonStandard, TheConsentFormPrintsThePatientAndTheProceduresOnlyWhenThereAreAny)
{
    open();
    chooseMenu(w(), "sugl");
    // With no procedure boxes filled, one document named Suglasnost is printed, in portrait, and
    // the procedures heading is left out.
    ASSERT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"Suglasnost"});
    const QStringList bare = printed();
    EXPECT_TRUE(bare.contains("Ordinacija dentalne medicine Ana Zubić"));
    EXPECT_TRUE(bare.contains("Korzo 5, Rijeka"));
    EXPECT_TRUE(bare.contains("Telefon: 051 123 456"));
    EXPECT_TRUE(bare.contains("OIB: 12345678901"));
    // The patient line is first name, surname, ", r." and the birth date in dd.MM.yyyy.
    EXPECT_TRUE(bare.contains("IVAN HORVAT, r. 07.05.1980"));
    EXPECT_TRUE(bare.contains("Rijeka, 15.03.2024"));
    EXPECT_FALSE(bare.contains("Učinjeni postupci:"));
    EXPECT_EQ(printer->orientation(), print::portrait);

    printer->clear();
    fill({"Izbjeljivanje 11", "", "Ljuskica 21"}, "");
    // Box 1 is empty between the two filled boxes. Under the heading, the filled ones follow
    // directly in box order, and the empty box adds no line.
    chooseMenu(w(), "sugl");
    const QStringList full = printed();
    const qsizetype heading = full.indexOf("Učinjeni postupci:");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(full.mid(heading + 1, 2), (QStringList{"Izbjeljivanje 11", "Ljuskica 21"}));
    // The engine empties the values after the print.
    EXPECT_EQ(print::handOver().printValues[6].toString(), "");
    // Printing the form saves nothing to the register.
    EXPECT_TRUE(rows().empty());

    // A printer that refuses the job says so.
    printer->failNextDocument("Pisač nije dostupan.");
    // The printer's refusal text is expected inside the message shown to the user.
    dlg.message(ui::Answer::Ok);
    chooseMenu(w(), "sugl");
    EXPECT_TRUE(dlg.messages().last().contains("Pisač nije dostupan."));
}

}  // namespace
