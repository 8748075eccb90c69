// The invoice window driven by control names: activation and the current invoice,
// the item lists and the lock of printed invoices, the start-up, the modes, the
// links and keys, and the way back.
#include "invoicefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace invoicestest {
namespace {

using testsupport::chooseMenu;
using testsupport::press;
using testsupport::pressKey;

// With no invoices the three item and invoice grids are empty, yet the window still counts an
// invoice as open. Deleting (al3(0)), renumbering (prombrac) and opening patient data (al4) are
// each pressed with no answer queued.
TEST_F(InvoiceWindowTest, AnEmptyRegisterShowsNothingAndItsCommandsDoNothing)
{
    open();
    EXPECT_EQ(w->Data1->rowCount(), 0);
    EXPECT_EQ(w->Data3->rowCount(), 0);
    EXPECT_EQ(w->Data5->rowCount(), 0);
    EXPECT_TRUE(w->invoiceOpen());
    press(w, "al3(0)");
    chooseMenu(w, "prombrac");
    press(w, "al4");
    // No dialog appeared, so each command returned before its first question; with a row present,
    // the delete and renumber commands both ask one first.
    EXPECT_TRUE(dialogs.shown().empty());
    // The price list of a new practice is the demo list.
    EXPECT_GT(w->Data2->rowCount(), 0);
}

TEST_F(InvoiceWindowTest, TheListIsOrderedByYearAndNumberAndItsItemsFollowTheCurrentInvoice)
{
    // The rows go in out of order on purpose: number 7 of 2016 must sort before 1 and 2 of 2017,
    // which gives the column "7", "1", "2".
    const qint64 a = invoice(2017, 1, "HORVAT IVO");
    const qint64 b = invoice(2016, 7, "OS.R: KOVAČ ANA");
    const qint64 c = invoice(2017, 2, "SKUPNI DTP 022017");
    prostheticItem(a, "DM609");
    prostheticItem(a, "DM610");
    personalItem(b, "DM001");
    open();
    EXPECT_EQ(testsupport::gridColumn(w, "DBGrid1", 1), (QStringList{"7", "1", "2"}));
    // The last invoice, c, has no items of either kind, so both item grids start empty.
    EXPECT_EQ(currentId(), c);  // the last invoice
    EXPECT_EQ(w->Data3->rowCount(), 0);
    EXPECT_EQ(w->Data5->rowCount(), 0);
    // Row 1 is invoice a; its two prosthetic items fill DBGrid3 while Data5 stays empty, because
    // personal items come from a separate list.
    w->DBGrid1->clickCell(1, 2);
    EXPECT_EQ(currentId(), a);
    EXPECT_EQ(testsupport::gridColumn(w, "DBGrid3", 2), (QStringList{"DM609", "DM610"}));
    EXPECT_EQ(w->Data3->position(), 1);  // on the last item
    EXPECT_EQ(w->Data5->rowCount(), 0);
    // Row 0 is the 2016 personal invoice b: its item shows in DBGrid5 and DBGrid3 empties. Label1
    // carries the current invoice's ID as text.
    w->DBGrid1->clickCell(0, 2);
    EXPECT_EQ(testsupport::gridColumn(w, "DBGrid5", 3), (QStringList{"DM001"}));
    EXPECT_EQ(w->Data3->rowCount(), 0);
    EXPECT_EQ(w->ctl<QLabel>("Label1")->text(), QString::number(b));
    // The list shows number, patient, date and total only.
    QList<int> shown;
    // The visible column indexes are gathered and compared as a whole, so any extra or missing
    // column fails the test.
    for (int col = 0; col < w->DBGrid1->columnCount(); ++col)
        if (w->DBGrid1->columnVisible(col))
            shown << col;
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 21}));
}

TEST_F(InvoiceWindowTest, ActivationGoesToTheLastInvoiceUntilThePatientDataCameBack)
{
    // The patient's register ID is stored on the first invoice, so al4 can find a register row for
    // it; the last invoice gets no patient ID.
    const qint64 ana = patient("KOVAČ");
    const qint64 first = invoice(2017, 1, "KOVAČ ANA", false, ana);
    const qint64 last = invoice(2017, 2, "HORVAT IVO");
    open();
    EXPECT_EQ(currentId(), last);
    // Two openings from the main window: each goes to the last invoice.
    w->DBGrid1->clickCell(0, 1);
    ASSERT_EQ(currentId(), first);
    reopen();
    EXPECT_EQ(currentId(), last);

    // To the patient's general data and back: from then on the current invoice stays.
    w->DBGrid1->clickCell(0, 1);
    // al4 opens the popis window for the current invoice's patient, checked through its ID column.
    // The invoice window is not hidden, and the chooser return code is set to 5.
    press(w, "al4");
    auto* popis = static_cast<PopisStandIn*>(ui::loadedWindow("popis"));
    ASSERT_NE(popis, nullptr);
    EXPECT_TRUE(popis->isVisible());
    EXPECT_TRUE(w->isVisible());  // not hidden
    EXPECT_EQ(popis->data->value("ID").toInt(), ana);
    EXPECT_EQ(core::state().chooserReturnCode, 5);
    // After back(), popisosrac() reports the return from patient data, and from then on activation
    // keeps the chosen invoice, even across reopen().
    popis->back();
    EXPECT_TRUE(w->popisosrac());
    EXPECT_EQ(currentId(), first);
    reopen();
    EXPECT_EQ(currentId(), first);
}

