// The options of the general-data window: the page for the paper chart on the
// recording printer, the customer written into the fiscalisation program's
// database, and the online check of the supplementary card.
#include "popisfixture.h"

#include "patients/fiscalexport.h"
#include "../platform/print_testtools.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "startup/fiscaldb.h"
#include "support/recordinglauncher.h"

#include <QAction>
#include <QDir>

namespace popistest {
namespace {

// Tests three menu options of the general-data window. The first prints the window's data as a
// chart attachment, the second exports the patient as a customer into the fiscalisation program's
// database, and the third checks the supplementary card online. The fixture installs a recording
// printer as the print hub's only printer and fills the practice data that the printout's heading
// draws from. Tests then read back the recorded text and line operations by position, font and
// count. A derived fixture builds a customers database beside the program folder and reads its
// rows back, and the destructor resets the print hub so later tests start without this recorder.
class PopisOptions : public PopisWindow {
protected:
    PopisOptions()
    {
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        // Each index feeds the heading below: 0 gives the first line, 25 and 26 the doctor's name
        // line, 13 the institution code, 4, 34 and 35 the address in that order, and 32 the phone.
        auto& pd = core::state().practiceData;
        pd[0] = QString("Ordinacija dentalne medicine Ana Zubić");
        pd[25] = QString("Ana");
        pd[26] = QString("Zubić");
        pd[13] = QString("123456789");
        pd[4] = QString("Rijeka");
        pd[34] = QString("Korzo");
        pd[35] = QString("5");
        pd[32] = QString("051 123 456");
    }
    // The hub is reset so that later tests do not print into this fixture's recorder.
    ~PopisOptions() override { print::PrinterHub::instance().reset(); }

    // The action is looked up by object name on each call, and a wrong name gives a null action.
    void menu(const QString& name) { w()->findChild<QAction*>(name)->trigger(); }
    // The texts printed, empty lines left out.
    QStringList printed() const
    {
        // Empty texts are dropped, so the list holds only visible lines, in drawing order.
        QStringList out;
        for (const print::TextOp& t : printer->texts())
            if (!t.text.isEmpty()) out << t.text;
        return out;
    }
    std::vector<print::TextOp> textsStartingWith(const QString& prefix) const
    {
        std::vector<print::TextOp> out;
        for (const print::TextOp& t : printer->texts())
            if (t.text.startsWith(prefix)) out.push_back(t);
        return out;
    }
    int linesDrawn() const
    {
        int n = 0;
        // Only Line operations count; text and other operations are skipped.
        for (const print::RecordedOp& op : printer->ops()) n += op.kind == print::RecordedOp::Kind::Line;
        return n;
    }

    std::shared_ptr<print::RecordingPrinter> printer;
};

// The address line joins practice-data indices 4, 34 and 35 after its caption and two spaces, and
// the other lines take their single index the same way.
const QStringList heading{"Ordinacija dentalne medicine Ana Zubić", "Ana Zubić, dr. med. dent.",
                          "Šifra ustanove:  123456789", "Adresa:  Rijeka Korzo 5", "Telefon:  051 123 456",
                          "Prilog kartonu: Opći podaci pacijenta"};

TEST_F(PopisOptions, APatientWithOnlyNameAndBirthDatePrintsTheHeadingTheTitleAndTheNameLine)
{
    open(addPatient("HORVAT", "ANA"));
    const QString birth = text("Text1(2)");
    ASSERT_FALSE(birth.isEmpty());
    menu("ispopcpodpac");

    // The name line puts the first name before the surname, then a comma, two spaces and the birth
    // date as the box shows it.
    EXPECT_EQ(printed(), heading + QStringList{"ANA HORVAT,  " + birth});
    // Two ruled lines are drawn and the document is ended once.
    EXPECT_EQ(linesDrawn(), 2);
    EXPECT_EQ(printer->documentsEnded(), 1);
    // The page starts 10 mm inside the printable area's corner, bold, in Arial CE.
    const print::TextOp first = printer->texts().front();
    EXPECT_NEAR(first.x, 10, 0.01);
    EXPECT_NEAR(first.y, 10, 0.01);
    EXPECT_TRUE(first.font.bold);
    // The rules run from 10 to 200 mm; the title is centred on 105 mm.
    for (const print::RecordedOp& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Line) {
            EXPECT_NEAR(op.line.x1, 10, 0.01);
            EXPECT_NEAR(op.line.x2, 200, 0.01);
        }
    const print::TextOp title = textsStartingWith("Prilog kartonu").front();
    // Centring on 105 mm means x plus half the text width equals 10 + (200 - 10) / 2, the midpoint
    // of the rules.
    EXPECT_NEAR(title.x + print::textWidthMm(title.font, title.text) / 2, 105, 0.05);
    EXPECT_EQ(title.font.size, 11);
}

TEST_F(PopisOptions, FilledBoxesPrintTheirLabelLinesTickedBoxesTheirFixedLinesAndUnsavedEditsCount)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    // Each flag is set to -1 to tick it, and each ticked flag prints a fixed line under its own
    // caption.
    pelko().exec("UPDATE Popis SET Grad = 'Rijeka', Mail = 'ana@primjer.hr', ImeOca = 'Ivan', OIB = '12345678901', "
                 "StatusOstalo = 'kontrola', Privatni = -1, Umro = -1, Hepatitis = -1, Nekontaktibilnost = -1 "
                 "WHERE ID = ?",
                 {id});
    open(id);
    type("Text1(13)", "Ulica 1");  // typed, not saved

