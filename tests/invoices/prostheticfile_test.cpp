// The prosthetic invoice file: the "11" lines of item sets, the "10" record, a whole
// batch through the window against its golden file, the refusals, the medium, the
// PDF batch and the covering letter.
#include "invoicefixture.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "invoices/coverletter.h"
#include "invoices/files/prostheticfile.h"
#include "invoices/invoicecolumns.h"
#include "support/recordingburner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace invoicestest {
namespace {

using invoices::files::ProstheticFileItem;
using testsupport::press;
using testsupport::typeInto;
using ui::Answer;

// Builds one item row with the fixed kinds G001, P035 and P036 and the prices 156.00 and 78.00.
// lineCode repeats code, and quantityText has two decimals, so quantity 2 gives "2.00". A default
// elements value stands for an item with no element count.
ProstheticFileItem fileItem(const QString& code, int quantity, const db::Value& techCode,
                            const db::Value& elements = db::Value())
{
    ProstheticFileItem it;
    it.code = code;
    it.quantity = quantity;
    it.kind = "G001";
    it.lineCode = code;
    it.quantityText = QString("%1.00").arg(quantity);
    it.techKind = "P035";
    it.techCode = techCode;
    it.dl020Kind = "P036";
    it.techPrice = "156.00";
    it.doctorPrice = "78.00";
    it.elements = elements;
    return it;
}

// The lines as "code quantity price kind", without the fields every line shares.
QStringList lines(const std::vector<ProstheticFileItem>& items)
{
    // Each 12-field record starts with "11" followed by the head's first four values. The head's
    // fifth value lands at field 6, and field 5 carries the kind, which is moved to the end of
    // each returned string.
    const invoices::files::ItemRecordHead head{"123456789", "12/1/1/117", "", "15.03.2017", "10.03.2017"};
    QStringList out;
    for (const QStringList& f : invoices::files::prostheticItemRecords(head, items)) {
        EXPECT_EQ(f.size(), 12);
        EXPECT_EQ(f.mid(0, 5), (QStringList{"11", "123456789", "12/1/1/117", "", "15.03.2017"}));
        EXPECT_EQ(f[6], "10.03.2017");
        out << QStringList{f[7], f[8], f[9], f[5]}.join(' ');
    }
    return out;
}

TEST(ProstheticFileLines, ItemSetsGiveTheirLines)
{
    const db::Value dl013("DL013"), dl021("DL021"), dl020("DL020");
    // The expected lines write DM713 and DM714 as DM613 and DM614, plus one DL020 P036 line priced
    // 79.56. Its quantity is 2 for both jaws and 1 for the upper jaw alone. When a DM713 shares
    // technician code DL020 with a DM613, that group's quantity becomes 3 for two items.
    const struct {
        const char* name;
        std::vector<ProstheticFileItem> items;
        QStringList expected;
    } cases[] = {
        {"both jaws repaired",
         {fileItem("DM713", 1, dl013), fileItem("DM714", 1, dl013)},
         {"DM613 1.00 78.00 G001", "DL020 2.00 79.56 P036", "DM614 1.00 78.00 G001", "DL013 2.00 156.00 P035"}},
        {"the upper jaw alone",
         {fileItem("DM713", 1, dl013)},
         {"DM613 1.00 78.00 G001", "DL020 1.00 79.56 P036", "DL013 1.00 156.00 P035"}},
        {"a repair beside a plain repair: the DL020 group takes one more",
         {fileItem("DM713", 1, dl020), fileItem("DM613", 1, dl020)},
         {"DM613 1.00 78.00 G001", "DM613 1.00 78.00 G001", "DL020 3.00 156.00 P035"}},
        {"two relinings of four and five elements",
         {fileItem("DM615", 1, dl021, QString("4")), fileItem("DM615", 1, dl021, QString("5"))},
         {"DM615 1.00 78.00 G001", "DM615 1.00 78.00 G001", "DL021 2.00 156.00 P035", "DL022 5.00 39.52 P035"}},
        {"two relinings of two elements",
         {fileItem("DM615", 1, dl021, QString("2")), fileItem("DM616", 1, dl021, QString("2"))},
         {"DM615 1.00 78.00 G001", "DM616 1.00 78.00 G001", "DL021 2.00 156.00 P035"}},
        {"codes in the order they first occur",
         {fileItem("DM615", 1, dl021, QString("3")), fileItem("DM609", 2, dl020), fileItem("DM616", 1, dl021, QString("3"))},
         {"DM615 1.00 78.00 G001", "DM609 2.00 78.00 G001", "DM616 1.00 78.00 G001", "DL021 2.00 156.00 P035",
          "DL022 2.00 39.52 P035", "DL020 2.00 156.00 P035"}},
        {"a missing or empty element count adds none",
         {fileItem("DM615", 1, dl021, QString("5")), fileItem("DM616", 1, dl021),
          fileItem("DM616", 1, dl021, QString(""))},
         {"DM615 1.00 78.00 G001", "DM616 1.00 78.00 G001", "DM616 1.00 78.00 G001", "DL021 3.00 156.00 P035",
          "DL022 3.00 39.52 P035"}},
        {"items without a technician code each have a line",
         {fileItem("DM609", 1, db::Value()), fileItem("DM610", 1, db::Value())},
         {"DM609 1.00 78.00 G001", "DM610 1.00 78.00 G001", " 1.00 156.00 P035", " 1.00 156.00 P035"}},
    };
    // The DL022 quantities equal the elements above two, summed. Counts of 4 and 5 give 2 + 3 = 5,
    // counts of 3 and 3 give 2, and a 5 beside two missing counts gives 3. Counts of 2 and 2 give
    // no DL022 line. Null technician codes give one group line per item with an empty code, hence
    // the leading space.
    for (const auto& c : cases)
        EXPECT_EQ(lines(c.items), c.expected) << c.name;

    // Eight technician codes: every group is written, in order.
    std::vector<ProstheticFileItem> eight;
    // This produces DL001 to DL008, because arg pads i to three digits with zeros.
    for (int i = 1; i <= 8; ++i)
        eight.push_back(fileItem("DM609", 1, QString("DL%1").arg(i, 3, 10, QChar('0'))));
    const QStringList written = lines(eight);
    // The sixteen lines are eight item lines followed by eight group lines.
    ASSERT_EQ(written.size(), 16);
    // Index 7 + i starts at 8, the first group line after the eight item lines.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(written[7 + i], QString("DL%1 1.00 156.00 P035").arg(i, 3, 10, QChar('0')));
}

TEST(ProstheticFileHeader, FortyEightFieldsFromTheStoredColumns)
{
    // Each stored column holds its own index as text, so each header field shows which column it
    // came from. Column 60 is null.
    std::vector<db::Value> row(75);
    for (int c = 0; c < 75; ++c)
        row[size_t(c)] = QString("c%1").arg(c);
    row[60] = db::Value();
    const QStringList f = invoices::files::prostheticHeaderRecord(row);
    // Fields 0 to 26 come from columns 31 to 57, and field 27 is blank instead of column 58.
    // Fields 28 to 40 follow columns 59 to 71, field 41 jumps to column 74, and the last six
    // fields are blank.
    ASSERT_EQ(f.size(), 48);
    EXPECT_EQ(f[0], "c31");
    EXPECT_EQ(f[26], "c57");
    EXPECT_EQ(f[27], "");  // the time of creation is never sent
    EXPECT_EQ(f[28], "c59");
    EXPECT_EQ(f[29], "");  // Null
    EXPECT_EQ(f[40], "c71");
    EXPECT_EQ(f[41], "c74");
    EXPECT_EQ(f.mid(42), QStringList(6, ""));
}

// The invoice window with printed prosthetic invoices of 2017 and the recording
// printer alone, so that the portal's PDF batch is recorded too.
class ProstheticExportTest : public InvoiceWindowTest {
protected:
    // Resets hand-over and printer selection so the recording printer is the only installed
    // printer. It also sets the practice and office codes that the file names and the office-code
    // refusal depend on.
    ProstheticExportTest()
    {
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PracticeCode] = QString("123456789");
        p[core::PracticeData::OfficeCode] = QString("510");
        p[0] = QString("Ordinacija Demo");
        p[1] = QString("Ilica 100, Zagreb");
        p[2] = QString("HR1210010051863000160");
    }

