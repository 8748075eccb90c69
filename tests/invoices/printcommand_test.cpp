// Printing a prosthetic invoice through the invoice window: the refusals, the
// copies asked for, the insurer columns stored in the rows and the jobs on the
// recording printer.
#include "invoicefixture.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "invoices/invoicecolumns.h"
#include "invoices/prostheticprintout.h"

#include <QCheckBox>
#include <QPushButton>

namespace invoicestest {
namespace {

using testsupport::press;
using testsupport::typeInto;
using ui::Answer;

// Tests for printing a prosthetic invoice from the invoice window. Each test builds a valid
// invoice row with its items through the fixture's database, opens the window on that row and
// queues answers for the copy prompts and messages. It then presses the print button and checks
// three things: the insurer columns written into ProtSkupRacuni and ProtSkupRacuni2, the jobs
// ended on a recording printer, and that every queued dialog answer was used. The fixture installs
// that printer and sets the practice data the print reads, so each test starts with no selected
// printer and no previous hand-over.
const QString basicPrompt = "Koliko kopija računa za osnovno osiguranje želite ispisati?";
const QString supplementaryPrompt = "Koliko kopija računa za dopunsko osiguranje želite ispisati?";

// Adds to the invoice window fixture an installed recording printer and helpers that read single
// columns, or whole rows, back from the invoice tables.
class PrintCommandTest : public InvoiceWindowTest {
protected:
    // Resetting the hand-over and the printer selection first keeps a job or choice left by an
    // earlier test out of this one's expectations.
    PrintCommandTest()
    {
        print::resetHandOver();
        print::resetPrinterSelection();
        // The recording printer ends documents without printing, so a test counts jobs with
        // documentsEnded() and reads what was drawn with texts().
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        // The hub gets a list with this one printer, so every print in these tests goes to it.
        print::PrinterHub::instance().install({printer}, 0);
        core::state().customisationData[29] = QString("1");
        core::PracticeData& p = core::state().practiceData;
        p[13] = QString("123456789");
        p[0] = QString("Ordinacija Demo");
        p[27] = QString("1234567");
        // A price row whose points are 1.53.
        pelko.exec("UPDATE ProtRadDTPN SET Rezerva6 = 1.53 WHERE DTP = 'DM611'");
    }

    // A prosthetic invoice that passes every check, of a patient with an MBO.
    qint64 validInvoice(const QStringList& codes = {"DM611", "DM713"})
    {
        // The patient has an MB and a category O, which the print reads: the last test clears MB
        // to reach the refusal for an unidentified patient.
        pelko.exec("INSERT INTO Popis (Prezime, Ime, MB, BrojOsigOsobe, KatOsig, Ulica, Grad, JMBG) "
                   "VALUES ('HORVAT', 'IVO', '123456789', '04112345678', 'O', 'Ilica 1', 'Zagreb', '0101980330012')");
        patientId = pelko.lastInsertRowId();
        // The row holds a confirmation number in the 000/00000000 form, dates in dd.mm.yy form and
        // Ispis 0, so the invoice starts unprinted and passes every check the print makes.
        pelko.exec("INSERT INTO ProtSkupRacuni (God, Broj, Pacijent, Datum, DatumOd, DatumDo, Dg, Isp, Kat, BrojPotvrde, "
                   "ViseOd65, OslSudj, Dopunsko, IDPac, PredbrojRac, Ispis, VrijemeKreiranja) VALUES (2017, 12, "
                   "'HORVAT IVO', '15.03.17', '10.01.17', '10.01.17', 'K08.1', '041', 'O', '083/12345678', 0, 0, 0, ?, "
                   "'ORD1/1', 0, '10:15:30')",
                   {patientId});
        const qint64 id = pelko.lastInsertRowId();
        for (const QString& c : codes)
            prostheticItem(id, c);
        return id;
    }
    // Moves the window's data source to the given row and flushes events so the boxes show that
    // row before a test types into them.
    void openOn(qint64 id)
    {
        open();
        ASSERT_TRUE(w->Data1->findFirst("ID = ?", {id}));
        testsupport::processEvents();
    }
    // Ticks the supplementary insurance box and types a short card number, which the print pads to
    // eight digits.
    void withSupplementary()
    {
        w->Check1[2]->click();
        typeInto(w, "Text1(6)", "917");
    }
    // Prints with these answers to the copy prompts.
    void print(const QStringList& answers)
    {
        for (const QString& a : answers)
            dialogs.input(a);
        press(w, "Command1");
    }
    // Reads a column of the invoice row by its position in SELECT *, giving NULL as "<null>" so it
    // differs from an empty string; front() needs the row to exist.
    QString col(qint64 id, int position)
    {
        const db::Value v = pelko.rows("SELECT * FROM ProtSkupRacuni WHERE ID = ?", {id}).front()[size_t(position)];
        return v.isNull() ? "<null>" : v.toString();
    }
    QString itemCol(qint64 id, const QString& code, int position)
    {
        const db::Value v =
            pelko.rows("SELECT * FROM ProtSkupRacuni2 WHERE IDRac = ? AND Sifra = ?", {id, code}).front()[size_t(position)];
        return v.isNull() ? "<null>" : v.toString();
    }
    // The invoice row and its items, as text.
    QString rowsOf(qint64 id)
    {
        QStringList out;
        for (const char* sql : {"SELECT * FROM ProtSkupRacuni WHERE ID = ?",
                                "SELECT * FROM ProtSkupRacuni2 WHERE IDRac = ? ORDER BY ID"})
            for (const auto& r : pelko.rows(sql, {id})) {
                QStringList cells;
                for (const db::Value& v : r)
                    cells << (v.isNull() ? "<null>" : v.toString());
                out << cells.join('|');
            }
        return out.join('\n');
    }

