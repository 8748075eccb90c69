// The personal-invoice export of the invoice window: the list of numbers as the
// user gives it, the insurer file byte for byte, the refusals before anything is
// written, the media, and the covering letter at the end.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "invoicefixture.h"
#include "invoices/files/media.h"
#include "invoices/files/personalexport.h"
#include "platform/codec.h"
#include "startup/prilagodba.h"

#include <QDir>
#include <QFile>

namespace invoicestest {
namespace {

using invoices::files::entriesOfAnswer;
using testsupport::press;

// Returns the text "<missing>" when the file cannot be opened, so a missing file fails the byte
// comparisons below against a visible value rather than an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each case gives an answer, the count already asked, and what entriesOfAnswer makes of them. A
// range yields its numbers plus one empty entry after them, so "115-117" gives 115, 116, 117 and
// "". The asked count is added before the limit of 900 is checked: "1-899" is 899 + 1 = 900 and
// passes, while "1-900" is 901 and is refused. "1-898" makes 899, so asked 1 reaches 900 and
// passes, and asked 2 reaches 901 and is refused.
TEST(PersonalExportEntries, AnswersBecomeEntries)
{
    const struct {
        const char* answer;
        int asked;
        QStringList entries;
        bool refused;
    } cases[] = {
        {"120", 0, {"120"}, false},
        {"115-117", 0, {"115", "116", "117", ""}, false},
        {"117-115", 0, {"117-115"}, false},  // nothing expanded: its leading number counts
        {"5-5", 10, {"5", ""}, false},
        {"1-40000", 0, {}, true},
        {"1-900", 0, {}, true},   // 900 numbers and the empty entry after them: past 900
        {"1-899", 0, {}, false},  // 900 entries are the most
        {"1-898", 2, {}, true},
        {"1-898", 1, {}, false},
    };
    for (const auto& c : cases) {
        const auto e = entriesOfAnswer(c.answer, c.asked);
        // Any non-empty refusal text counts as refused. Entries are compared only for accepted
        // cases that list them, so the long range is checked by its count below.
        EXPECT_EQ(!e.refusal.isEmpty(), c.refused) << c.answer;
        if (!c.refused && !c.entries.isEmpty())
            EXPECT_EQ(e.entries, c.entries) << c.answer;
    }
    // 899 numbers and the trailing empty entry.
    EXPECT_EQ(entriesOfAnswer("1-899", 0).entries.size(), 900);
}

class PersonalExportTest : public InvoiceWindowTest {
protected:
    // Clears the hand-over and printer selection, then installs the recording printer as current
    // at index 0 beside a PDF printer whose viewer does nothing. The practice name is longer than
    // the file keeps: the expected rows carry only its first 45 characters, ending in "Čak".
    PersonalExportTest()
    {
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer, std::make_shared<print::PdfPrinter>()}, 0);
        print::PdfPrinter::setViewer([](const QString&) {});
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PracticeCode] = QString("123456789");
        p[core::PracticeData::PracticeName] = QString("Stomatološka ordinacija dr. Željko Šimić, Čakovec Đ");
        p[core::PracticeData::DoctorCode] = QString("1234567");
        p[core::PracticeData::OfficeCode] = QString("510");
        // Text1(0) of the settings window is the copies count that the print tests set through
        // copies().
        ui::window<startup::prilagodba>()->ctl<QLineEdit>("Text1(0)")->setText("1");
        // Patient 7 is the IDPac that personal() writes into every invoice it inserts.
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime) VALUES (7, 'ĐURIĆ', 'MARKO')");
        // Invoice 5 has a nine-digit MBO, which its file row writes right after the total.
        const qint64 a = personal(5, "20.02.17", "ĐURIĆ", "MARKO", "DEU", "EU123", "1", "K02.1", 12.5, 0);
        pelko.exec("UPDATE ProtSkupRacuni SET MBO = '123456789' WHERE ID = ?", {a});
        item(a, "TST01", 1, 12.5, 1);
        // Invoice 6 has the insured-person number in two parts, written as 123:45678901, and two
        // items. Its 1237.50 matches 1 × 1234.50 + 1.5 × 2.00, and its kind-2 item is written with
        // G001 where kind 1 gets P024.
        const qint64 b = personal(6, "21.02.17", "KOVAČ", "ŠIME", "AUT", "AT999", "2", "K04", 1234.5, 3);
        pelko.exec("UPDATE ProtSkupRacuni SET BrOsigDio1 = '123', BrOsigDio2 = '45678901' WHERE ID = ?", {b});
        item(b, "TST02", 1, 1234.5, 1);
        item(b, "L1", 1.5, 2, 2);
        // Invoice 7 has no items and an eight-digit MBO; its file row leaves the MBO field empty.
        const qint64 c = personal(7, "22.02.17", "HORVAT", "IVA", "ITA", "IT1", "3", "K05.1", 0, 0);
        pelko.exec("UPDATE ProtSkupRacuni SET MBO = '12345678' WHERE ID = ?", {c});
        // Numbers 8 and 9 of 2017 are not personal invoices, and number 10 is from 2016, so
        // answers naming them add nothing to the file.
        invoice(2017, 8, "HORVAT IVO");           // prosthetic
        invoice(2017, 9, "SKUPNI DTP 012017");    // group
        personal(10, "20.02.16", "STARI", "RAČUN", "DEU", "X12", "1", "K02", 1, 0, 2016);
        open();
        testsupport::chooseMenu(w, "osobnirac");
        // Year 17 and file number 7 give the archive name 56780007.P17 that file() returns.
        box("Text5")->setText("17");
        box("Text4")->setText("7");
    }
    ~PersonalExportTest() override { print::PdfPrinter::setViewer({}); }

    // Inserts a printed personal invoice of the given year for patient 7 and returns its row id.
    // Its personal number is number/1/2/yy, so 5 in 2017 becomes "5/1/2/17". The date is stored
    // with a two-digit year, "20.02.17", which the file writes as "20.02.2017".
    qint64 personal(int number, const QString& date, const QString& surname, const QString& name,
                    const QString& country, const QString& conventionNumber, const QString& indicator,
                    const QString& dg, double procedures, double drugs, int year = 2017)
    {
        pelko.exec("INSERT INTO ProtSkupRacuni (God, Broj, Pacijent, Datum, Ispis, IDPac, BrojOsobnogR, PrezimePac, "
                   "ImePac, Dg, DrzavaKonvencije, BrojKonvencije, IndikatorKonvencije, IznosUkupno, IznosGlavarina) "
                   "VALUES (?, ?, ?, ?, -1, 7, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {year, number, "OS.R: " + surname + " " + name, date,
                    QString("%1/1/2/%2").arg(number).arg(year % 100), surname, name, dg, country, conventionNumber,
                    indicator, procedures, drugs});
        return pelko.lastInsertRowId();
    }
    // Adds one item dated 2017-02-17 with marker P; the kind goes into Tip.
    void item(qint64 id, const QString& code, double quantity, double price, int kind)
    {
        pelko.exec("INSERT INTO ProtSkupRacuni3 (IDRac, Datum, Sifra, Cijena, Kol, OznakaStavke, Tip) "
                   "VALUES (?, '2017-02-17', ?, ?, ?, 'P', ?)",
                   {id, code, price, quantity, kind});
    }
    // The numbers as answers, then the empty answer that ends the asking.
    void numbers(const QStringList& answers)
    {
        // The dialogs are scripted ahead of the press, and the export consumes them in this order
        // as it asks.
        for (const QString& a : answers)
            dialogs.input(a, invoices::files::invoiceNumberPrompt());
        dialogs.inputCancel();
    }
    // The steps after the file: the medium date, the medium, the letter question.
    void afterFile(const QString& medium)
    {
        // An empty medium answer means no medium; "4" asks for a folder and "3" is the portal, as
        // the media test uses them.
        dialogs.input("15.03.2017", "Upišite datum formiranja medija:");
        dialogs.input(medium);
    }
    void letterQuestion(ui::Answer letter = ui::Answer::Cancel)
    {
        // Cancel declines the letter; Ok prints it.
        dialogs.message(letter, "Želite li ispisati popratni dopis?");
    }
    // The archive path for year 17 and file number 7.
    QString file() const { return folder.file("Arhiva/HZZO/56780007.P17"); }

    std::shared_ptr<print::RecordingPrinter> printer;
};

