// The report of the pharmacies' dispensings and the medicines agency's drug search,
// driven through the options menu of the prescriptions window.
#include "receptfixture.h"

#include "platform/clock.h"
#include "prescriptions/dispensedreport.h"
#include "prescriptions/recept_print.h"
#include "support/recordinglauncher.h"

#include <QDir>
#include <QFile>

namespace prescriptionstest {
namespace {

using testsupport::chooseMenu;

// The clock and practice data are fixed so that the report text can be compared byte for byte with
// a stored file.
class DispensedReportTest : public ReceptTest {
protected:
    DispensedReportTest()
    {
        pclock::set(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        core::PracticeData& d = core::state().practiceData;
        d[0] = "ORDINACIJA DENTALNE MEDICINE";
        d[1] = "ILICA 10, ZAGREB";
        d[25] = "IVAN";
        d[26] = "BABIĆ";
    }
    ~DispensedReportTest() override { pclock::reset(); }

    // A dispensing of an e-prescription, with its one drug line when a drug is given.
    void dispensing(qint64 id, const QString& identifier, const QString& at, const db::Value& pharmacyNote,
                    const QString& drug = {}, double packages = 0)
    {
        // Each dispensing uses the same pharmacist, MARIJA KOVAČ with code L12. A drug line is
        // added only when a drug code is passed, and Kolicina holds the number of packages.
        kovra.exec("INSERT INTO OReceptHRV (Id, IdentifikatorRecepta, VrijemeIzdavanjaLijeka, "
                   "InformacijaOIzdavanjuLijeka, Napomena, SifraLjekarnika, ImeLjekarnika, PrezimeLjekarnika) "
                   "VALUES (?, ?, ?, 'Izdano', ?, 'L12', 'MARIJA', 'KOVAČ')",
                   {id, identifier, at, pharmacyNote});
        if (!drug.isEmpty())
            kovra.exec("INSERT INTO OReceptHRVLijekovi (IdOReceptHRV, SifraLijeka, NazivLijeka, Kolicina, "
                       "NacinUpotrebe) VALUES (?, ?, ?, ?, '3x1')",
                       {id, drug, drug + " DEMO", packages});
    }
    // Adds a price row for a code. Calling it again with the same code adds a second row and does
    // not replace the first.
    void listPrice(const QString& code, double price)
    {
        db::Database("Lista.mdb").exec("INSERT INTO Lista (Sifra_ATK, CijenaPakiranja) VALUES (?, ?)", {code, price});
    }
    // Returns an empty array when Temp.rtf was not written, so a test that writes no report fails
    // on the comparison rather than crashing.
    QByteArray report() const
    {
        QFile f("Temp.rtf");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    db::Database kovra{"kovradb.mdb"};
    // Records each program or URL the code asks to open, so nothing is started.
    testsupport::RecordingLauncher launcher;
    testsupport::MemoryClipboard clipboard;
};

TEST_F(DispensedReportTest, TheReportOfAPeriodEqualsItsGoldenFileAndOpensInTheWordProcessor)
{
    kovra.exec("INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, ImePacijenta, PrezimePacijenta, "
               "DatumRodjenjaPacijenta, Napomena, SifraDijagnoze) VALUES "
               "(1, 'HR-1', 'IVO', 'KOS', '1975-01-02', 'Stari', 'K04'), "
               "(2, 'HR-1', 'ANA', 'HORVAT', '1980-05-07', 'Nakon jela', 'K02.1')");
    listPrice("X00TEST001", 10.5);
    listPrice("X00TEST002", 3);
    listPrice("X00TEST001", 99);  // a later row of the same code does not count
    dispensing(1, "HR-1", "2024-03-01 00:00:00", "OK", "X00TEST001", 2);
    dispensing(2, "HR-1", "2024-03-31 00:00:00", db::Value(), "X00TEST002", 1);
    dispensing(3, "HR-1", "2024-03-31 00:00:01", "OK", "X00TEST001", 5);
    dispensing(4, "HR-1", "2024-02-29 23:59:59", "OK", "X00TEST001", 5);
    launcher.install("lowriter");
    open();
    // The two answers are the start and end of the period, in the order they are asked. Both the
    // six-digit form and dd.mm.gg are accepted.
    dialogs.input("010324").input("31.03.24");
    chooseMenu(w, "pregsvihrealrec");

    QFile golden(QStringLiteral(PELKO_TEST_DATA) + "/prescriptions/golden/dispensed_report.txt");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    EXPECT_EQ(report(), expected);
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, "lowriter");
    // The report is opened by passing the word processor the absolute path of Temp.rtf in the
    // current directory.
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtf")});
}

TEST_F(DispensedReportTest, ACancelledPeriodWritesNothingAndALoneDispensingAddsNoPackages)
{
    launcher.install("lowriter");
    open();
    // Cancelling the first date stops the report. An end date of "abc" shows the format message,
    // and neither case writes a file or launches anything.
    dialogs.inputCancel();
    chooseMenu(w, "pregsvihrealrec");
    EXPECT_FALSE(QFile::exists("Temp.rtf"));
    dialogs.input("010324").input("abc");
    dialogs.message(ui::Answer::Ok, "Neispravno upisan datum. Datum mora biti u formatu dd.mm.gg");
    chooseMenu(w, "pregsvihrealrec");
    EXPECT_FALSE(QFile::exists("Temp.rtf"));
    EXPECT_TRUE(launcher.empty());

    // A dispensing without the practice's prescription and without a drug line is
    // listed and counted, with no patient lines and no packages.
    dispensing(5, "HR-9", "2024-03-15 12:30:00", "OK");
    dialogs.input("010324").input("310324");
    chooseMenu(w, "pregsvihrealrec");
    const QList<QByteArray> lines = report().split('\n');
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[8], "Izdano              15.03.2024 12:30:00\r");
    EXPECT_EQ(lines[9], "OK        L12      MARIJA KOVAČ\r");
    EXPECT_EQ(lines[11], "Ukupan broj recepata: 1\r");
    EXPECT_EQ(lines[12], "Ukupan broj pakiranja: 0\r");
    EXPECT_EQ(lines[13], "Ukupan iznos kuna: 0,00\r");
    EXPECT_EQ(launcher.calls().size(), 1u);
}

// Dispensing 10 matches prescription Id 7 over Id 3 despite the case difference. Only its last
// drug line counts: X00TEST002, 1 package at 3. With dispensing 11 (X00TEST001, 1 at 2) the totals
// are 2 packages and 5,00. EVA's prescription has no dispensing and is not shown.
TEST_F(DispensedReportTest, EachDispensingTakesTheLastPrescriptionOfItsIdentifierAndItsLastDrugLine)
{
    // Identifiers compared without regard to case; the prescription of the highest
    // Id counts, whatever the order of the rows.
    kovra.exec("INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, ImePacijenta, PrezimePacijenta, "
               "DatumRodjenjaPacijenta, Napomena, SifraDijagnoze) VALUES "
               "(7, 'HR-7', 'MIA', 'NOVI', '1990-01-01', 'Novi', 'K05'), "
               "(3, 'hr-7', 'IVO', 'STARI', '1970-01-01', 'Stari', 'K04'), "
               "(8, 'HR-8', 'EVA', 'DRUGA', '1985-02-03', 'Druga', 'K01')");
    listPrice("X00TEST001", 2);
    listPrice("X00TEST002", 3);
    dispensing(10, "hr-7", "2024-03-05 08:00:00", "OK", "X00TEST001", 4);
    // A second drug line of the same dispensing: only the last is shown and counted.
    kovra.exec("INSERT INTO OReceptHRVLijekovi (IdOReceptHRV, SifraLijeka, NazivLijeka, Kolicina, NacinUpotrebe) "
               "VALUES (10, 'X00TEST002', 'DRUGI', 1, '1x1')");
    dispensing(11, "HR-9", "2024-03-04 08:00:00", "OK", "X00TEST001", 1);
    launcher.install("lowriter");
    open();
    dialogs.input("010324").input("310324");
    chooseMenu(w, "pregsvihrealrec");
    const QString text = QString::fromUtf8(report());
    EXPECT_TRUE(text.contains("MIA NOVI, 01.01.1990\r\nNovi\r\nK05      X00TEST002  DRUGI  Kol.: 1 1x1\r\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("STARI"));
    EXPECT_FALSE(text.contains("EVA"));
    // The dispensing of 4 March comes first: its prescription is not the practice's.
    EXPECT_LT(text.indexOf("04.03.2024"), text.indexOf("05.03.2024"));
    EXPECT_TRUE(text.contains("Ukupan broj pakiranja: 2\r\n"));
    EXPECT_TRUE(text.contains("Ukupan iznos kuna: 5,00\r\n"));
}

TEST(DispensedReportColumns, DatesArePrintedDayFirstWithTheTimeUnlessMidnight)
{
    const struct {
        db::Value value;
        QString printed;
    } cases[] = {
        {"2024-03-07", "07.03.2024"},
        {"2024-03-07 00:00:00", "07.03.2024"},
        {"2024-03-07T00:00", "07.03.2024"},
        {"2024-03-07 12:30", "07.03.2024 12:30:00"},
        {"2024-03-07T12:30:05", "07.03.2024 12:30:05"},
        {"2024-02-30", "2024-02-30"},            // no such day: the text as it is
        {"2024-03-07 12:30:5", "2024-03-07 12:30:5"},
        {"Izdano", "Izdano"},
        {db::Value(), ""},
    };
    // A date or date-time is printed day first, and the time is dropped at midnight. Any text that
    // does not parse, including a day that does not exist or a one-digit second, is printed
    // unchanged, and null prints as empty.
    for (const auto& c : cases) EXPECT_EQ(prescriptions::printedText(c.value), c.printed) << c.value.toString().toStdString();
}

TEST(DispensedReportColumns, MoveToANewLineOnlyWhenTheTextReachesPastThem)
{
    // at(10) pads to index 9: "K02.1" gets four spaces before X, and "123456789" takes Y directly.
    // "1234567890" already reaches index 9, so putAlone starts a new line of nine spaces and
    // prints the null value as "Null".
    prescriptions::ColumnLines l;
    l.put("K02.1");
    l.at(10);
    l.put("X");
    l.endLine();
    l.put("123456789");
    l.at(10);
    l.put("Y");
    l.endLine();
    l.put("1234567890");
    l.at(10);
    l.putAlone(db::Value());
    EXPECT_EQ(l.lines(), (QStringList{"K02.1    X", "123456789Y", "1234567890", "         Null"}));
}

TEST_F(DispensedReportTest, TotalsPassTheOldSixteenBitsAndRoundTheAmountHalfAwayFromZero)
{
    listPrice("X00TEST001", 0.005);
    // The recursive query creates 33000 dispensings, which is more than 32767, each with one line
    // of one package. The totals must keep counting past that bound.
    kovra.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000) "
               "INSERT INTO OReceptHRV (Id, IdentifikatorRecepta, VrijemeIzdavanjaLijeka) "
               "SELECT i, 'HR-' || i, '2024-03-10 10:00:00' FROM n");
    kovra.exec("INSERT INTO OReceptHRVLijekovi (IdOReceptHRV, SifraLijeka, Kolicina) "
               "SELECT Id, 'X00TEST001', 1 FROM OReceptHRV");
    db::Database lista("Lista.mdb");
    // The report is built directly from the two databases, the period and the practice data. It
    // returns the counts and the text lines without writing a file.
    const auto r = prescriptions::buildDispensedReport(kovra, lista, QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                       core::state().practiceData);
    EXPECT_EQ(r.prescriptions, 33000);
    EXPECT_EQ(r.packages, 33000);
    // 33000 packages at 0.005 each give 165, printed as 165,00.
    EXPECT_EQ(r.lines().last(), "Ukupan iznos kuna: 165,00");
}

TEST_F(DispensedReportTest, TheAgencyCheckShowsTheNameOpensThePageAndLeavesTheNameOnTheClipboard)
{
    clipboard.setText("staro");
    open();
    // No drug in the window: nothing opens and the clipboard stays.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite lijek!");
    chooseMenu(w, "provlijagenczalij");
    add({.name = "AMOKSICILIN 500", .sifra = "J01CA04001"});
    // The drug is added after the window opened, so the list is reloaded before it can be chosen.
    w->refreshDrugs();
    choose("AMOKSICILIN 500");
    // No address of the agency set.
    dialogs.message(ui::Answer::Ok);
    chooseMenu(w, "provlijagenczalij");
    // When Postavke.ini has no agency address, the message names the missing key, nothing is
    // opened and the clipboard is left alone.
    EXPECT_TRUE(dialogs.messages().last().contains("AgencijaZaLijekove"));
    EXPECT_TRUE(launcher.empty());
    EXPECT_EQ(clipboard.text(), "staro");

    folder.write("Postavke.ini", "[Poveznice]\nAgencijaZaLijekove=www.agencija.test\n");
    dialogs.message(ui::Answer::Ok,
                    QString::fromUtf8("Program će se spojiti na stranicu agencije za lijekove gdje možete doznati "
                                      "informacije o lijekovima!\r\nZa ključ po kojem ćete pretraživati izaberite "
                                      "Naziv a u polju ispod kliknite desnim mišem i paste (zalijepi) pa će se "
                                      "automatski upisati naziv lijeka AMOKSICILIN 500\r\nNakon toga kliknite na "
                                      "POTRAŽI i izaberite dozu lijeka"));
    chooseMenu(w, "provlijagenczalij");
    EXPECT_EQ(dialogs.shown().back().title, "Provjera lijeka - Agencija za lijekove");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, testsupport::RecordingLauncher::Kind::Url);
    EXPECT_EQ(launcher.last().target, "https://www.agencija.test/?ln=hr&w=lijekovi");
    EXPECT_EQ(clipboard.text(), "AMOKSICILIN 500");
    // An address that already has a scheme and a trailing slash keeps both, and only the query is
    // appended.
    EXPECT_EQ(prescriptions::agencySearchAddress("http://agencija.test/"), "http://agencija.test/?ln=hr&w=lijekovi");
}

}  // namespace
}  // namespace prescriptionstest