    qint64 patientId = 0;
    std::shared_ptr<print::RecordingPrinter> printer;
};

// A full print with supplementary insurance, started by F12. The default copy count offered is
// "1". The basic and the supplementary numbers differ only in their last part, 117 against 217.
// The confirmation 083/12345678 is split into its two parts. The invoice date 15.03.17 is written
// as 15.03.2017, and the card number 917 is padded to 00000917.
TEST_F(PrintCommandTest, APrintStoresTheInsurerRecordLocksTheInvoiceAndPrintsEachCopy)
{
    const qint64 id = validInvoice();
    openOn(id);
    EXPECT_TRUE(w->ctl<QPushButton>("Command1")->isVisibleTo(w));
    EXPECT_TRUE(w->ctl<QCheckBox>("Check2")->isVisibleTo(w));
    withSupplementary();
    dialogs.input("1", basicPrompt).input("1", supplementaryPrompt);
    testsupport::pressKey(w, Qt::Key_F12);
    EXPECT_EQ(dialogs.shown().at(0).defaultText, "1");
    EXPECT_EQ(dialogs.shown().at(0).title, "Broj kopija računa za osnovno osiguranje");
    EXPECT_EQ(box("Text1(6)")->text(), "00000917");

    using namespace invoices;
    // The print itself writes the insurer columns and sets Ispis to -1, which is why the invoice
    // is no longer open for changes afterwards.
    EXPECT_EQ(col(id, inv::Ispis), "-1");
    EXPECT_EQ(col(id, inv::IdSloga), "10");
    EXPECT_EQ(col(id, inv::BrojOsobnogR), "12/ORD1/1/117");
    EXPECT_EQ(col(id, inv::BrojRacuna), "12/ORD1/1/117");
    EXPECT_EQ(col(id, inv::BrojDopunskogR), "12/ORD1/1/217");
    EXPECT_EQ(col(id, inv::DatumRacuna), "15.03.2017");
    EXPECT_EQ(col(id, inv::PotvrdaDio1), "083");
    EXPECT_EQ(col(id, inv::PotvrdaDio2), "12345678");
    EXPECT_EQ(col(id, inv::BrojPotvrde14), "");
    EXPECT_EQ(col(id, inv::MBO), "123456789");
    EXPECT_EQ(col(id, inv::BrOsigDio1), "");  // emptied beside an MBO
    EXPECT_EQ(col(id, inv::RacunDopunsko), "A6900737");
    EXPECT_EQ(col(id, inv::VrstaRacuna), "P035");
    EXPECT_EQ(col(id, inv::BrojDopunskog), "00000917");
    EXPECT_EQ(itemCol(id, "DM611", pitem::VrstaDr), "G001");
    EXPECT_EQ(itemCol(id, "DM611", pitem::VrstaTehn), "P035");
    EXPECT_EQ(itemCol(id, "DM611", pitem::VrstaDL020), "P035");
    EXPECT_EQ(itemCol(id, "DM611", pitem::CijenaPolje6), "1.53");
    EXPECT_EQ(itemCol(id, "DM611", pitem::CijenaDr), "79.56");
    EXPECT_EQ(itemCol(id, "DM611", pitem::KolDr), "1.00");
    EXPECT_EQ(itemCol(id, "DM611", pitem::KolTehn), "1.00");
    EXPECT_FALSE(w->invoiceOpen());

    // One job per copy, each with its layout and the DM713 repair line.
    EXPECT_EQ(printer->documentsEnded(), 2);
    QStringList numbers, repairs;
    for (const print::TextOp& t : printer->texts()) {
        if (t.text.startsWith("00   "))
            numbers << t.text;
        if (t.text.startsWith("DL020"))
            repairs << t.text;
    }
    EXPECT_EQ(numbers, (QStringList{"00   12/ORD1/1/117", "00   12/ORD1/1/217"}));
    EXPECT_EQ(repairs.size(), 2);
    // The hand-over keeps the layout of the last job, which is the supplementary copy.
    EXPECT_EQ(print::handOver().printDocumentName, invoices::supplementaryLayout);

    // Printed again without the supplementary insurance: its columns are emptied.
    press(w, "ActiveLink2");
    w->Check1[2]->click();
    typeInto(w, "Text1(6)", "");
    print({"1"});
    EXPECT_EQ(col(id, inv::BrojDopunskogR), "");
    EXPECT_EQ(col(id, inv::RacunDopunsko), "");
    EXPECT_EQ(printer->documentsEnded(), 3);
}

// Maps the answers typed at the copy prompts to the number of jobs ended. Empty, "abc" and "0"
// print nothing. "2,5" and "2.5" both give two copies, so {"2.5", "2"} gives 2 + 2 = 4 jobs. A
// supplementary invoice asks both prompts even when the first answer prints nothing, because
// pending() must reach 0 in every case.
TEST_F(PrintCommandTest, CopiesAskedGiveTheJobsEnded)
{
    const struct {
        bool supplementary;
        QStringList answers;
        int jobs;
    } cases[] = {
        {false, {"2"}, 2},       {false, {""}, 0},          {false, {"abc"}, 0},    {false, {"2,5"}, 2},
        {false, {"0"}, 0},       {true, {"2", ""}, 2},      {true, {"", "1"}, 1},   {true, {"2.5", "2"}, 4},
        {true, {"0", "abc"}, 0},
    };
    const qint64 id = validInvoice();
    openOn(id);
    withSupplementary();
    for (const auto& c : cases) {
        // Each print locks the invoice, so it is reopened before the insurance box is set for the
        // next case.
        press(w, "ActiveLink2");
        if (w->Check1[2]->isChecked() != c.supplementary) {
            w->Check1[2]->click();
            typeInto(w, "Text1(6)", c.supplementary ? "12345678" : "");
        }
        // Clearing the printer makes documentsEnded() count only this case's jobs.
        printer->clear();
        print(c.answers);
        EXPECT_EQ(printer->documentsEnded(), c.jobs) << qPrintable(c.answers.join('/'));
        EXPECT_EQ(dialogs.pending(), 0) << qPrintable(c.answers.join('/'));
    }
}

// Each case puts one invalid value into one box and expects its message, with no row changed and
// no job ended. Text1(7) is first typed in lower case. After a refusal on Text1(3) it stays
// "k08.1", so that check comes before the diagnosis is upper-cased. For the other boxes, except
// Text1(0), Text1(2) and Text1(7), it already reads "K08.1", so those checks come after.
TEST_F(PrintCommandTest, RefusalsLeaveTheRowsAndShowTheNormalisedTexts)
{
    const qint64 group = validInvoice();
    // Renaming the first invoice's patient to the SKUPNI DTP form makes it a group invoice for the
    // last check.
    pelko.exec("UPDATE ProtSkupRacuni SET Pacijent = 'SKUPNI DTP 012017' WHERE ID = ?", {group});
    const qint64 id = validInvoice();
    openOn(id);
    const QString before = rowsOf(id);
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"Text1(0)", "31.02.17", "Neispravno upisan Datum obračuna. Mora biti u formatu dd.mm.gg npr(19.12.08)"},
        {"Text1(2)", "09.01.17", "Datum završetka liječenja mora biti veći od datuma početka liječenja!"},
        {"Text1(3)", "12/12345678",
         "Neispravno upisan br. potvrde za pomagalo mora biti u formatu 000/00000000 (npr. 083/12345678) ili 14 "
         "brojeva s potvrde."},
        {"Text1(12)", "de", "Neispravno upisana šifra države!"},
        {"Text1(7)", "K08.12", "Neispravno upisana Šifra dg.!"},
        {"Text1(6)", "1234567890", "Broj dopunskog osiguranja mora imati 8 znamenki (HZZO) ili 19 znamenki (Croatia)"},
        {"Text1(9)", "h", "Pacijenti s kategorijom osiguranja H moraju imati upisane podatke za konvenciju!"},
    };
    for (const auto& c : cases) {
        const QString was = box(c.box)->text();
        typeInto(w, "Text1(7)", "k08.1");
        typeInto(w, c.box, c.typed);
        dialogs.message(Answer::Ok, QString::fromUtf8(c.message));
        press(w, "Command1");
        EXPECT_EQ(dialogs.pending(), 0) << c.box;
        EXPECT_EQ(rowsOf(id), before) << c.box;
        EXPECT_EQ(printer->documentsEnded(), 0);
        if (QString(c.box) == "Text1(3)") {
            EXPECT_EQ(w->focusWidget(), box("Text1(3)"));
            EXPECT_EQ(box("Text1(7)")->text(), "k08.1");  // refused before the normalisation
        } else if (QString(c.box) != "Text1(0)" && QString(c.box) != "Text1(2)" && QString(c.box) != "Text1(7)") {
            EXPECT_EQ(box("Text1(7)")->text(), "K08.1") << c.box;
        }
        // Cancelling the window's pending changes puts the typed box back to its stored value
        // before the next case.
        w->Data1->cancelChanges();
        EXPECT_EQ(box(c.box)->text(), was);
    }
    EXPECT_EQ(box("Text1(9)")->text(), "O");

