// The insurer's file of old prosthetic invoices through Command4: the file byte for
// byte, the refusals in their order, invoices not printed or changed since, numbers
// listed twice, the older file kept, and the media.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "platform/paths.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "protracfixture.h"
#include "support/recordingburner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace oldprosthetictest {
namespace {

using testsupport::press;
using testsupport::typeInto;

// Fixture for the insurer-file export: helpers store printed invoices directly in the database,
// fill the number list, queue the Command4 dialog answers in order and read the archive folder the
// export writes to.
class ExportTest : public ProtracTest {
protected:
    // Today is fixed so that the year typed as "17" is the current business year and file names
    // end in P17. Every expected name starts with 5678, taken from this practice code. With no
    // removable medium set, the diskette answer finds no diskette until a test sets one.
    ExportTest()
    {
        setToday(QDate(2017, 3, 20));
        core::state().practiceData[core::PracticeData::PracticeCode] = "123456789";
        paths::testing::setRemovableMedium(std::nullopt);
    }
    // Resets the path overrides so a medium set by one test does not reach the next.
    ~ExportTest() override { paths::testing::reset(); }

    // A printed invoice of 2017 with the insurer record printing stores; the
    // changes set the columns named.
    qint64 printed(int number, const std::map<int, QString>& changes = {}, int items = 1)
    {
        // The fixture's invoice helper creates the invoice of this number as printed. The map
        // below then fills its insurer record the way printing would.
        const qint64 id = invoice(2017, number, true, "15.03.17");
        // Keys are record positions and values are the stored texts. Position 34 is PR1 followed
        // by the number padded to four digits, so invoice 5 gives PR10005.
        std::map<int, QString> c = {
            {31, "10"},         {32, "123456789"},  {33, "ORDINACIJA DEMO"}, {34, QString("PR1%1").arg(number, 4, 10, QChar('0'))},
            {36, "15.03.2017"}, {37, "00"},         {39, "2050000"},       {40, "1234567"},
            {43, "01.03.2017"}, {44, "14.03.2017"}, {45, "083"},           {46, "12345678"},
            {51, "D"},          {56, "KOVAČ"},      {57, "ANA"},           {63, "K08.1"},
            {64, "1000.00"},    {65, "0.00"},       {66, "2285.71"},       {68, "4200.00"},
            {69, "123456789"},  {70, "A6900018"},   {72, "Ilica 5 Zagreb"}, {73, "P035"}};
        // Position 38 repeats 34, which is why each expected header line carries the record number
        // twice.
        c[38] = c[34];
        // Changes replace or add positions after the defaults. For example, {45, ""} blanks a
        // default, which is how a test writes a value missing from the file.
        for (const auto& [k, v] : changes)
            c[k] = v;
        // One UPDATE per column. column() turns the position into the stored column's name.
        for (const auto& [k, v] : c)
            pelko.exec(QString("UPDATE ProtRacuni SET %1 = ? WHERE ID = ?").arg(column(k)), {v, id});
        // The amounts the covering letter sums are kept as numbers apart from the record texts:
        // co-payment 1000, supplementary 0 and basic 914.29 by default.
        pelko.exec("UPDATE ProtRacuni SET Sudjelovanje = 1000, IznosDopunsko = 0, IznosOsnovno = 914.29 WHERE ID = ?",
                   {id});
        // Each item gets its own work code, so the three groups of item lines in the file can be
        // told apart.
        const char* codes[] = {"G001", "G004", "G009"};
        for (int i = 0; i < items; ++i) {
            // Each item row stores a doctor part, a technician part and a material part. In the
            // expected file these become two type-11 lines and one type-12 line, all carrying the
            // item's code.
            pelko.exec("INSERT INTO ProtRacuni2 (IDRac, Sifra, Kol, Zapis4, Zapis5, Zapis6, Zapis7, Zapis8, Zapis9, "
                       "Zapis10, Zapis11, Zapis12, Zapis13, Zapis14, Zapis15, Zapis16, Zapis17, Zapis18, Zapis19, "
                       "Zapis20, Zapis21) VALUES (?, ?, 1, 'G011', ?, '1.00', '3.00', '1000.00', 'Dr - X', 'P035', "
                       "'P001', '1.00', '2.00', '500.00', 'Tehn - X', 'P035', 'M', ?, '1.00', '200.00', 'Mat - X')",
                       {id, codes[i], codes[i], codes[i]});
        }
        // Returned so a test can change the invoice further, for example clear IdSloga.
        return id;
    }
    // Position 31 lives in IdSloga and every other position in its ZapisN column. Clearing IdSloga
    // is how the tests mark an invoice as changed since its print.
    static QString column(int position)
    {
        if (position == 31)
            return "IdSloga";
        return QString("Zapis%1").arg(position);
    }
    // All 30 number boxes are written, and those past the list are blanked, so numbers left from
    // an earlier call cannot leak into this export.
    void list(const QStringList& numbers, const QString& year = "17")
    {
        for (int i = 0; i < 30; ++i)
            w->ctl<QLineEdit>("Text2", i)->setText(numbers.value(i));
        typeInto(w, "Text3(1)", year);
    }
    // Command4 up to the medium: file number, media date and medium answered.
    // told: the messages after the file number; toldAfter: after the medium.
    void exportFile(const QString& fileNumber, const QString& medium = "", const QStringList& told = {},
                    const QStringList& toldAfter = {}, const QString& copies = "")
    {
        // The answers are matched in the order the export asks. First the file number, then
        // messages about the listed invoices, then the media date, the medium, any messages about
        // the medium, and last the copies of the covering letter.
        dialogs.input(fileNumber, "Upišite redni broj diskete (CD-a) u tekućoj godini!");
        for (const QString& t : told)
            dialogs.message(ui::Answer::Ok, t);
        dialogs.input("20.03.2017", "Upišite datum formiranja medija:");
        dialogs.input(medium);
        for (const QString& t : toldAfter)
            dialogs.message(ui::Answer::Ok, t);
        dialogs.input(copies, "Koliko kopija popratnog dopisa želite isprintati?");
        // A pending count of 0 after the press proves every queued answer was used. A prompt the
        // export skipped or added makes the test fail.
        press(w, "Command4");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // A missing file reads as empty, so comparing it with expected bytes fails instead of
    // throwing.
    QByteArray file(const QString& name) const
    {
        QFile f("Arhiva/PROT/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Sorted by name, so a kept older file appears after the new one with the same stem.
    QStringList files() const { return QDir("Arhiva/PROT").entryList(QDir::Files, QDir::Name); }
};

// Five header-only invoices cover the variants. Invoice 1 has a supplementary number and second
// record, 2 is category H with convention data and only an insured-person number, 3 has a 14-digit
// approval, 4 is plain, and 5 has three items whose lines follow all the headers.
TEST_F(ExportTest, TheFileByteForByte)
{
    // Items 0 means the invoice gives a header line and no item lines.
    printed(1, {{35, "PR20001"}, {55, "12345678"}, {71, "A6900737"}, {64, "0.00"}, {65, "1000.00"}}, 0);
    printed(2, {{50, "H"}, {56, "ŠIMIĆ"}, {57, "ĐURĐA"}, {59, "SVN"}, {60, "EU1"}, {61, "3"}, {69, ""},
                {53, "123"}, {54, "45678901"}}, 0);
    printed(3, {{45, ""}, {46, ""}, {74, "12345678901234"}}, 0);
    printed(4, {}, 0);
    printed(5, {}, 3);
    open();
    list({"1", "2", "3", "4", "5"});
    exportFile("7");
    // Only the file for number 7 is written, its four digits padded with zeros.
    ASSERT_EQ(files(), QStringList{"56780007.P17"});
    const QByteArray expected =
        "10:123456789:ORDINACIJA DEMO:PR10001:PR20001:15.03.2017:00:PR10001:2050000:1234567:::01.03.2017:14.03.2017:"
        "083:12345678:::::D::::12345678:KOVA\xC8:ANA::::::K08.1:0.00:1000.00:2285.71::4200.00:123456789:A6900018:"
        "A6900737::::::\r\n"
        "10:123456789:ORDINACIJA DEMO:PR10002::15.03.2017:00:PR10002:2050000:1234567:::01.03.2017:14.03.2017:"
        "083:12345678::::H:D::123:45678901::\x8AIMI\xC6:\xD0UR\xD0" "A::SVN:EU1:3::K08.1:1000.00:0.00:2285.71::"
        "4200.00::A6900018:::::::\r\n"
        "10:123456789:ORDINACIJA DEMO:PR10003::15.03.2017:00:PR10003:2050000:1234567:::01.03.2017:14.03.2017:"
        "::::::D:::::KOVA\xC8:ANA::::::K08.1:1000.00:0.00:2285.71::4200.00:123456789:A6900018::12345678901234:"
        "::::\r\n"
        "10:123456789:ORDINACIJA DEMO:PR10004::15.03.2017:00:PR10004:2050000:1234567:::01.03.2017:14.03.2017:"
        "083:12345678:::::D:::::KOVA\xC8:ANA::::::K08.1:1000.00:0.00:2285.71::4200.00:123456789:A6900018:::::::"
        "\r\n"
        "10:123456789:ORDINACIJA DEMO:PR10005::15.03.2017:00:PR10005:2050000:1234567:::01.03.2017:14.03.2017:"
        "083:12345678:::::D:::::KOVA\xC8:ANA::::::K08.1:1000.00:0.00:2285.71::4200.00:123456789:A6900018:::::::"
        "\r\n"
        "11:123456789:PR10005::15.03.2017:G011:14.03.2017:G001:1.00:3.00:1000.00::\r\n"
        "11:123456789:PR10005::15.03.2017:P035:14.03.2017:P001:1.00:2.00:500.00::\r\n"
        "12:123456789:PR10005::15.03.2017:P035:14.03.2017:M:G001:1.00:200.00::\r\n"
        "11:123456789:PR10005::15.03.2017:G011:14.03.2017:G004:1.00:3.00:1000.00::\r\n"
        "11:123456789:PR10005::15.03.2017:P035:14.03.2017:P001:1.00:2.00:500.00::\r\n"
        "12:123456789:PR10005::15.03.2017:P035:14.03.2017:M:G004:1.00:200.00::\r\n"
        "11:123456789:PR10005::15.03.2017:G011:14.03.2017:G009:1.00:3.00:1000.00::\r\n"
        "11:123456789:PR10005::15.03.2017:P035:14.03.2017:P001:1.00:2.00:500.00::\r\n"
        "12:123456789:PR10005::15.03.2017:P035:14.03.2017:M:G009:1.00:200.00::\r\n";
    const QByteArray written = file("56780007.P17");
    // Comparing line by line first points a failure at its line. The whole-byte check then also
    // catches line endings and a trailing difference.
    const QList<QByteArray> got = written.split('\n'), want = expected.split('\n');
    EXPECT_EQ(got.size(), want.size());
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i;
    EXPECT_EQ(written, expected);
    for (const QByteArray& line : written.split('\n')) {
        if (line.isEmpty())
            continue;
        const int colons = int(line.count(':'));
        EXPECT_TRUE(line.startsWith("10") ? colons == 46 : colons == 12) << line.constData();
    }
    // A clean export tells the user nothing.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Each refusal is queued before its press. Its pending answer must be the message shown, and
// nothing else may be asked.
TEST_F(ExportTest, TheRefusalsComeInOrderAndLeaveNoFile)
{
    printed(1);
    open();
    // Nothing is listed yet, so the first refusal is about choosing an invoice.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite barem jedan račun!");
    press(w, "Command4");
    struct Case {
        const char* year;
        const char* refusal;
    };
    // Letters and an empty year are refused as missing. Years 19 and 21 are refused as badly
    // written, while 18 and 0 below are accepted.
    const Case cases[] = {{"x", "Molim upišite godinu!"},
                          {"", "Molim upišite godinu!"},
                          {"19", "Molim ispravite godinu (piše se u formatu gg (npr. 12)"},
                          {"21", "Molim ispravite godinu (piše se u formatu gg (npr. 12)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        list({"1"}, c.year);
        dialogs.message(ui::Answer::Ok, c.refusal);
        press(w, "Command4");
    }
    // Next year and 0 (the year 2000) are accepted; an empty file number stops.
    for (const char* year : {"18", "0"}) {
        list({"1"}, year);
        // Cancelling the file-number prompt ends the export with no message and no file.
        dialogs.inputCancel("Upišite redni broj diskete (CD-a) u tekućoj godini!");
        press(w, "Command4");
    }
    // None of the refused or cancelled runs may leave a file in the archive.
    EXPECT_TRUE(files().isEmpty());
}

// The file number fills the name's four digits: any other answer writes nothing.
TEST_F(ExportTest, AFileNumberThatDoesNotFitFourDigitsIsRefused)
{
    printed(1);
    open();
    list({"1"});
    // Letters, five digits, 10000 above the range, 0 below it, a number with trailing text and a
    // decimal each give the same refusal. The refusal quotes the answer exactly as typed.
    for (const char* typed : {"abc", "12345", "10000", "0", "7 (drugi)", "7.5"}) {
        dialogs.input(typed, "Upišite redni broj diskete (CD-a) u tekućoj godini!")
            .message(ui::Answer::Ok, QString("Redni broj fajla \"%1\" nije ispravan: mora biti cijeli broj od 1 do "
                                             "9999. Fajl nije napravljen.")
                                         .arg(typed));
        press(w, "Command4");
    }
    EXPECT_TRUE(files().isEmpty());
    // Blanks around a valid number are accepted, and 7 is padded to 0007 in the name.
    exportFile(" 7 ");
    EXPECT_EQ(files(), QStringList{"56780007.P17"});
}

// The file's name carries the practice's code: without it nothing is asked or written.
TEST_F(ExportTest, AnEmptyPracticeCodeWritesNothing)
{
    printed(1);
    open();
    list({"1"});
    // Cleared after the list is filled, so the refusal comes at Command4 before the file number is
    // asked.
    core::state().practiceData[core::PracticeData::PracticeCode] = QString();
    dialogs.message(ui::Answer::Ok, "Nije upisana šifra ordinacije (šifra ustanove).\nUpišite je u Servis-Opći podaci ordinacije "
                                    "(opcipodaci).\nFajl za HZZO nije napravljen.");
    press(w, "Command4");
    // The archive folder may not exist at all. Either way, no file may be in it.
    EXPECT_FALSE(QDir("Arhiva/PROT").exists() && !files().isEmpty());
}

// Invoices that cannot be written are told one by one, and repeated numbers are written once.
TEST_F(ExportTest, OnlyPrintedInvoicesAreWrittenEachOnce)
{
    printed(1);
    const qint64 changed = printed(2);
    // With IdSloga cleared, invoice 2 counts as not printed and is told so.
    pelko.exec("UPDATE ProtRacuni SET IdSloga = NULL WHERE ID = ?", {changed});  // changed since its print
    invoice(2017, 3);                                                            // never printed
    printed(4);
    // Invoice 5 belongs to the business year before, so number 5 under year 17 finds nothing. Like
    // "" and "x", it gets no message of its own.
    invoice(2016, 5, true);  // another business year
    open();
    // Numbers 1 and 4 are listed twice. Both are named in one message, and each is written once,
    // in the order first listed.
    list({"1", "2", "", "x", "3", "4", "1", "5", "4"});
    exportFile("1", "", {"Račun broj 2 nije isprintan te neće biti uvršten na disketu!",
                         "Račun broj 3 nije isprintan te neće biti uvršten na disketu!",
                         "Računi broj 1, 4 upisani su više puta; u fajl i u popratni dopis upisuju se jednom."});
    // Field 3 of each header line is the record number, which identifies the invoices written.
    QStringList headers;
    for (const QByteArray& line : file("56780001.P17").split('\n'))
        if (line.startsWith("10:"))
            headers << QString::fromLatin1(line.split(':').at(3));
    EXPECT_EQ(headers, (QStringList{"PR10001", "PR10004"}));

    // Only numbers that name no printed invoice of the year: told, and no file.
    list({"2", "3", "5", "99"});
    // None of 2, 3, 5 or 99 names a printed invoice of the year. The two per-invoice messages come
    // first, then the refusal, and no new file appears.
    dialogs.input("2");
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Ok, "Nijedan upisani broj nije broj isprintanog protetskog računa iz 2017. godine. Fajl nije napravljen.");
    press(w, "Command4");
    EXPECT_EQ(files(), QStringList{"56780001.P17"});
}

TEST_F(ExportTest, ASecondExportWithTheSameNumberKeepsTheFirstUnderTheClocksStamp)
{
    printed(1);
    printed(2);
    open();
    list({"1"});
    exportFile("7");
    const QByteArray first = file("56780007.P17");
    // The clock's day, month, two-digit year, hour, minute and second are appended to the stem to
    // name the kept first file.
    pclock::set(QDateTime(QDate(2017, 3, 20), QTime(14, 5, 9)));
    list({"2"});
    exportFile("7");
    // The second export takes the plain name, and the first file's bytes survive unchanged under
    // the stamped name.
    EXPECT_EQ(files(), (QStringList{"56780007.P17", "56780007200317140509.P17"}));
    EXPECT_EQ(file("56780007200317140509.P17"), first);
    EXPECT_TRUE(file("56780007.P17").contains("PR10002"));
}

TEST_F(ExportTest, TheMediaAnswers)
{
    printed(1);
    open();
    list({"1"});
    // A diskette: missing, then present.
    exportFile("1", "1", {}, {"Disketa nije prisutna ili je neispravna!"});
    QTemporaryDir medium;
    // Once a removable medium exists, the same answer copies the file onto it.
    paths::testing::setRemovableMedium(medium.path());
    exportFile("1", "1");
    EXPECT_TRUE(QFile::exists(medium.filePath("56780001.P17")));
    // A CD.
    {
        // The recording burner logs the CD steps: a new session, adding the archive file, then
        // starting.
        testsupport::RecordingBurner burner;
        exportFile("1", "2");
        EXPECT_EQ(burner.calls(), (QStringList{"new", "add Arhiva/PROT/56780001.P17", "start"}));
    }
    // A typed folder, also as "03".
    QTemporaryDir typed;
    // "3" and "03" both mean a typed folder, which asks for a path. The copies prompt is
    // cancelled, so no letter is printed.
    for (const char* answer : {"3", "03"}) {
        QFile::remove(typed.filePath("56780001.P17"));
        dialogs.input("1", "Upišite redni broj diskete (CD-a) u tekućoj godini!");
        dialogs.input("20.03.2017");
        dialogs.input(answer);
        dialogs.input(typed.path(), "Molim upišite adresu (path) na koju želite snimiti fajl!");
        dialogs.inputCancel("Koliko kopija popratnog dopisa želite isprintati?");
        press(w, "Command4");
        EXPECT_TRUE(QFile::exists(typed.filePath("56780001.P17"))) << answer;
    }
    // Another number, Cancel: nothing copied; a text: told.
    QFile::remove(typed.filePath("56780001.P17"));
    // "4" and an empty answer copy nothing and say nothing. A text answer is told that the file
    // was saved only in the archive.
    exportFile("1", "4");
    exportFile("1", "");
    exportFile("1", "disketa", {}, {"Izbor medija \"disketa\" ne postoji; fajl je spremljen samo u mapi Arhiva/PROT/."});
    EXPECT_FALSE(QFile::exists(typed.filePath("56780001.P17")));
    // The media prompt: its title, default and three choices.
    for (const auto& shown : dialogs.shown())
        if (shown.title == "Izbor medija") {
            EXPECT_EQ(shown.defaultText, "1");
            EXPECT_TRUE(shown.text.startsWith("Želite : \r\n\r\n1. Snimiti fajl na disketu"));
            EXPECT_TRUE(shown.text.endsWith("3. Snimiti fajl na proizvoljnu adresu"));
        }
}

TEST_F(ExportTest, TheCoveringLetterListsTheWrittenInvoicesAndTheirTotals)
{
    // Fresh hand-over and printer selection, with two recording printers where the first is
    // current. The PDF switch reader returning true sends the letter to the second printer.
    print::resetHandOver();
    print::resetPrinterSelection();
    auto printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
    auto pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
    print::PrinterHub::instance().install({printer, pdf}, 0);
    print::setPdfSwitchReader([] { return true; });
    core::PracticeData& practice = core::state().practiceData;
    // Practice fields 0 to 2 appear in the letter's heading, next to the practice code.
    practice[0] = "ORDINACIJA DEMO";
    practice[1] = "Ilica 1, Zagreb";
    practice[2] = "HR1210010051863000160";
    printed(1);
    // The second invoice is supplementary: co-payment 0, supplementary 1000, basic 900.5.
    const qint64 supplementary = printed(2, {{35, "PR20002"}, {56, "HORVAT"}, {57, "IVO"}});
    pelko.exec("UPDATE ProtRacuni SET Sudjelovanje = 0, IznosDopunsko = 1000, IznosOsnovno = 900.5 WHERE ID = ?",
               {supplementary});
    open();
    list({"1", "2"});
    // Zero copies prints no letter, though the file is still written.
    exportFile("7", "", {}, {}, "0");
    EXPECT_EQ(printer->documentsEnded() + pdf->documentsEnded(), 0);
    // Each copy is its own document. Printing to the PDF printer switches the current printer back
    // to the first one afterwards.
    exportFile("7", "", {}, {}, "2");
    EXPECT_EQ(pdf->documentNames(), (QStringList{"PopratniProtetski", "PopratniProtetski"}));
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");  // back from the PDF printer

    QStringList texts;
    for (const print::TextOp& t : pdf->texts())
        texts << t.text;
    // The letter shows 1.000,00 kn as the co-payments (1000 + 0) and 1.814,79 kn as the basic
    // amounts (914.29 + 900.50). The file appears as 0007/P17.
    for (const char* slot : {"ORDINACIJA DEMO   123456789", "Ilica 1, Zagreb", "HR1210010051863000160", "20.03.2017",
                             "0007/P17", "1.000,00 kn", "1.814,79 kn"})
        EXPECT_TRUE(texts.contains(slot)) << slot;
    // The table from 97 mm: the second row's co-payment of 0 is left blank.
    QStringList first, second, totals;
    // The row height is taken from where the second invoice's number is drawn, measured from the
    // first row at 97 mm.
    double rowHeight = 0;
    for (const print::TextOp& t : pdf->texts()) {
        if (std::abs(t.y - 97) < 0.01 && first.size() < 4)
            first << t.text;
        if (t.text == "PR10002" && rowHeight == 0)
            rowHeight = t.y - 97;
    }
    for (const print::TextOp& t : pdf->texts())
        if (rowHeight > 0 && std::abs(t.y - 97 - rowHeight) < 0.01 && second.size() < 4)
            second << t.text;
    // A zero amount draws no text. So each row's first four texts are its number, first name then
    // surname, and two non-zero amounts in decimal-comma format.
    EXPECT_EQ(first, (QStringList{"PR10001", "ANA KOVAČ", "1.000,00", "914,29"}));
    EXPECT_EQ(second, (QStringList{"PR10002", "IVO HORVAT", "1.000,00", "900,50"}));
    EXPECT_TRUE(texts.contains("Ukupno:"));
    EXPECT_TRUE(texts.contains("1.814,79"));
    // Restores the switch reader and printers so later tests print normally.
    print::setPdfSwitchReader({});
    print::PrinterHub::instance().reset();
}

TEST_F(ExportTest, AColonInAStoredValueStopsTheExportBeforeAnyFile)
{
    // The colon sits in column 56 of the stored record.
    printed(1, {{56, "KOVAČ:ANA"}});
    open();
    list({"1"});
    dialogs.input("1");
    // The message names the invoice and column. It comes after the file number but before any file
    // is written.
    dialogs.message(ui::Answer::Ok, "Račun broj 1 ima u podatku Zapis56 znak \":\" ili prijelom retka, što bi "
                                    "pomaknulo podatke u fajlu za HZZO. Molim ispravite račun i ponovno ga "
                                    "isprintajte. Fajl nije napravljen!");
    press(w, "Command4");
    EXPECT_TRUE(files().isEmpty());
}

}  // namespace
}  // namespace oldprosthetictest