TEST_F(InvoiceWindowTest, ThePatientDataOfAnInvoiceWithoutARegisterRowAreNotShown)
{
    const qint64 other = patient("HORVAT");
    // The stored patient ID is 40 past the only registered patient, so no register row matches it.
    invoice(2017, 1, "NEPOSTOJEĆI PACIJENT", false, other + 40);
    open();
    // The queued Ok expects the exact message naming that ID. After it, no popis window is loaded
    // and the return code stays 0.
    dialogs.message(ui::Answer::Ok,
                    QString("Pacijent s ID = %1 ne postoji u registru pacijenata!").arg(other + 40));
    press(w, "al4");
    EXPECT_EQ(ui::loadedWindow("popis"), nullptr);
    EXPECT_EQ(core::state().chooserReturnCode, 0);
}

TEST_F(InvoiceWindowTest, APrintedProstheticInvoiceIsLockedUntilUnlockedAndAgainOnAnotherColumn)
{
    // The four invoices sort by number into rows 0 to 3: printed with a prosthetic item, printed
    // personal, printed with no items, and unprinted.
    const qint64 printed = invoice(2017, 1, "HORVAT IVO", true);
    prostheticItem(printed, "DM609");
    const qint64 printedPersonal = invoice(2017, 2, "OS.R: KOVAČ ANA", true);
    personalItem(printedPersonal, "DM001");
    invoice(2017, 3, "MARIĆ MARKO", true);  // printed, all its items deleted
    const qint64 unprinted = invoice(2017, 4, "BABIĆ IVA");
    prostheticItem(unprinted, "DM610");
    open();

    // locked() fails if the header fields are split between enabled and disabled. It checks that
    // invoiceOpen() follows the enabled state and returns true when the header is disabled.
    const auto locked = [this] {
        bool anyEnabled = false, anyDisabled = false;
        for (const char* name : {"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Text1(6)", "Text1(7)", "Text1(8)",
                                 "Text1(9)", "Text1(10)", "Text1(11)", "Text1(12)", "Text1(19)", "Check1(0)",
                                 "Check1(1)", "Check1(2)"})
            (w->ctl(name)->isEnabled() ? anyEnabled : anyDisabled) = true;
        EXPECT_NE(anyEnabled, anyDisabled) << "the header fields go together";
        // The point values, the amounts and the participation code are never locked.
        for (const char* name : {"Text1(4)", "Text1(5)", "Text1(13)", "Text1(18)", "Text1(20)"})
            EXPECT_TRUE(w->ctl(name)->isEnabled()) << name;
        EXPECT_EQ(w->invoiceOpen(), anyEnabled);
        return anyDisabled;
    };
    w->DBGrid1->clickCell(0, 1);
    EXPECT_TRUE(locked());
    // ActiveLink2 unlocks the invoice and writes Ispis = -1 to its row; count() returns the scalar
    // the query selects.
    press(w, "ActiveLink2");
    EXPECT_FALSE(locked());
    EXPECT_EQ(count("SELECT Ispis FROM ProtSkupRacuni WHERE ID = ?", {printed}), -1);
    // A click on another column of the same row locks it again, so the lock is worked out again on
    // each cell click, not only when the row changes.
    w->DBGrid1->clickCell(0, 2);  // another column of the same row
    EXPECT_TRUE(locked());
    // The argument 3 leaves the header enabled and 2 disables it; the test relies only on these
    // two results.
    w->setInvoiceFieldsLocked(3);
    EXPECT_FALSE(locked());
    w->setInvoiceFieldsLocked(2);
    EXPECT_TRUE(locked());

    // Rows 1 to 3 stay open: a printed personal invoice, a printed invoice with no items and an
    // unprinted one. Only row 0, printed with a prosthetic item, locks.
    for (int row : {1, 2, 3}) {
        w->DBGrid1->clickCell(row, 1);
        EXPECT_FALSE(locked()) << row;
    }
}