    // Lines follow the window's order, and the unsaved street is printed from its box.
    const QStringList expected = heading + QStringList{
        "ANA HORVAT,  " + text("Text1(2)"),
        "Ulica: Ulica 1",
        "Mjesto: Rijeka",
        "E-mail: ana@primjer.hr",
        "Ime oca: Ivan",
        "Datum upisa: " + text("Text1(36)"),
        "OIB: 12345678901",
        "Status pacijenta: Privatni pacijent",
        "Status pacijenta: Exitus",
        "Status pacijenta: kontrola",
        "Opće i infektivne bolesti: Hepatitis",
        "Opće i infektivne bolesti: Nekontaktibilnos",
    };
    menu("ispopcpodpac");
    QStringList want = expected;
    if (text("Text1(36)").isEmpty()) want.removeAll("Datum upisa: ");  // no date: no line at all
    EXPECT_EQ(printed(), want);
    EXPECT_EQ(stored(id, "Ulica"), db::Value());  // the printout saved nothing
    // The contact lines are bold, the insurer's lines are not.
    EXPECT_TRUE(textsStartingWith("Ulica: ").front().font.bold);
    EXPECT_FALSE(textsStartingWith("OIB: ").front().font.bold);
    EXPECT_EQ(textsStartingWith("OIB: ").front().font.size, 9);
}

TEST_F(PopisOptions, LongNotesWrapWithinTheRulesAndEachNextNoteStartsAnEmptyLineBelow)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    // Eighty words in one note are long enough to wrap across the 190 mm between the rules.
    const QString longText = QString("riječ ").repeated(80).trimmed();
    pelko().exec("UPDATE Popis SET Alergije = ?, Anamneza = ?, Biljeske = 'kraj' WHERE ID = ?",
                 {longText, QString("kratko"), id});
    open(id);
    menu("ispopcpodpac");

    // The note is printed word by word; its pieces lie between its caption and the next note's.
    std::vector<print::TextOp> pieces;
    bool inNote = false;
    for (const print::TextOp& t : printer->texts()) {
        // Collecting starts at the note's caption, so the caption is the first piece and firstY is
        // the caption's line.
        if (t.text == "Alergije ") inNote = true;
        if (t.text == "Anamneza ") break;
        if (inNote && !t.text.isEmpty()) pieces.push_back(t);
    }
    ASSERT_FALSE(pieces.empty());
    double firstY = pieces.front().y, lastY = firstY;
    for (const print::TextOp& t : pieces) {
        EXPECT_GE(t.x, 10 - 0.01) << t.text.toStdString();
        EXPECT_LE(t.x + print::textWidthMm(t.font, t.text.trimmed()), 200 + 0.01) << t.text.toStdString();
        EXPECT_EQ(t.font.size, 9);
        lastY = std::max(lastY, t.y);
    }
    const double line = print::lineHeightMm(pieces.back().font);
    // At least two line heights between the first and last piece means the note spans three lines
    // or more.
    EXPECT_GE(lastY - firstY, 2 * line - 0.01);  // wrapped onto three lines at least
    const print::TextOp anamnesis = textsStartingWith("Anamneza ").front();
    EXPECT_NEAR(anamnesis.x, 10, 0.01);
    // Two line heights below the note's last line leaves one empty line before the next caption.
    EXPECT_NEAR(anamnesis.y - lastY, 2 * line, 0.01);
    const print::TextOp notes = textsStartingWith("Bilješke: ").front();
    EXPECT_NEAR(notes.y - anamnesis.y, 2 * line, 0.01);
    // Empty notes print nothing, not even their captions.
    EXPECT_TRUE(textsStartingWith("Infektivne").empty());
    EXPECT_TRUE(textsStartingWith("Opća").empty());
}