// The answers reach invoices 5 to 10, but only 5, 6 and 7 are personal invoices of 2017. The file
// therefore holds exactly those three, in the order asked, with 7 once.
TEST_F(PersonalExportTest, TheFileHoldsTheListedPersonalInvoicesByteForByte)
{
    // Prosthetic, group and last year's numbers, "0" and a letter are passed over.
    numbers({"5-8", "9", "10", "0", "x", "7"});
    // 7 comes from the range 5-8 and again on its own, so it is reported as entered more than once
    // before the date and medium are asked.
    dialogs.message(ui::Answer::Ok, "Računi upisani više puta idu u fajl i u popratni dopis samo jednom: 7");
    afterFile("");
    letterQuestion();
    press(w, "Command25");
    // Each invoice writes one row starting with 10, carrying practice, patient, convention and
    // amounts, then one row starting with 11 for each item. Every row ends in CR LF.
    const QString expected =
        "10:123456789:Stomatološka ordinacija dr. Željko Šimić, Čak:5/1/2/17::20.02.2017:::1050000:1234567:::"
        "20.02.2017:20.02.2017::::::H::::::ĐURIĆ:MARKO::DEU:EU123:1::K02.1:0.00:0.00:0.00::12.50:123456789:"
        "A6900018:::::::::\r\n"
        "11:123456789:5/1/2/17::20.02.2017:P024:20.02.2017:TST01:1.00:12.50:::\r\n"
        "10:123456789:Stomatološka ordinacija dr. Željko Šimić, Čak:6/1/2/17::21.02.2017:::1050000:1234567:::"
        "21.02.2017:21.02.2017::::::H:::123:45678901::KOVAČ:ŠIME::AUT:AT999:2::K04:0.00:0.00:3.00::1237.50::"
        "A6900018:::::::::\r\n"
        "11:123456789:6/1/2/17::21.02.2017:P024:21.02.2017:TST02:1.00:1234.50:::\r\n"
        "11:123456789:6/1/2/17::21.02.2017:G001:21.02.2017:L1:1.50:2.00:::\r\n"
        "10:123456789:Stomatološka ordinacija dr. Željko Šimić, Čak:7/1/2/17::22.02.2017:::1050000:1234567:::"
        "22.02.2017:22.02.2017::::::H::::::HORVAT:IVA::ITA:IT1:3::K05.1:0.00:0.00:0.00::0.00::A6900018:::::::::"
        "\r\n";
    // Compared as Windows-1250 bytes, so Š, Č, Đ and the other letters take one byte each.
    EXPECT_EQ(bytesOf(file()), codec::toWin1250(expected));
}

