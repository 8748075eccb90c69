// The insurer files of both registers ("Disketa ili CD ..."): the invoices named,
// the records written as printing stored them, the medium and the covering letter.
#include "printfixture.h"

#include "injuryinvoices/insurerfileentries.h"
#include "platform/paths.h"
#include "platform/print/fonts.h"
#include "support/recordingburner.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace injurytest {
namespace {

using ui::Answer;

// A file that cannot be opened gives "<missing>", so a byte comparison fails visibly and written()
// finds no header line in it.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The exact prompt of each invoice-number box, its two carriage returns included; run() queues
// every typed entry and the closing cancel against it.
const QString entryPrompt = "Upišite slijedeći broj računa\r\rZa intervale koristite - (crticu) (Npr. 115-156)";
const QString letterQuestion = "Želite li ispisati popratni dopis?";

class InsurerFileTest : public PrintTest {
protected:
    // Every test starts at 15.01.2018 09:30:05 with no removable medium, so the file name ends in
    // P18 and the diskette choice reports its absence until a test sets a medium.
    InsurerFileTest()
    {
        pclock::set(QDateTime(QDate(2018, 1, 15), QTime(9, 30, 5)));
        paths::testing::setRemovableMedium(std::nullopt);
    }
    ~InsurerFileTest() override { paths::testing::reset(); }