TEST_F(PopisOptions, OnTheBuiltInPdfPrinterThePageIsA4WithEveryTextInsideThePrintableArea)
{
    // The built-in PDF printer writes into the test folder and does not open the result, so the
    // file can be read back.
    auto pdf = std::make_shared<print::PdfPrinter>();
    pdf->setOutputFile(folder.file("opci.pdf"));
    pdf->setShowWhenDone(false);
    print::PrinterHub::instance().install({pdf}, 0);
    const qint64 id = addPatient("HORVAT", "ANA");
    pelko().exec("UPDATE Popis SET Ulica = 'Ilica 1', Hepatitis = -1, Biljeske = ? WHERE ID = ?",
                 {QString("bilješka ").repeated(60), id});
    open(id);
    menu("ispopcpodpac");

    const QString file = folder.file("opci.pdf");
    ASSERT_TRUE(QFileInfo::exists(file));
    const QSizeF size = printtest::pdfPageSize(file);
    // 595.3 by 841.9 points is an A4 page.
    EXPECT_NEAR(size.width(), 595.3, 1);
    EXPECT_NEAR(size.height(), 841.9, 1);
    const auto words = printtest::pdfWords(file);
    ASSERT_NE(printtest::findWord(words, "Prilog"), nullptr);
    ASSERT_NE(printtest::findWord(words, "HORVAT,"), nullptr);
    for (const printtest::Word& w : words) {
        // Word bounds are held to the same 10 to 200 mm rules and to the 297 mm page height, with
        // half a millimetre of slack.
        EXPECT_GE(w.xMin, 10 - 0.5) << w.text.toStdString();
        EXPECT_LE(w.xMax, 200 + 0.5) << w.text.toStdString();
        EXPECT_LE(w.yMax, 297) << w.text.toStdString();
    }
}

// ---- the fiscalisation program ----

class FiscalExportTest : public PopisOptions {
protected:
    // Kupci with a column before and one after the six that the export writes.
    QString makeFiscalDatabase(const QString& programFolder)
    {
        // The database folder is a sibling of the program folder, named with a fixed prefix plus
        // the program folder's last character.
        QDir parent = QFileInfo(programFolder).absoluteDir();
        const QString folder = parent.absoluteFilePath("Kasnor" + programFolder.right(1));
        QDir().mkpath(folder);
        const QString file = folder + "/" + startup::fiscalDatabaseFileName;
        db::Database k(file, db::Database::Mode::Create);
        // Sifra comes before the six exported columns and Napomena after them, so the tests can
        // see that the export leaves both alone.
        k.exec("CREATE TABLE Kupci (Sifra INTEGER PRIMARY KEY, Naziv TEXT, NazivIme TEXT, OIB TEXT, Mjesto TEXT, "
               "Posta TEXT, Adresa TEXT, Napomena TEXT)");
        // Row 7 already carries the OIB used below, and row 8 has no OIB and must stay untouched.
        k.exec("INSERT INTO Kupci VALUES (7, 'Stari', 'Stari', '12345678901', 'Split', '21000', 'Stara 1', 'vip')");
        k.exec("INSERT INTO Kupci VALUES (8, 'Bez', 'OIB-a', NULL, NULL, NULL, NULL, NULL)");
        return file;
    }
    std::vector<std::vector<db::Value>> customers(const QString& file)
    {
        db::Database k(file);
        return k.rows("SELECT * FROM Kupci ORDER BY Sifra");
    }
    void fill(qint64 id, const QString& oib)
    {
        pelko().exec("UPDATE Popis SET OIB = ?, Grad = 'Đakovo', Posta = '31400', Ulica = 'Šetalište 2' WHERE ID = ?",
                     {oib, id});
    }
};

TEST_F(FiscalExportTest, AKnownOibOverwritesItsCustomerAndANewOneAddsOneRow)
{
    const QString file = makeFiscalDatabase(QDir::currentPath());
    const qint64 id = addPatient("D'AMBROSIO", "ČEDOMIR");
    fill(id, "12345678901");
    open(id);
    menu("pospoduinf");
    // A second export with the same OIB overwrites row 7 again instead of adding a row.
    menu("pospoduinf");  // sent twice: still one row

    using V = db::Value;
    auto rows = customers(file);
    ASSERT_EQ(rows.size(), 2u);
    // Naziv holds the surname then the first name, and NazivIme holds them the other way round;
    // Sifra 7 and the note are kept.
    EXPECT_EQ(rows[0], (std::vector<V>{V(7), V("D'AMBROSIO ČEDOMIR"), V("ČEDOMIR D'AMBROSIO"), V("12345678901"),
                                       V("Đakovo"), V("31400"), V("Šetalište 2"), V("vip")}));
    EXPECT_EQ(rows[1][1], V("Bez"));  // the customer without an OIB is untouched

    // The export reads the OIB box, so an unsaved edit counts.
    type("Text1(6)", "98765432109");  // unsaved edit of the OIB box
    menu("pospoduinf");
    rows = customers(file);
    // Rows are read in Sifra order, so the new customer comes last, with a Sifra above 8.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][3], V("98765432109"));
    EXPECT_EQ(rows[2][1], V("D'AMBROSIO ČEDOMIR"));
}