// Adds a second 2017 invoice numbered 6. Only this later row, NOVAK with TST03, reaches the file.
TEST_F(PersonalExportTest, ANumberTwiceInTheYearExportsItsLastRow)
{
    const qint64 again = personal(6, "23.02.17", "NOVAK", "ANA", "SVN", "SI5", "1", "K08", 40, 0);
    item(again, "TST03", 1, 40, 1);
    numbers({"6"});
    afterFile("");
    letterQuestion();
    press(w, "Command25");
    // Read as Latin-1, so only ASCII parts are searched; "KOVA" stands for KOVAČ without its last
    // letter.
    const QString text = QString::fromLatin1(bytesOf(file()));
    EXPECT_TRUE(text.contains("NOVAK:ANA::SVN:SI5:1::K08")) << text.toStdString();
    EXPECT_TRUE(text.contains(":TST03:1.00:40.00:::")) << text.toStdString();
    EXPECT_FALSE(text.contains("KOVA")) << text.toStdString();
    // One row starting with 10 and one starting with 11.
    EXPECT_EQ(text.count("\r\n"), 2);
}

// No invoice numbers are scripted for the first five presses, so each of these refusals comes
// before the numbers are asked for.
TEST_F(PersonalExportTest, RefusalsComeInTheirOrderAndWriteNothing)
{
    // A four-digit year is refused.
    box("Text5")->setText("2017");
    dialogs.message(ui::Answer::Ok, "Neispravno upisana poslovna godina!");
    press(w, "Command25");
    box("Text5")->setText("17");
    box("Text4")->setText("");
    // The message for an empty file number is checked only by its start.
    dialogs.message(ui::Answer::Ok);
    press(w, "Command25");
    EXPECT_TRUE(dialogs.messages().last().startsWith("Molim upišite redni broj fajla"));
    // 10000 lies past the range 1 to 9999.
    box("Text4")->setText("10000");
    dialogs.message(ui::Answer::Ok,
                    "Redni broj fajla \"10000\" nije ispravan: mora biti cijeli broj od 1 do 9999. Fajl nije napravljen.");
    press(w, "Command25");
    box("Text4")->setText("7");
    // The file's header carries the doctor's code.
    core::state().practiceData[core::PracticeData::DoctorCode] = QString();
    dialogs.message(ui::Answer::Ok, "Nije upisana šifra liječnika.\nUpišite je u Servis-Opći podaci ordinacije (opcipodaci).\nFajl za "
                                    "HZZO nije napravljen.");
    press(w, "Command25");
    core::state().practiceData[core::PracticeData::DoctorCode] = QString("1234567");
    // A signed file of number 7 already in Digpotpis blocks the export. Its name joins office code
    // 510, practice code 123456789, 0007 and P17 as set above. The file is removed afterwards so
    // the later steps can go on.
    folder.write("Arhiva/Digpotpis/510_Rn_1234567890007.P17.p7m", "x");
    dialogs.message(ui::Answer::Ok, "Fajl s rednim brojem 7 već postoji u arhivi digitalno potpisanih fajlova! "
                                    "Molim izaberite drugi broj fajla!");
    press(w, "Command25");
    QFile::remove(folder.file("Arhiva/Digpotpis/510_Rn_1234567890007.P17.p7m"));

    // No personal invoice in the list: told, no file, nothing after.
    numbers({"8", "9", "10"});
    // 8, 9 and 10 name only a prosthetic invoice, a group invoice and last year's invoice.
    dialogs.message(ui::Answer::Ok, "Među upisanim brojevima nema nijednog osobnog računa 2017. godine. Fajl nije "
                                    "kreiran.");
    press(w, "Command25");
    // A colon in a field would shift the insurer's fields: refused before anything is written.
    folder.write("Arhiva/HZZO/56780007.P17", "older");
    // A file already on the archive path must be left as it was. The bad diagnosis is on invoice
    // 6, after the good 5, so every listed invoice is checked before anything is written.
    pelko.exec("UPDATE ProtSkupRacuni SET Dg = 'K02:1' WHERE Broj = 6");
    numbers({"5", "6"});
    dialogs.message(ui::Answer::Ok, "Polje \"Dijagnoza\" računa broj 6/1/2/17 sadrži znak \":\" ili prijelom retka, "
                                    "koji bi pomaknuo podatke u fajlu za HZZO. Ispravite podatak pa ponovite - fajl "
                                    "nije kreiran!");
    press(w, "Command25");
    EXPECT_EQ(bytesOf(file()), "older");
    EXPECT_EQ(QDir(folder.file("Arhiva/HZZO")).entryList(QDir::Files).size(), 1);
    // Every scripted dialog was consumed, so none of the refused runs went on to the date or
    // medium.
    EXPECT_EQ(dialogs.pending(), 0);
}