    // A printed prosthetic invoice of 2017 with the columns printing stores.
    qint64 printed(int number, const QString& surname, double participation, const db::Value& supplementary,
                   bool category = false)
    {
        // A supplementary invoice gets the same number with 217 in place of 117. Ispis -1 and
        // IdSloga '10' are the values the refusal test undoes, by nulling IdSloga, to get the "not
        // printed" refusal. A true category fills in H and the convention fields.
        const QString n = QString("%1/ORD1/1/117").arg(number);
        pelko.exec(
            "INSERT INTO ProtSkupRacuni (God, Broj, Pacijent, Datum, DatumOd, DatumDo, Sudjelovanje, IznosDopunsko, "
            "IznosOsnovno, Ispis, IdSloga, SifraOrdinacije, NazivOrdinacije, BrojOsobnogR, BrojDopunskogR, "
            "DatumRacuna, Oznaka00, BrojRacuna, PodatakPU, SifraDoktora, PocetakLijecenja, ZavrsetakLijecenja, "
            "PotvrdaDio1, PotvrdaDio2, OznakaKategorije, SudjelovanjeDN, SifOslSudj, BrOsigDio1, BrOsigDio2, "
            "BrojIskDop, PrezimePac, ImePac, VrijemeKreiranja, DrzavaKonv, BrojKonv, IndikatorKonv, DgRacuna, "
            "IznosSudjelovanja, IznosDopunskoTekst, IznosGlavarinaTekst, IznosUkupnoTekst, MBO, RacunOsnovno, "
            "RacunDopunsko, AdresaPac, VrstaRacuna, BrojPotvrde14) VALUES (2017, ?, ?, '15.03.17', '01.03.17', "
            "'10.03.17', ?, ?, 900, -1, '10', '123456789', 'Ordinacija Demo', ?, ?, '15.03.2017', '00', ?, '041', "
            "'1234567', '01.03.2017', '10.03.2017', '083', '12345678', ?, 'D', NULL, '', '', '', ?, 'ANA', "
            "'10:15:30', ?, NULL, ?, 'K08.1', ?, ?, '78.00', '1234.50', '123456789', 'A6900018', ?, 'Ilica 1 "
            "Zagreb', 'P035', '')",
            {number, surname + " ANA", participation, supplementary, n,
             supplementary.isNull() ? QString() : QString("%1/ORD1/1/217").arg(number), n,
             category ? QString("H") : QString(), surname, category ? QString("DEU") : QString(),
             category ? QString("1") : QString(), QString::number(participation, 'f', 2),
             supplementary.isNull() ? QString("0.00") : QString::number(supplementary.toDouble(), 'f', 2),
             supplementary.isNull() ? QString() : QString("A6900737")});
        const qint64 id = pelko.lastInsertRowId();
        // Dopunsko is -1 when there is a supplementary amount and 0 otherwise.
        pelko.exec("UPDATE ProtSkupRacuni SET Dopunsko = ? WHERE ID = ?", {supplementary.isNull() ? 0 : -1, id});
        return id;
    }
    void fileItemOf(qint64 id, const QString& code, const QString& tech, const QString& elements = {})
    {
        // The code is stored a second time as the line code, and the technician code goes in
        // Rezerva11. An empty element count is stored as NULL rather than as an empty string.
        pelko.exec("INSERT INTO ProtSkupRacuni2 (IDRac, Sifra, Kol, Rezerva4, Rezerva5, Rezerva6, Rezerva7, "
                   "Rezerva8, Rezerva10, Rezerva11, Rezerva16, Rezerva20, Rezerva22, BrElem) VALUES (?, ?, 1, "
                   "'G001', ?, '1.00', '52.00', '1.50', 'P035', ?, 'P035', '156.00', '78.00', ?)",
                   {id, code, code, tech, elements.isEmpty() ? db::Value() : db::Value(elements)});
    }
    void batchOf(const QStringList& numbers, const QString& sequence = "7022", const QString& business = "17",
                 const QString& year = "17")
    {
        // All 30 number boxes are written. value(i) gives an empty string past the list's end,
        // which clears numbers left by an earlier case.
        for (int i = 0; i < 30; ++i)
            box(QString("Text2(%1)").arg(i))->setText(numbers.value(i));
        box("Text4")->setText(sequence);
        box("Text5")->setText(business);
        box("Text3(1)")->setText(year);
    }
    QString prot(const QString& name = {}) const { return folder.file("Arhiva/PROT/" + name); }
    QStringList protFiles() const { return QDir(prot()).entryList(QDir::Files); }
    QByteArray bytesOf(const QString& path) const
    {
        QFile f(path);
        // A missing or unreadable file reads as an empty array, so comparisons against it fail
        // instead of aborting the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs the export answering the medium date and the medium, then the copies.
    void exportWith(const QString& medium, const QString& copies)
    {
        // Queues three answers in the order the export asks for them: the medium date with its
        // expected prompt, the medium, then the number of copies.
        dialogs.input("15.03.2017", "Upišite datum formiranja medija:").input(medium).input(copies);
        press(w, "Command4");
    }
    // Each cover letter is one PopratniProtetski document.
    int letters() const { return int(printer->documentNames().count("PopratniProtetski")); }

    std::shared_ptr<print::RecordingPrinter> printer;
};

TEST_F(ProstheticExportTest, ABatchOfThreeMatchesItsGoldenFile)
{
    // Invoice a is in category H with both jaws. Invoice b has a supplementary amount and two
    // relinings. Invoice c has its creation time altered, which the golden file must not show
    // because header field 27 is never sent.
    const qint64 a = printed(12, "HORVAT", 250.5, db::Value(), true);
    fileItemOf(a, "DM713", "DL013");
    fileItemOf(a, "DM714", "DL013");
    const qint64 b = printed(13, "KOVAČ", 0, 120.0);
    fileItemOf(b, "DM615", "DL021", "4");
    fileItemOf(b, "DM615", "DL021", "5");
    const qint64 c = printed(14, "ŠIMIĆ", 100, db::Value());
    fileItemOf(c, "DM609", "DL009");
    pelko.exec("UPDATE ProtSkupRacuni SET VrijemeKreiranja = 'X' WHERE ID = ?", {c});
    open();
    // The empty slot and "abc" are skipped.
    batchOf({"12", "", "13", "abc", "14"});
    exportWith("", "");
    // Exactly one file is written, ending in sequence 7022 with the extension P17 from year box
    // 17.
    ASSERT_EQ(protFiles(), QStringList{"56787022.P17"});
    const QByteArray file = bytesOf(prot("56787022.P17"));
    QFile golden(QStringLiteral(PELKO_TEST_DATA) + "/invoices/golden/prosthetic_batch.P17");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(file, golden.readAll()) << file.toStdString();
    // Each line's colon count is that of one of the two record kinds, 48 for "10" or 12 for "11".
    for (const QByteArray& line : file.trimmed().split('\n'))
        EXPECT_TRUE(line.count(':') == 48 || line.count(':') == 12) << line.toStdString();
}

TEST_F(ProstheticExportTest, RefusalsInTheirOrderWriteNoFile)
{
    // The setup gives one record per refusal: a group invoice, a personal invoice, an unprinted
    // one, the 2016 invoice 24, and a signed file already present for sequence 7099. Only invoice
    // 23 can be exported.
    const qint64 group = printed(20, "SKUPNI", 0, db::Value());
    pelko.exec("UPDATE ProtSkupRacuni SET Pacijent = 'SKUPNI DTP 022017', PrezimePac = 'SKUPNI' WHERE ID = ?", {group});
    const qint64 personal = printed(21, "OS", 0, db::Value());
    pelko.exec("UPDATE ProtSkupRacuni SET Pacijent = 'OS.R: BABIĆ IVA' WHERE ID = ?", {personal});
    const qint64 unprinted = printed(22, "NOVAK", 0, db::Value());
    pelko.exec("UPDATE ProtSkupRacuni SET IdSloga = NULL WHERE ID = ?", {unprinted});
    const qint64 good = printed(23, "HORVAT", 10, db::Value());
    fileItemOf(good, "DM609", "DL009");
    pelko.exec("INSERT INTO ProtSkupRacuni (God, Broj, Pacijent, Datum) VALUES (2016, 24, 'STARI', '01.01.16')");
    folder.write("Arhiva/Digpotpis/510_Rn_1234567897099.P17.p7m", "x");
    open();
    const QString sequenceMessage =
        "Molim upišite redni broj fajla (polje ispod lijeve tablice)!\r\nPrva znamenka je zadnja znamenka godine, "
        "druga i treća su broj mjeseca a četvrta je broj fajla u mjesecu!\r\nNpr. za 11 mjesec 2015. g. broj fajla "
        "skupnog računa bi bio 5111, broj fajla za protetiku 5112, a broj fajla osobnog računa 5113!\r\nZa 02 mjesec "
        "2016. g. broj fajla skupnog računa bi bio 6021, broj fajla za protetiku 6022 a broj fajla osobnog računa "
        "6023!";
    const struct {
        QStringList numbers;
        const char* sequence;
        const char* business;
        const char* year;
        QString message;
    } cases[] = {
        {{"23"}, "7022", "16", "17", "Neispravno upisana poslovna godina!"},
        {{"23"}, "7022", "19", "17", "Neispravno upisana poslovna godina!"},  // the clock's year + 2
        {{"23"}, "", "17", "17", sequenceMessage},
        {{"23"}, "10000", "17", "17",
         "Redni broj fajla \"10000\" nije ispravan: mora biti cijeli broj od 1 do 9999. Fajl nije napravljen."},
        {{"23"}, "0", "17", "17",
         "Redni broj fajla \"0\" nije ispravan: mora biti cijeli broj od 1 do 9999. Fajl nije napravljen."},
        {{"23"}, "7022", "17", "", "Molim upišite godinu!"},
        {{"23"}, "7022", "17", "19", "Molim ispravite godinu (piše se u formatu gg (npr. 12)"},
        {{"23"}, "7099", "17", "17",
         "Fajl s rednim brojem 7099 već postoji u arhivi digitalno potpisanih fajlova! Molim izaberite drugi broj "
         "fajla!"},
        {{}, "7022", "17", "17", "Molim najprije izaberite barem jedan račun!"},
        {{"", " "}, "7022", "17", "17",
         "Nijedan upisani broj nije broj protetskog računa iz 2017. godine. Fajl nije napravljen."},
        {{"24"}, "7022", "17", "17",
         "Nijedan upisani broj nije broj protetskog računa iz 2017. godine. Fajl nije napravljen."},
        {{"23", "20"}, "7022", "17", "17",
         "Skupni račun broj 20 ne može ići skupa s protetskim računima (ide posebno)!"},
        {{"23", "21"}, "7022", "17", "17", "Osobni račun broj 21 ne može ići skupa s protetskim računima!"},
        {{"23", " 22"}, "7022", "17", "17", "Račun broj 22 nije isprintan! Najprije ga isprintajte na pisaču!"},
        {{"24"}, "7022", "17", "0",
         "Nijedan upisani broj nije broj protetskog računa iz 2000. godine. Fajl nije napravljen."},
    };
    // Each case queues only its expected message, so pending() of 0 shows that exactly that
    // message was shown. No file may be written. The leading space in " 22" still finds invoice
    // 22.
    for (const auto& c : cases) {
        batchOf(c.numbers, c.sequence, c.business, c.year);
        dialogs.message(Answer::Ok, c.message);
        press(w, "Command4");
        EXPECT_EQ(dialogs.pending(), 0) << qPrintable(c.message);
        EXPECT_TRUE(protFiles().isEmpty()) << qPrintable(c.message);
    }
    // The file's name and the portal copy's carry the practice's and the office's codes.
    core::state().practiceData[core::PracticeData::OfficeCode] = QString();
    // With no office code the export is refused and writes nothing.
    batchOf({"23"});
    dialogs.message(Answer::Ok, "Nije upisana šifra područnog ureda HZZO-a.\nUpišite je u Servis-Opći podaci ordinacije "
                                "(opcipodaci).\nFajl za HZZO nije napravljen.");
    press(w, "Command4");
    EXPECT_TRUE(protFiles().isEmpty());
    core::state().practiceData[core::PracticeData::OfficeCode] = QString("510");
    // The year box 0 selects the year 2000.
    pelko.exec("UPDATE ProtSkupRacuni SET God = 2000 WHERE ID = ?", {good});
    batchOf({"23"}, "7022", "17", "0");
    exportWith("", "");
    EXPECT_EQ(protFiles(), QStringList{"56787022.P17"});
}

TEST_F(ProstheticExportTest, ARepeatedNumberIsWrittenOnceAndAnOlderFileIsKeptUnderItsStamp)
{
    fileItemOf(printed(12, "HORVAT", 10, db::Value()), "DM609", "DL009");
    fileItemOf(printed(13, "KOVAČ", 20, db::Value()), "DM609", "DL009");
    // An older file with the same name is already in the archive.
    folder.write("Arhiva/PROT/56787022.P17", "stari\r\n");
    // The clock yields the stamp 070317090503 (day, month, two-digit year, hours, minutes,
    // seconds), which is appended to the kept old file's name.
    pclock::set(QDateTime(QDate(2017, 3, 7), QTime(9, 5, 3)));
    open();
    // 12 and 13 are repeated. The notice names each once, and the file and the letter carry each
    // once.
    batchOf({"12", "13", "12", "13", "12"});
    dialogs.message(Answer::Ok, "Računi broj 12, 13 upisani su više puta; u fajl i u popratni dopis upisuju se "
                                "jednom.");
    exportWith("", "1");
    EXPECT_EQ(bytesOf(prot("56787022070317090503.P17")), "stari\r\n");
    const QByteArray file = bytesOf(prot("56787022.P17"));
    EXPECT_EQ(file.count("\r\n10:"), 1);  // the second header; the first opens the file
    EXPECT_TRUE(file.startsWith("10:"));
    EXPECT_EQ(letters(), 1);
    // Letter rows are the texts at x 10 ending in the invoice-number suffix, so two rows means one
    // row per invoice.
    int rows = 0;
    for (const print::TextOp& t : printer->texts())
        rows += t.text.endsWith("/ORD1/1/117") && t.x == 10;
    EXPECT_EQ(rows, 2);
}

TEST_F(ProstheticExportTest, AColonInAStoredFieldIsRefusedBeforeAnythingIsWritten)
{
    const qint64 id = printed(12, "HORVAT", 10, db::Value());
    fileItemOf(id, "DM609", "DL009");
    // The colon is in the surname, which the expected message identifies as field 26 of the "10"
    // record.
    pelko.exec("UPDATE ProtSkupRacuni SET AdresaPac = 'x', PrezimePac = 'HOR:VAT' WHERE ID = ?", {id});
    open();
    batchOf({"12"});
    dialogs.message(Answer::Ok, "Račun broj 12 ne može u fajl: polje 26 zapisa 10 (\"HOR:VAT\") sadrži dvotočku ili "
                                "prelazak u novi red. Molim ispravite podatak i ponovno isprintajte račun!");
    press(w, "Command4");
    EXPECT_TRUE(protFiles().isEmpty());
}

TEST_F(ProstheticExportTest, EachMediumIsFollowedByItsQuestion)
{
    fileItemOf(printed(12, "HORVAT", 10, db::Value()), "DM609", "DL009");
    fileItemOf(printed(13, "KOVAČ", 0, 50.0), "DM610", "DL009");
    open();
    // The copies question follows every medium, offered with the default 2.
    const QString c2 = "Koliko kopija popratnog dopisa želite isprintati?";
    QTemporaryDir medium;
    testsupport::RecordingBurner burner;

    // 1 without a removable medium, then with one.
    paths::testing::setRemovableMedium(std::nullopt);
    batchOf({"12", "13"});
    // The missing medium gets its notice, but the copies question still follows.
    dialogs.input("15.03.2017").input("1").message(Answer::Ok, "Disketa nije prisutna ili je neispravna!").input("", c2);
    press(w, "Command4");
    paths::testing::setRemovableMedium(medium.path());
    dialogs.input("15.03.2017").input("1").input("", c2);
    press(w, "Command4");
    // With a removable medium present, the file is copied there byte for byte.
    EXPECT_EQ(bytesOf(medium.path() + "/56787022.P17"), bytesOf(prot("56787022.P17")));

    // 2: the burner; 4 with an empty folder answer; 5 and no answer: only the question.
    dialogs.input("15.03.2017").input("2").input("", c2);
    press(w, "Command4");
    // Medium 2 hands the archived file to the burner as a new, add, start sequence.
    EXPECT_EQ(burner.calls(), (QStringList{"new", "add Arhiva/PROT/56787022.P17", "start"}));
    for (const char* answer : {"5", ""}) {
        dialogs.input("15.03.2017").input(answer).input("", c2);
        press(w, "Command4");
    }
    // Medium 4 asks for a folder. An empty answer skips that step and goes on to the question.
    dialogs.input("15.03.2017").input("4").input("").input("", c2);
    press(w, "Command4");
    EXPECT_EQ(dialogs.pending(), 0);
    // Six presses each ask the copies question once with the default 2, and their empty answers
    // print no letter.
    int asked = 0;
    for (const auto& shown : dialogs.shown())
        asked += shown.text == c2 && shown.defaultText == "2";
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(letters(), 0);
    EXPECT_EQ(printer->documentsEnded(), 0);
}

TEST_F(ProstheticExportTest, ThePortalGetsThePdfOfTheSlotsInOrderAndAtMostThreeLetters)
{
    fileItemOf(printed(12, "HORVAT", 10, db::Value()), "DM609", "DL009");
    fileItemOf(printed(13, "KOVAČ", 0, 50.0), "DM610", "DL009");
    open();
    // The export sees slots 13, 12 and 13. The blank, "abc" and space slots are skipped, and the
    // repeat of 13 brings the duplicate notice that is answered first below.
    batchOf({"", "13", "abc", " ", "12", "13"});
    const QString c1 = "Ako želite ispisati popratni dopis za knjigovodstvo, upišite broj primjeraka!\r\n\r\n(Ne "
                       "zaboravite poslati digitalno potpisani račun na portal: Opcije-Digitalni potpis i slanje "
                       "računa na portal)";
    // Medium 3 writes the signed copy under Digpotpis and asks c1, offered with the default 0,
    // instead of the copies question.
    dialogs.message(Answer::Ok).input("15.03.2017").input("3").input("0", c1);
    press(w, "Command4");
    EXPECT_EQ(bytesOf(folder.file("Arhiva/Digpotpis/510_Rn_1234567897022.P17.p7m")), bytesOf(prot("56787022.P17")));
    // One job: invoice 13 with its supplementary copy, then 12.
    EXPECT_EQ(printer->documentsEnded(), 1);
    QStringList numbers;
    // Invoice numbers are the texts after the "00   " prefix, in print order.
    for (const print::TextOp& t : printer->texts())
        if (t.text.startsWith("00   "))
            numbers << t.text.mid(5);
    EXPECT_EQ(numbers, (QStringList{"13/ORD1/1/117", "13/ORD1/1/217", "12/ORD1/1/117"}));

    const struct {
        const char* answer;
        int letters;
    } c1Cases[] = {{"0", 0}, {"", 0}, {"x", 0}, {"2", 2}, {"7", 3}};
    for (const auto& c : c1Cases) {
        // The signed copy from the previous press is removed, because an existing one for sequence
        // 7022 would refuse the export, as 7099 does in the refusal test. clear() restarts the
        // recorded counts.
        QFile::remove(folder.file("Arhiva/Digpotpis/510_Rn_1234567897022.P17.p7m"));
        printer->clear();
        dialogs.message(Answer::Ok).input("15.03.2017").input("3").input(c.answer, c1);
        press(w, "Command4");
        EXPECT_EQ(letters(), c.letters) << c.answer;
    }
    const struct {
        const char* answer;
        int letters;
    } c2Cases[] = {{"", 0}, {"5", 5}, {"x", 0}};
    for (const auto& c : c2Cases) {
        QFile::remove(folder.file("Arhiva/Digpotpis/510_Rn_1234567897022.P17.p7m"));
        printer->clear();
        dialogs.message(Answer::Ok).input("15.03.2017").input("").input(c.answer);
        press(w, "Command4");
        EXPECT_EQ(letters(), c.letters) << c.answer;
    }
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(ProstheticExportTest, TheLetterEmptyCellsTotalsAndANewPagePast270)
{
    // Sixty rows: row 1 has participation 0 and the rest have 10, and every row carries 1234.5 and
    // 0.5 as its other two amounts.
    invoices::CoverLetter letter;
    letter.mediumDate = "15.03.2017";
    letter.fileName = "56780007.P21";
    for (int i = 0; i < 60; ++i)
        letter.rows.push_back({QString("%1/ORD1/1/121").arg(i + 1), "ANA HORVAT", i == 0 ? 0.0 : 10.0, 1234.5, 0.5});
    ASSERT_TRUE(invoices::printProstheticCoverLetter(letter, core::state().practiceData));
    EXPECT_EQ(printer->documentNames(), QStringList{"PopratniProtetski"});
    QStringList values;
    bool emptyFirstCell = true;
    double firstOnPage2 = 0;
    QStringList bold;
    int rule = 0;
    for (const print::RecordedOp& op : printer->ops()) {
        if (op.kind == print::RecordedOp::Kind::Text) {
            // 0007/P21 comes from the file name 56780007.P21. 74.070,00 kn is 60 × 1234.5 in the
            // letter's number format.
            if (op.text.text == "0007/P21" || op.text.text == "60" || op.text.text == "74.070,00 kn")
                values << op.text.text;
            // A non-empty text at y 97 that spans x 130 clears emptyFirstCell. The first row's
            // participation is 0.
            if (op.text.y == 97 && op.text.x + print::textWidthMm(op.text.font, op.text.text) > 129.9 &&
                op.text.x < 130 && op.text.text != "")
                emptyFirstCell = false;
            if (op.page == 2 && firstOnPage2 == 0)
                firstOnPage2 = op.text.y;
            // The bold texts on page 2 are the totals: 590,00 is 59 × 10, 74.070,00 is 60 ×
            // 1234.5, and 30,00 is 60 × 0.5.
            if (op.text.font.bold && op.page == 2)
                bold << op.text.text;
        }
        // Counts the full-width lines from x 9 to x 185 on page 2, of which exactly one is
        // expected.
        if (op.kind == print::RecordedOp::Kind::Line && op.page == 2 && op.line.x1 == 9 && op.line.x2 == 185)
            ++rule;
    }
    EXPECT_EQ(values, (QStringList{"0007/P21", "60", "74.070,00 kn"}));
    EXPECT_TRUE(emptyFirstCell);
    // Page 2 starts again at y 15.
    EXPECT_DOUBLE_EQ(firstOnPage2, 15);
    EXPECT_EQ(rule, 1);
    EXPECT_EQ(bold, (QStringList{"590,00", "74.070,00", "30,00"}));
    EXPECT_EQ(printer->documentsEnded(), 1);
}

}  // namespace
}  // namespace invoicestest