TEST_F(FiscalExportTest, NothingIsWrittenWithoutAUsableOibOrDatabase)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    open(id);
    // No database at all.
    dlg.message(ui::Answer::Ok, "Program za fiskalizaciju Kasnor nije instaliran!");
    menu("pospoduinf");

    const QString file = makeFiscalDatabase(QDir::currentPath());
    const auto before = customers(file);
    // An empty OIB, ten digits, and eleven characters that include a letter are each refused with
    // a message naming the OIB.
    for (const QString& oib : {QString(), QString("1234567890"), QString("1234567890A")}) {
        SCOPED_TRACE(oib.toStdString());
        type("Text1(6)", oib);
        dlg.message();
        menu("pospoduinf");
        EXPECT_TRUE(dlg.messages().last().contains("OIB"));
        EXPECT_EQ(customers(file), before);
    }

    // A database without the customers' table, and a file that is no database.
    type("Text1(6)", "12345678901");
    {
        db::Database k(file);
        k.exec("DROP TABLE Kupci");
    }
    dlg.message();
    menu("pospoduinf");
    // A missing table is reported by its name.
    EXPECT_TRUE(dlg.messages().last().contains("Kupci"));
    QFile::remove(file);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These 4096 bytes are not a database; the export must report this and leave the file byte
        // for byte as it was.
        f.write(QByteArray(4096, 'x'));
    }
    dlg.message();
    menu("pospoduinf");
    EXPECT_TRUE(dlg.messages().last().contains("Kasnor"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

TEST_F(FiscalExportTest, AProgramFolderEndingInTwoLooksInKasnor2)
{
    const QString program = QDir::currentPath() + "/Pelko2";
    QDir().mkpath(program);
    const QString previous = QDir::currentPath();
    // fiscalDatabasePath is resolved from the current directory, so the directory is switched to
    // the program folder and restored before the checks.
    QDir::setCurrent(program);
    const QString file = makeFiscalDatabase(program);
    EXPECT_TRUE(file.endsWith("/Kasnor2/" + QString(startup::fiscalDatabaseFileName)));
    EXPECT_EQ(QFileInfo(startup::fiscalDatabasePath()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    const patients::FiscalExportResult r =
        patients::exportToFiscal({"NOVAK", "IVO", "55555555555", "Zagreb", "10000", "Ilica 1"});
    QDir::setCurrent(previous);
    EXPECT_EQ(r.outcome, patients::FiscalExport::Written);
    // Two seeded rows plus the new customer make three.
    EXPECT_EQ(customers(file).size(), 3u);
}

// ---- the online card check ----

TEST_F(PopisOptions, TheCardCheckPutsTheCardNumberOnTheClipboardAndOpensThePage)
{
    testsupport::RecordingLauncher launcher;
    testsupport::MemoryClipboard clipboard;
    // The check page's address comes from the settings file's link section.
    folder.write("Postavke.ini", "[Poveznice]\nProvjeraIskaznice=https://provjera.example/provjera_iskaznice.htm\n");
    const qint64 id = addPatient("HORVAT", "ANA");
    open(id);

    clipboard.setText("staro");
    // With an empty card box the clipboard is emptied, and the page still opens.
    menu("proviskdoponl");  // an empty card box
    EXPECT_EQ(clipboard.text(), "");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.calls()[0].target, "https://provjera.example/provjera_iskaznice.htm");

    type("Text1(24)", "12345678");
    menu("proviskdoponl");
    EXPECT_EQ(clipboard.text(), "12345678");
    EXPECT_EQ(launcher.calls().size(), 2u);

    // With no address set the number is still on the clipboard and nothing opens.
    QFile::remove(folder.file("Postavke.ini"));
    clipboard.setText("");
    menu("proviskdoponl");
    EXPECT_EQ(clipboard.text(), "12345678");
    EXPECT_EQ(launcher.calls().size(), 2u);
}

}  // namespace
}  // namespace popistest