    // A group invoice is refused before anything else.
    ASSERT_TRUE(w->Data1->findFirst("ID = ?", {group}));
    dialogs.message(Answer::Ok, "Skupni račun se ne ispisuje na ovaj način!");
    press(w, "Command1");
}

// With MB NULL and only a short insured-person number, the same message is shown once for each of
// the two copies asked. Nothing is written: Ispis stays 0 and IdSloga NULL, and the invoice stays
// open.
TEST_F(PrintCommandTest, AnUnidentifiedPatientIsToldForEachCopyAndNothingIsWritten)
{
    const qint64 id = validInvoice();
    pelko.exec("UPDATE Popis SET MB = NULL, BrojOsigOsobe = '0411' WHERE ID = ?", {patientId});
    openOn(id);
    const QString message = "Neispravno upisan MBO (matični broj osiguranika) ili broj osigurane osobe. Jedan od ta "
                            "dva podatka je obvezan. Molim kliknite na Opći podaci pacijenta i ispravite!";
    dialogs.input("2").message(Answer::Ok, message).message(Answer::Ok, message);
    press(w, "Command1");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(col(id, invoices::inv::Ispis), "0");
    EXPECT_EQ(col(id, invoices::inv::IdSloga), "<null>");
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_TRUE(w->invoiceOpen());

    // A patient of category H needs neither.
    pelko.exec("UPDATE Popis SET KatOsig = 'H' WHERE ID = ?", {patientId});
    print({"1"});
    EXPECT_EQ(col(id, invoices::inv::IdSloga), "10");
    EXPECT_EQ(col(id, invoices::inv::BrOsigDio1), "041");
    EXPECT_EQ(printer->documentsEnded(), 1);
}

// An item whose code has no price is refused with a message naming that code, and both tables stay
// as they were. A printer that refuses the job has its message shown, yet the columns written
// before printing are kept.
TEST_F(PrintCommandTest, AMissingPriceAndARefusingPrinter)
{
    const qint64 id = validInvoice({"DM611", "XX999"});
    openOn(id);
    const QString before = rowsOf(id);
    dialogs.message(Answer::Ok);
    press(w, "Command1");
    EXPECT_TRUE(dialogs.messages().at(0).contains("XX999")) << qPrintable(dialogs.messages().join('\n'));
    EXPECT_EQ(rowsOf(id), before);
    EXPECT_EQ(printer->documentsEnded(), 0);

    // Deleting the unpriced item lets the next press get past the price check and reach the
    // printer.
    pelko.exec("DELETE FROM ProtSkupRacuni2 WHERE Sifra = 'XX999'");
    printer->failNextDocument("Pisač HP LaserJet nije prihvatio ispis.");
    dialogs.input("1").message(Answer::Ok, "Pisač HP LaserJet nije prihvatio ispis.");
    press(w, "Command1");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(col(id, invoices::inv::IdSloga), "10");  // the columns stay as written
}

}  // namespace
}  // namespace invoicestest