// The first run writes the archive file with no medium. The second writes the same name again and
// copies it to the typed folder, which has no closing separator.
TEST_F(PersonalExportTest, TheMediaAndTheLetterQuestionAfterEach)
{
    // No medium, and a typed folder without its closing separator.
    numbers({"5"});
    afterFile("");
    letterQuestion();
    press(w, "Command25");
    const QString target = folder.file("stick");
    QDir().mkpath(target);
    numbers({"5"});
    afterFile("4");
    dialogs.input(target, "Molim upišite adresu (path) na koju želite snimiti fajl!");
    letterQuestion();
    press(w, "Command25");
    EXPECT_EQ(bytesOf(target + "/56780007.P17"), bytesOf(file()));
    // An older file of the name was kept aside under its stamped name.
    EXPECT_EQ(QDir(folder.file("Arhiva/HZZO")).entryList(QDir::Files).size(), 2);

    // The portal: the byte copy and one PDF of the batch; the invoices are marked printed.
    pelko.exec("UPDATE ProtSkupRacuni SET Ispis = 0");
    // Marks are cleared and the grid refreshed so that the count below sees only this export.
    w->Data1->refresh();
    // File number 8, so the portal names below end in 0008.
    box("Text4")->setText("8");
    numbers({"5-7"});
    afterFile("3");
    // Invoice 7 has no items, so it is reported and left unmarked, while 5 and 6 are marked.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite stavke (postupke ili lijekove) računa!");
    letterQuestion(ui::Answer::Ok);
    press(w, "Command25");
    // The signed .p7m holds the same bytes as the archive file.
    const QString signedPath = folder.file("Arhiva/Digpotpis/510_Rn_1234567890008.P17.p7m");
    EXPECT_EQ(bytesOf(signedPath), bytesOf(folder.file("Arhiva/HZZO/56780008.P17")));
    EXPECT_TRUE(bytesOf(folder.file("Arhiva/Digpotpis/510_Rn_1234567890008.P17.pdf")).startsWith("%PDF"));
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM ProtSkupRacuni WHERE Ispis <> 0").toInt(), 2);  // 7 has no items
    EXPECT_TRUE(w->pdf995SettingsChanged);
    // The letter on the printer that was current: the three invoices and the sum.
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    // The letter is one document; its list rows are the texts at x 10 ending in /1/2/17.
    EXPECT_EQ(printer->documentNames(), QStringList{"PopratniOsobni"});
    QStringList listed;
    for (const auto& t : printer->texts())
        if (t.x == 10 && t.text.endsWith("/1/2/17"))
            listed << t.text;
    EXPECT_EQ(listed, (QStringList{"5/1/2/17", "6/1/2/17", "7/1/2/17"}));
    bool sum = false;
    for (const auto& t : printer->texts())
        sum = sum || (t.text == "1.247,00" && t.font.bold);
    EXPECT_TRUE(sum);
}

}  // namespace
}  // namespace invoicestest