    // A printed invoice: its header record (positions 1 to 41, an invalid value
    // for Null) and the item records given.
    qint64 invoice(const QString& table, int number, int year, double total, const std::vector<db::Value>& positions,
                   const std::vector<std::vector<db::Value>>& items = {})
    {
        // The fixed columns come first: Broj, God and Iznos take the parameters, IDPac 7 and the
        // date are literals; element k of positions then goes to column Zapis(k+1).
        QStringList columns{"Broj", "God", "IDPac", "Datum", "Iznos"}, marks{"?", "?", "7", "'10.03.17'", "?"};
        db::Params values{number, year, total};
        for (size_t i = 0; i < positions.size(); ++i) {
            columns << QString("Zapis%1").arg(i + 1);
            marks << "?";
            values.push_back(positions[i]);
        }
        // Items go to the table named with "2" appended, e.g. OZZRacuni2, linked to the header by
        // IDRac, the new header's row id.
        pelko.exec("INSERT INTO " + table + " (" + columns.join(',') + ") VALUES (" + marks.join(',') + ")", values);
        const qint64 id = pelko.lastInsertRowId();
        for (const auto& item : items) {
            // Datum and Sifra are fixed; the expected file lines contain only the Zapis values, so
            // these never appear in them.
            QStringList c{"IDRac", "Datum", "Sifra"}, m{"?", "'2017-03-10'", "'X'"};
            db::Params v{id};
            for (size_t i = 0; i < item.size(); ++i) {
                c << QString("Zapis%1").arg(i + 1);
                m << "?";
                v.push_back(item[i]);
            }
            pelko.exec("INSERT INTO " + table + "2 (" + c.join(',') + ") VALUES (" + m.join(',') + ")", v);
        }
        return id;
    }
    // A printed invoice with a short record: number text, patient, total and capitation.
    void simple(const QString& table, int number, const QString& surname = "HORVAT", double total = 10,
                const QString& capitation = "0.00", int year = 2017)
    {
        // The number is padded to four digits: 7 gives "ZR0007", 115 gives "ZR0115"; this text is
        // position 4, the field written() reads.
        const QString text = QString("ZR%1").arg(number, 4, 10, QChar('0'));
        // Index is position minus one: p[0] the record kind "10", p[25] and p[26] the patient's
        // names, p[35] the capitation and p[37] the total with two decimals, 10 giving "10.00";
        // every other position stays Null.
        std::vector<db::Value> p(41);
        p[0] = "10";
        p[3] = text;
        p[25] = surname;
        p[26] = "IVAN";
        p[35] = capitation;
        p[37] = QString::number(total, 'f', 2);
        // One item record of kind "11" carrying the practice code and the same number text.
        invoice(table, number, year, total, p, {{"11", "123456789", text}});
    }
    // Runs the menu item with the answers given up to the medium; the letter is
    // declined unless letter is true.
    // afterFile: the message after the file is written; afterMedium queues the
    // medium's own dialogs.
    void run(const QStringList& entries, const QString& number = "7", const QString& medium = "4",
             bool letter = false, const QString& afterFile = {}, const std::function<void()>& afterMedium = {})
    {
        // Answers are queued in the order the boxes appear: year, entries, the closing cancel,
        // file number, the optional message, date, medium, the medium's own boxes and the letter
        // question; only then is the menu item chosen.
        dialogs.input("2017", "Molim upišite poslovnu godinu iz koje želite račune!");
        for (const QString& e : entries) dialogs.input(e, entryPrompt);
        // The list stops asking by itself once it holds 200 entries (see the EntryList test), so
        // no cancel is queued then.
        if (entries.size() < 200) dialogs.inputCancel(entryPrompt);
        dialogs.input(number, "Upišite redni broj diskete (CD-a) u tekućoj godini!");
        if (!afterFile.isEmpty()) dialogs.message(Answer::Ok, afterFile);
        dialogs.input("15.01.2018", "Upišite datum formiranja medija:");
        // Medium choice, as the media test uses it: "1" diskette, "2" CD, "3" a typed folder, "4"
        // no copy.
        dialogs.input(medium);
        if (afterMedium) afterMedium();
        dialogs.message(letter ? Answer::Ok : Answer::Cancel, letterQuestion);
        testsupport::chooseMenu(w, "discdhz");
        EXPECT_EQ(dialogs.pending(), 0);
        // Cleared so nothing recorded in this run carries into the next run of the same test.
        dialogs.clear();
    }
    // The name carries the file number in four digits, 7 giving "0007", and P with the clock's
    // two-digit year, 2018 giving "P18".
    QString file(const QString& folder = "Arhiva/ZZR", const QString& name = "56780007.P18") const
    {
        return folder + "/" + name;
    }
    // The invoice numbers of the file's header records, in file order.
    QStringList written(const QString& path)
    {
        QStringList out;
        // Splitting on '\n' leaves "\r" on each line; only header records start with "10:", and
        // field 3 is position 4, the number text.
        for (const QByteArray& line : bytesOf(path).split('\n'))
            if (line.startsWith("10:")) out << QString::fromLatin1(line.split(':')[3]);
        return out;
    }
};

// ---- the records ----

TEST_F(InsurerFileTest, GoldenFilesOfBothRegisters)
{
    // With no practice code no file is written, as the missing-code test shows.
    core::state().practiceData[core::PracticeData::PracticeCode] = "123456789";
    // A default value is Null; Null and the empty string both write nothing between two colons, as
    // positions 28 to 32 show.
    const db::Value n;
    // Header positions 1 to 41 as printing stores them; Null and empty positions.
    const std::vector<db::Value> header{
        "10",  "123456789", "Ordinacija Šimić", "ZR0115", n,     "10.03.2017", "00",         "ZR0115", "2050000",
        "1234567", n,       n,                  "01.03.2017", "10.03.2017", n, n,            n,        n,
        "041", "AO",        n,                  n,        "123",    "45678901", n,            "ČAVIĆ",  "ĐURĐA ŠŽ",
        n,     "",          "",                 "",       n,        "S52.1",    "0.00",       "0.00",   "0.00",
        n,     "109.00",    "123456789",        "A6900018", n};
    // The golden header line depends on exactly 41 positions.
    ASSERT_EQ(header.size(), 41u);
    invoice("OZZRacuni", 115, 2017, 109,
            header,
            {{"11", "123456789", "ZR0115", n, "10.03.2017", "", "10.03.2017", "99985", "1.00", "5.45", "20.00"},
             {"12", "123456789", "ZR0115", n, "10.03.2017", "", "09.03.2017", "L", "7081.00", "2.00", "4.20"}});
    open<injuryinvoices::ozljnaradu>();
    run({"115"});
    // Compared byte for byte, CRLF endings included; every field, the last one too, is closed by a
    // colon.
    const QByteArray wi =
        "10:123456789:Ordinacija \x8Aimi\xE6:ZR0115::10.03.2017:00:ZR0115:2050000:1234567:::01.03.2017:10.03.2017:::::"
        "041:AO:::123:45678901::\xC8\x41VI\xC6:\xD0UR\xD0\x41 \x8A\x8E::::::S52.1:0.00:0.00:0.00::109.00:123456789:A6900018::\r\n"
        "11:123456789:ZR0115::10.03.2017::10.03.2017:99985:1.00:5.45:20.00:\r\n"
        "12:123456789:ZR0115::10.03.2017::09.03.2017:L:7081.00:2.00:4.20:\r\n";
    EXPECT_EQ(bytesOf(file()), wi);
    EXPECT_EQ(QByteArray(wi).split('\n')[0].count(':'), 41);
    // Closes the work-injury window before the personal register is opened.
    ui::destroyAllWindows();

    // The personal file: five empty positions after the header record, twelve
    // item positions, items by their key.
    std::vector<db::Value> personal = header;
    // Only positions 3, 21, 22 and 36 change; the rest, ZR0115 included, is written as stored, not
    // rebuilt from Broj 3.
    personal[2] = "Dr. Žac";
    personal[20] = "D";
    personal[21] = "";
    personal[35] = "38.50";
    invoice("OsobniRacuni", 3, 2017, 40, personal,
            {{"11", "123456789", "OS0003", n, "10.03.2017", "", "10.03.2017", "91404", "1.00", "0.50", "3.00", n},
             {"12", "123456789", "OS0003", n, "10.03.2017", "", "10.03.2017", "M", "M1001", "1.00", "38.50", "đ"}});
    open<injuryinvoices::osrac>();
    run({"3"});
    const QByteArray pe =
        "10:123456789:Dr. \x8E\x61\x63:ZR0115::10.03.2017:00:ZR0115:2050000:1234567:::01.03.2017:10.03.2017:::::"
        "041:AO:D::123:45678901::\xC8\x41VI\xC6:\xD0UR\xD0\x41 \x8A\x8E::::::S52.1:0.00:0.00:38.50::109.00:123456789:A6900018:"
        "::::::\r\n"
        "11:123456789:OS0003::10.03.2017::10.03.2017:91404:1.00:0.50:3.00::\r\n"
        "12:123456789:OS0003::10.03.2017::10.03.2017:M:M1001:1.00:38.50:\xF0:\r\n";
    // The personal register writes the same name under Arhiva/HZZO.
    EXPECT_EQ(bytesOf(file("Arhiva/HZZO")), pe);
    // 41 header positions plus the five empty ones give 46 colons; each item line also ends with a
    // twelfth field, empty when Null.
    EXPECT_EQ(QByteArray(pe).split('\n')[0].count(':'), 46);
}

TEST_F(InsurerFileTest, TheNameCarriesTheCurrentYearAndAnOlderFileIsKept)
{
    simple("OZZRacuni", 5);
    open<injuryinvoices::ozljnaradu>();
    run({"5"}, "7");
    const QByteArray first = bytesOf(file());
    ASSERT_TRUE(first.startsWith("10:"));
    // Changes position 26 so the second file can be told from the first.
    pelko.exec("UPDATE OZZRacuni SET Zapis26 = 'NOVAK'");
    pclock::set(QDateTime(QDate(2018, 1, 16), QTime(10, 0, 0)));
    run({"5"}, "7");
    // The older file is moved aside with the moving run's time appended: 16.01.2018 10:00:00 gives
    // 160118100000.
    EXPECT_EQ(bytesOf("Arhiva/ZZR/56780007160118100000.P18"), first);
    EXPECT_TRUE(bytesOf(file()).contains("NOVAK"));
}

// The file number fills the name's four digits, and the name and the records carry
// the practice's and the doctor's codes: a number that does not fit, or a missing
// code, writes nothing and moves no older file aside.
TEST_F(InsurerFileTest, AFileNumberThatDoesNotFitOrAMissingCodeWritesNothing)
{
    simple("OZZRacuni", 7);
    open<injuryinvoices::ozljnaradu>();
    // This file must stay exactly as it is after every refused run.
    QDir().mkpath("Arhiva/ZZR");
    QFile older(file("Arhiva/ZZR", "56789999.P18"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("10:staro:\r\n");
    older.close();
    // Too many digits, zero, a non-number and a fraction are each refused with the same message.
    for (const char* typed : {"10000", "0", "x7", "7.5"}) {
        dialogs.input("2017").input("7").inputCancel(entryPrompt).input(typed).message(
            Answer::Ok,
            QString("Redni broj fajla \"%1\" nije ispravan: mora biti cijeli broj od 1 do 9999. Fajl nije "
                    "napravljen.")
                .arg(typed));
        testsupport::chooseMenu(w, "discdhz");
    }
    core::PracticeData& practice = core::state().practiceData;
    // Each code is emptied in turn and then restored, so only one is missing per run.
    for (int slot : {int(core::PracticeData::PracticeCode), int(core::PracticeData::DoctorCode)}) {
        const db::Value kept = practice[slot];
        practice[slot] = QString();
        dialogs.message(Answer::Ok);
        testsupport::chooseMenu(w, "discdhz");
        practice[slot] = kept;
    }
    // The first four messages are the file-number refusals.
    EXPECT_EQ(dialogs.messages().mid(4),
              (QStringList{"Nije upisana šifra ordinacije (šifra ustanove).\nUpišite je u Servis-Opći podaci ordinacije (opcipodaci)."
                           "\nFajl za HZZO nije napravljen.",
                           "Nije upisana šifra liječnika.\nUpišite je u Servis-Opći podaci ordinacije (opcipodaci).\nFajl za HZZO nije "
                           "napravljen."}));
    EXPECT_EQ(QDir("Arhiva/ZZR").entryList(QDir::Files), QStringList{"56789999.P18"});
    EXPECT_EQ(bytesOf("Arhiva/ZZR/56789999.P18"), QByteArray("10:staro:\r\n"));
}

TEST_F(InsurerFileTest, TheNamedInvoicesInTypedOrderEachOnce)
{
    for (int n : {7, 8, 115, 116, 117, 156, 200}) simple("OZZRacuni", n);
    pelko.exec("UPDATE OZZRacuni SET Zapis4 = NULL WHERE Broj = 200");  // never printed
    simple("OZZRacuni", 9, "HORVAT", 10, "0.00", 2016);                 // another year
    // A reversed range writes only its first number; 999, 200, 9 and 0 are dropped without a word;
    // repeats are written once and listed comma-separated in typed order.
    struct Case {
        const char* name;
        QStringList entries;
        QStringList written;
        QString repeated;  // the message after the file, when one
    } cases[] = {
        {"a range", {"115-117"}, {"ZR0115", "ZR0116", "ZR0117"}, {}},
        {"a reversed range", {"156-115"}, {"ZR0156"}, {}},
        {"typed order, unknown and unprinted skipped", {"156", "999", "200", "9", "0", "8"}, {"ZR0156", "ZR0008"}, {}},
        {"twice", {"7", "8", "7"}, {"ZR0007", "ZR0008"}, "7"},
        {"overlapping ranges", {"115-117", "116-156", "115"}, {"ZR0115", "ZR0116", "ZR0117", "ZR0156"}, "115, 116, 117"},
    };
    open<injuryinvoices::ozljnaradu>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a case with repeats expects the extra message after the file.
        run(c.entries, "7", "4", false,
            c.repeated.isEmpty() ? QString() : "Računi navedeni više puta zapisani su u datoteku samo jednom: " + c.repeated);
        EXPECT_EQ(written(file()), c.written);
    }
}

TEST_F(InsurerFileTest, BadAnswersWriteNothing)
{
    simple("OZZRacuni", 7);
    // A colon in position 26 would split the colon-separated record.
    pelko.exec("UPDATE OZZRacuni SET Zapis26 = 'HOR:VAT' WHERE Broj = 7");
    simple("OZZRacuni", 8);
    open<injuryinvoices::ozljnaradu>();

    // A business year that is no number.
    dialogs.input("abc").message(Answer::Ok, "Neispravno upisana poslovna godina");
    testsupport::chooseMenu(w, "discdhz");
    // No year: nothing asked further.
    dialogs.inputCancel();
    testsupport::chooseMenu(w, "discdhz");
    // No invoice named.
    dialogs.input("2017").inputCancel(entryPrompt).message(
        Answer::Ok, "Nije upisan nijedan broj računa - datoteka nije napravljena.");
    testsupport::chooseMenu(w, "discdhz");
    // No file number.
    dialogs.input("2017").input("8").inputCancel(entryPrompt).inputCancel();
    testsupport::chooseMenu(w, "discdhz");
    // No invoice that qualifies.
    dialogs.input("2017").input("99").inputCancel(entryPrompt).input("7").message(
        Answer::Ok, "Nijedan od upisanih računa nije ispisan u poslovnoj godini 2017 - datoteka nije napravljena.");
    testsupport::chooseMenu(w, "discdhz");
    // A colon in a stored position refuses the run before anything is written.
    dialogs.input("2017").input("8").input("7").inputCancel(entryPrompt).input("7").message(
        Answer::Ok, "Račun ZR0007: polje 26 zaglavlja sadrži znak \":\" ili prijelom retka. Molim ispravite podatke i "
                    "ponovno ispišite račun - datoteka nije napravljena.");
    testsupport::chooseMenu(w, "discdhz");
    EXPECT_EQ(dialogs.pending(), 0);
    // The archive folder may exist but must hold no file.
    EXPECT_FALSE(QDir("Arhiva/ZZR").exists() && !QDir("Arhiva/ZZR").isEmpty());
    // No covering letter was printed by any of these runs.
    EXPECT_EQ(printer->documentsEnded(), 0);
}

TEST(EntryListTest, RangesAndTheirLimits)
{
    injuryinvoices::EntryList l;
    // A range expands to its numbers, and the expected list shows an empty entry after it before
    // the next one.
    EXPECT_EQ(l.add("115-117"), "");
    EXPECT_EQ(l.add("120"), "");
    EXPECT_EQ(l.entries(), (QStringList{"115", "116", "117", "", "120"}));
    EXPECT_EQ(l.add("1-32767"), "Broj računa u intervalu može biti najviše 32766!");
    // The list holds five entries, so 896 more would make 901; 895 fills it to exactly 900, and
    // then it wants no more.
    EXPECT_EQ(l.add("1-896"), "Interval je prevelik: popis može imati najviše 900 brojeva računa!");
    EXPECT_EQ(l.add("1-895"), "");
    EXPECT_EQ(l.entries().size(), 900);
    EXPECT_EQ(l.entries().last(), "895");
    EXPECT_FALSE(l.wantsMore());

    injuryinvoices::EntryList m;
    // Repeated numbers count too: 199 entries still want more, the 200th ends the list.
    for (int i = 0; i < 199; ++i) m.add("1");
    EXPECT_TRUE(m.wantsMore());
    m.add("2");
    EXPECT_FALSE(m.wantsMore());
}

TEST_F(InsurerFileTest, ARangePastTheListsEndIsAskedAgain)
{
    simple("OZZRacuni", 3);
    open<injuryinvoices::ozljnaradu>();
    // The refused range is answered with Ok and the same prompt comes again; "3" is then accepted.
    dialogs.input("2017")
        .input("1-2000", entryPrompt)
        .message(Answer::Ok, "Interval je prevelik: popis može imati najviše 900 brojeva računa!")
        .input("3", entryPrompt)
        .inputCancel(entryPrompt)
        .input("7")
        .input("15.01.2018")
        .input("4")
        .message(Answer::Cancel, letterQuestion);
    testsupport::chooseMenu(w, "discdhz");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(written(file()), QStringList{"ZR0003"});
}

// ---- the media ----

TEST_F(InsurerFileTest, TheMedia)
{
    simple("OZZRacuni", 3);
    open<injuryinvoices::ozljnaradu>();
    // A first run with medium 4 gives the archive content that every copy must equal.
    const QByteArray content = [&] {
        run({"3"});
        return bytesOf(file());
    }();

    // The diskette: the first removable medium, or the message.
    run({"3"}, "7", "1", false, {}, [&] { dialogs.message(Answer::Ok, "Disketa nije prisutna ili je neispravna!"); });
    QTemporaryDir medium;
    // The diskette is the folder set as removable medium; the file lands in its root.
    paths::testing::setRemovableMedium(medium.path());
    run({"3"}, "7", "1");
    EXPECT_EQ(bytesOf(medium.path() + "/56780007.P18"), content);

    // The CD: the archive file's path relative to the program folder, then the burn.
    {
        testsupport::RecordingBurner burner;
        run({"3"}, "7", "2");
        EXPECT_EQ(burner.calls(), (QStringList{"new", "add Arhiva/ZZR/56780007.P18", "start"}));
    }

    // A typed folder, with and without its closing separator; "03" is 3 too.
    QTemporaryDir typed;
    for (const QString& answer : {typed.path(), typed.path() + "/"}) {
        // Removed first so that each pass proves its own copy.
        QFile::remove(typed.path() + "/56780007.P18");
        run({"3"}, "7", "03", false, {},
            [&] { dialogs.input(answer, "Molim upišite adresu (path) na koju želite snimiti fajl!"); });
        EXPECT_EQ(bytesOf(typed.path() + "/56780007.P18"), content) << qPrintable(answer);
    }
    // "4" copies nothing; the archive file stays in every case. No letter was asked for.
    run({"3"}, "7", "4");
    EXPECT_EQ(bytesOf(file()), content);
    EXPECT_EQ(printer->documentsEnded(), 0);
}

// ---- the covering letter ----

TEST_F(InsurerFileTest, TheWorkInjuryLetter)
{
    // Totals 1234.50 and 100 give 1334.50, drawn as "1.334,50 kn" with dot thousands and comma
    // decimals.
    simple("OZZRacuni", 12, "ŠIMIĆ", 1234.5);
    simple("OZZRacuni", 13, "KOS", 100);
    open<injuryinvoices::ozljnaradu>();
    run({"12-13"}, "12", "4", true);
    ASSERT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"PopratniZZR"});
    // The file "0012/P18", two invoices and their sum on the form.
    EXPECT_EQ(drawn(68).last(), "0012/P18");
    EXPECT_EQ(drawn(78).last(), "2");
    EXPECT_EQ(drawn(83).last(), "1.334,50 kn");
    // The list from 97: number, patient, both amounts ending at 147 and 180.
    EXPECT_EQ(drawn(97), (QStringList{"ZR0012", "IVAN ŠIMIĆ", "1.234,50", "1.234,50"}));
    for (const auto& t : printer->texts()) {
        // Amount columns are right-aligned: x plus the text's width must end at 147 mm or at 180
        // mm.
        if (t.text != "1.234,50") continue;
        const double right = t.x + print::textWidthMm(t.font, t.text);
        EXPECT_TRUE(std::abs(right - 147) < 0.01 || std::abs(right - 180) < 0.01) << right;
    }
    // The rule and the total in bold.
    const QStringList rule = printer->lines().filter(QRegularExpression("^line 9.00 "));
    ASSERT_EQ(rule.size(), 2);  // the form's own under the heading, then the list's
    const double y = rule[1].section(' ', 2, 2).toDouble();
    EXPECT_EQ(drawn(y + 1).value(0), "Za naplatu:");
    for (const auto& t : printer->texts())
        if (t.text == "1.334,50") EXPECT_TRUE(t.font.bold && std::abs(t.y - (y + 1)) < 0.01);
}