TEST_F(InvoiceWindowTest, TheBusinessYearIsThatOfTenDaysAgo)
{
    const struct {
        QDate today;
        const char* year;
    } cases[] = {{{2017, 1, 10}, "16"}, {{2017, 1, 11}, "17"}, {{2030, 6, 1}, "30"}};
    for (const auto& c : cases) {
        pclock::set(QDateTime(c.today, QTime(8, 0)));
        open();
        EXPECT_EQ(box("Text5")->text(), c.year) << qPrintable(c.today.toString());
        // The windows are destroyed between cases, so each open() is a fresh start-up that reads
        // the clock again.
        ui::destroyAllWindows();
        testsupport::processEvents();
    }
}

TEST_F(InvoiceWindowTest, TheMainComputerWithoutAPdfPrinterIsToldOnceAtStart)
{
    const QString text = "Na ovom računalu nije instaliran pdf printer.\nMolim pošaljite poruku s vašim ID-om u "
                         "Pelko kako bi vam instalirali pdf printer koji je bitan za digitalno potpisivanje računa!";
    // The only printer installed records output; with no PDF printer in the list, the main
    // computer must be warned.
    print::PrinterHub::instance().install({std::make_shared<print::RecordingPrinter>()}, 0);
    paths::testing::setMainComputer(true);
    dialogs.message(ui::Answer::Ok, text);
    open();
    // The second opening adds no message, so the warning belongs to start-up and not to each
    // activation.
    reopen();  // once, at start
    EXPECT_EQ(dialogs.messages(), QStringList{text});
    ui::destroyAllWindows();

    // Another workstation, or a list with the PDF printer: no message.
    paths::testing::setMainComputer(false);
    open();
    ui::destroyAllWindows();
    paths::testing::setMainComputer(true);
    print::PrinterHub::instance().install(
        {std::make_shared<print::RecordingPrinter>(), std::make_shared<print::PdfPrinter>()}, 0);
    open();
    // The count is still 1: neither the other workstation nor the main computer with a PdfPrinter
    // added another message.
    EXPECT_EQ(dialogs.messages().size(), 1);
    // The recapitulation document is long out of date: nothing opens.
    EXPECT_TRUE(launcher.empty());
}

TEST_F(InvoiceWindowTest, BeforeAprilTwoThousandSixteenTheRecapitulationOpensAtStart)
{
    // With the clock at 5 April 2016, start-up launches exactly one document: the recapitulation
    // PDF.
    pclock::set(QDateTime(QDate(2016, 4, 5), QTime(8, 0)));
    open();
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(QFileInfo(launcher.last().target).fileName(), "ProtRacRekapitulacija.pdf");
}

TEST_F(InvoiceWindowTest, TheModesShowOneOfThePanelsOverTheSameList)
{
    invoice(2017, 1, "HORVAT IVO");
    open();
    EXPECT_FALSE(w->personalMode());
    EXPECT_TRUE(w->ctl("Text1(0)")->isVisible());
    // Personal mode shows DBGrid5 and hides the prosthetic fields, while the invoice list and the
    // delete link stay on screen in both modes.
    chooseMenu(w, "osobnirac");
    EXPECT_TRUE(w->personalMode());
    EXPECT_TRUE(w->ctl("DBGrid5")->isVisible());
    EXPECT_FALSE(w->ctl("Text1(0)")->isVisible());
    EXPECT_TRUE(w->ctl("DBGrid1")->isVisible());
    EXPECT_TRUE(w->ctl("al3(0)")->isVisible());
    chooseMenu(w, "protetskirac");
    EXPECT_FALSE(w->personalMode());
    EXPECT_TRUE(w->ctl("Text1(0)")->isVisible());
    EXPECT_FALSE(w->ctl("DBGrid5")->isVisible());
    // The main window sets the frame itself.
    w->ctl("Frame4")->setVisible(true);
    EXPECT_FALSE(w->ctl("Text1(0)")->isVisible());
}