TEST_F(InsurerFileTest, ThePersonalLetterAsksTheInsurerForTheExaminationAlone)
{
    // Invoice 4 asks the insurer for 40 − 38.50 = 1.50, invoice 5 for its whole 20; the bold total
    // is 1.50 + 20 = 21.50.
    simple("OsobniRacuni", 4, "KOS", 40, "38.50");
    simple("OsobniRacuni", 5, "ANIĆ", 20, "0.00");
    open<injuryinvoices::osrac>();
    run({"4", "5"}, "7", "4", true);
    EXPECT_EQ(printer->documentNames(), QStringList{"PopratniOsobni"});
    EXPECT_EQ(drawn(97), (QStringList{"ZR0004", "IVAN KOS", "40,00", "1,50"}));
    bool total = false;
    for (const auto& t : printer->texts()) total = total || (t.text == "21,50" && t.font.bold);
    EXPECT_TRUE(total);
}

TEST_F(InsurerFileTest, ALongLetterBreaksItsPageAndPdfOutputComesBack)
{
    for (int n = 1; n <= 60; ++n) simple("OZZRacuni", n);
    // Ticks PDF output in the prilagodba window, so the letter goes to the PDF recorder.
    ui::window<startup::prilagodba>()->ctl<QCheckBox>("Check1(2)")->setChecked(true);
    open<injuryinvoices::ozljnaradu>();
    run({"1-60"}, "7", "4", true);
    EXPECT_EQ(pdf->documentsEnded(), 1);
    // After the letter the ordinary printer is current again.
    EXPECT_EQ(&print::currentPrinter(), printer.get());
    int lastOnFirst = 0;
    bool at15 = false;
    for (const auto& op : pdf->ops()) {
        if (op.kind != print::RecordedOp::Kind::Text || op.text.x != 10) continue;
        // List rows start at y 97; on page 1 they must pass 265, and page 2 must continue at 15.
        if (op.page == 1 && op.text.y > 97 - 0.01) lastOnFirst = std::max(lastOnFirst, int(op.text.y));
        if (op.page == 2 && std::abs(op.text.y - 15) < 0.01) at15 = true;
    }
    EXPECT_GT(lastOnFirst, 265);
    EXPECT_TRUE(at15);
}

}  // namespace
}  // namespace injurytest