// Alt with a letter reaches for a menu and never types into the date boxes of
// either mode, nor into the stored invoice.
TEST_F(InvoiceWindowTest, AKeyWithAltTypesNothingIntoTheDateBoxes)
{
    const qint64 id = invoice(2017, 1, "HORVAT IVO");
    open();
    // The window must really be active, because Alt keys reach the focused widget only in an
    // active window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (const char* box : {"Text1(0)", "Text1(2)", "Text21"}) {
        SCOPED_TRACE(box);
        // Text21 lives in the personal panel and the others in the prosthetic one, so the mode is
        // switched first to make the box visible and focusable.
        chooseMenu(w, box == QLatin1String("Text21") ? "osobnirac" : "protetskirac");
        testsupport::focus(w, box);
        const QString before = this->box(box)->text();
        testsupport::pressAltKeys(this->box(box));
        EXPECT_EQ(this->box(box)->text(), before);
    }
    // Storing the record shows that the Alt keys changed nothing stored either: the invoice date
    // keeps the value the fixture gave it.
    EXPECT_TRUE(w->Data1->updateRecord());
    EXPECT_EQ(pelko.scalar("SELECT Datum FROM ProtSkupRacuni WHERE ID = ?", {id}).toString(), "01.03.17");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(InvoiceWindowTest, TheItemDateIsTheVisitDateOrToday)
{
    open();
    // With no visit date on the main window, Text21 takes today's date from the test clock.
    EXPECT_EQ(box("Text21")->text(), "07.03.17");
    w->hideWindow();
    auto* main = ui::windowByName("prijem");
    // A visit date box on prijem, set while the window is hidden, is read on the next show. This
    // shows the date is taken again each time the window appears.
    auto* visitDate = ui::make<QLineEdit>(main, "Text4(0)");
    visitDate->setText("02.03.17");
    w->showWindow();
    EXPECT_EQ(box("Text21")->text(), "02.03.17");
}

TEST_F(InvoiceWindowTest, TheKeysAndTheWaysOut)
{
    open();
    pressKey(w, Qt::Key_F9);
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, testsupport::RecordingLauncher::Kind::Document);
    // The paths are compared in canonical form, because the launched target and the folder helper
    // may spell the same directory differently.
    EXPECT_EQ(QDir(launcher.last().target).canonicalPath(), QDir(folder.file("Arhiva/Digpotpis")).canonicalPath());
    EXPECT_TRUE(QFileInfo(folder.file("Arhiva/Digpotpis")).isDir());
    pressKey(w, Qt::Key_F12);  // no print button is offered yet
    EXPECT_TRUE(dialogs.shown().empty());

    // The infog menu hides this window and shows infoglav; showWindow() brings it back for the
    // next step.
    chooseMenu(w, "infog");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui::loadedWindow("infoglav")->isVisible());
    w->showWindow();

    // Back restores the PDF printer once an export changed it.
    print::PdfPrinter* pdf = print::PrinterHub::instance().pdfPrinter();
    pdf->setOutputFile("Arhiva/Digpotpis/x.pdf");
    pdf->setShowWhenDone(false);
    // Escape goes back to prijem but leaves the PDF output file alone, because no export has
    // flagged a change yet.
    pressKey(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui::loadedWindow("prijem")->isVisible());
    EXPECT_EQ(pdf->outputFile(), "Arhiva/Digpotpis/x.pdf");
    w->showWindow();
    // With pdf995SettingsChanged set, povr clears the output file and turns showing the PDF when
    // done back on.
    w->pdf995SettingsChanged = true;
    chooseMenu(w, "povr");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(pdf->outputFile(), "");
    EXPECT_TRUE(pdf->showWhenDone());
    w->showWindow();
    testsupport::closeButton(w);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(InvoiceWindowTest, TheControlsOfTheWindowStandUnderTheirNames)
{
    open();
    for (const char* name : {"Data1", "Data2", "Data3", "Data4", "Data5"})
        EXPECT_NE(w->findChild<ui::DataControl*>(name), nullptr) << name;
    // Missing names are collected first, so a single failure lists every absent control.
    QStringList missing;
    QStringList names{"DBGrid1", "DBGrid2", "DBGrid3", "DBGrid4", "DBGrid5", "Label1", "Text4", "Text5", "Text6",
                      "Text21", "Frame3", "Frame4", "Frame5", "Command1", "Command2", "Command3", "Command4",
                      "Command21", "Command22", "Command23", "Command25", "Command5(0)", "Command5(1)", "Check2",
                      "al1", "al3(0)", "al3(1)", "al4", "al5", "al21", "ActiveLink1", "ActiveLink2", "ActiveLink3",
                      "ActiveLink4", "Text3(0)", "Text3(1)", "Text2(0)", "Text2(29)", "Check1(2)", "Text1(20)"};
    for (const QString& n : names)
        if (!w->findChild<QWidget*>(n))
            missing << n;
    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(' '));
    QStringList menu;
    // Separators are skipped, so the comparison covers only the named actions, in menu order.
    for (QAction* a : w->findChild<QMenu*>("opc")->actions())
        if (!a->isSeparator())
            menu << a->objectName();
    EXPECT_EQ(menu, (QStringList{"prombrac", "ladic", "kreskuprac", "infog", "digpotslapor", "snimracdz"}));
    // The window fits the smallest screen of the practice.
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 740);
    EXPECT_LE(w->minimumSizeHint().height(), 700);
}

}  // namespace
}  // namespace invoicestest
