// The paper prints of the prescriptions window, driven by F12, F9, the menu items
// and the magistral window's call, checked on the recording printer, the visit and
// the database.
#include "paperprintfixture.h"

#include "platform/print/pdfprinter.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace prescriptionstest {
namespace {

using testsupport::chooseMenu;
using testsupport::pressKey;

// The multiplication sign, drawn into a slot for a ticked box.
const QString cross = QString(QChar(0x00D7));

using Paper = PaperPrintTest;

TEST_F(Paper, F12PrintsEverySlotOnTheFormInItsPlaceAndCountsTheBasicList)
{
    addDrug({.name = "AMOKSICILIN", .sifra = "J01CA04001"});
    // The diagnosis "k02.1 " is trimmed and uppercased into Text4 and drawn in slot 15 as "K02 1".
    // The drug lines are copied before F12 so that slots 27 to 30 can be compared with them.
    openRecept("k02.1 ", "AMOKSICILIN");
    rxSet("Text1(5)", "2401878123");
    ASSERT_FALSE(rxText("Text1(0)").isEmpty());
    const QString lines[] = {rxText("Text1(0)"), rxText("Text1(1)"), rxText("Text1(2)"), rxText("Text1(3)")};
    pressKey(rx, Qt::Key_F12);

    EXPECT_EQ(rxText("Text4"), "K02.1");
    EXPECT_EQ(printer->documentNames(), QStringList{"Rp"});
    EXPECT_EQ(printer->paperSize(), print::paperA4);
    const struct {
        int slot;
        QString value;
    } expected[] = {{0, "0101"},
                 {1, "123 45678901"},
                 {2, "AO 1"},
                 {3, "12345678903"},
                 {4, "ANA HORVAT"},
                 {5, "07.05.1980  123456789"},
                 {6, "ZAGREB  ILICA 1"},
                 {7, "123456789"},
                 {8, "1234567"},
                 {9, "2401878123"},
                 {10, ""},
                 {11, ""},
                 {12, "AO"},
                 {13, "Ž"},
                 {14, "HRV"},
                 {15, "K02 1"},
                 {16, "C-123"},
                 {27, lines[0]},
                 {28, lines[1]},
                 {29, lines[2]},
                 {30, lines[3]},
                 {34, "ZAGREB"},
                 {35, "14.03.2024"},
                 {36, "55"},
                 {37, "DO: 98765432"},
                 {38, ""}};
    for (const auto& s : expected) EXPECT_EQ(drawn("Rp", s.slot), s.value) << s.slot;
    for (const print::TextOp& t : printer->texts()) EXPECT_EQ(t.font.name, "Times New Roman CE") << t.text.toStdString();
    // The drug counts in the main window's first counter.
    EXPECT_EQ(mainText("Text5(0)"), "1");
    EXPECT_EQ(mainText("Text5(1)"), "");
    EXPECT_FALSE(rx->ctl("Label1(9)")->isVisible());
    // The consumption log holds the prescription.
    EXPECT_EQ(pelko.rows("SELECT RpPotrosnja.Sfp, RpSifraLijeka.SifraLijeka, RpPotrosnja.Dg FROM RpPotrosnja "
                         "JOIN RpSifraLijeka ON RpSifraLijeka.ID = RpPotrosnja.SifraLijeka"),
              (std::vector<std::vector<db::Value>>{{7, "J01CA04001", "K02.1"}}));
    // Every slot is empty again for the next document.
    for (const db::Value& v : print::handOver().printValues) EXPECT_EQ(v.toString(), "");
}

TEST_F(Paper, TheFormTakesA5WhenTheFileSaysSoAndTheWhitePrescriptionStaysOnA4)
{
    // Only the file's presence matters: an empty Pisa5er.txt turns the F12 form to A5, while the
    // white prescription keeps A4.
    QFile f("Pisa5er.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    addDrug({.name = "AMOKSICILIN", .sifra = "J01CA04001"});
    openRecept("K02", "AMOKSICILIN");
    pressKey(rx, Qt::Key_F12);
    EXPECT_EQ(printer->paperSize(), print::paperA5);
    chooseMenu(rx, "bijrp");
    EXPECT_EQ(printer->paperSize(), print::paperA4);
}

TEST_F(Paper, F9PrintsTheHeadingOnlyWithTodaysAcceptedEPrescription)
{
    addDrug({.name = "AMOKSICILIN", .sifra = "J01CA04001"});
    // None of these four qualifies for the heading: one is from the day before, one has no status,
    // one is refused and one is for another drug.
    ePrescription(1, "HR-OLD", "J01CA04001", QDateTime(QDate(2024, 3, 13), QTime(9, 0)), "Accepted");
    ePrescription(2, "HR-WAIT", "J01CA04001", QDateTime(QDate(2024, 3, 14), QTime(9, 0)), "");
    ePrescription(3, "HR-REFUSED", "J01CA04001", QDateTime(QDate(2024, 3, 14), QTime(9, 5)), "E123");
    ePrescription(4, "HR-OTHER", "N02BE01001", QDateTime(QDate(2024, 3, 14), QTime(9, 6)), "Accepted");
    openRecept("K02", "AMOKSICILIN");
    pressKey(rx, Qt::Key_F9);
    EXPECT_EQ(drawn("Rp", 38), "");
    for (int slot : {27, 28, 29, 30}) EXPECT_EQ(drawn("Rp", slot), "") << slot;
    EXPECT_EQ(drawn("Rp", 4), "ANA HORVAT");

    // Two accepted today: the newer one, whatever order the rows lie in.
    ePrescription(6, "HR-NEWER", "J01CA04001", QDateTime(QDate(2024, 3, 14), QTime(10, 0)), "Accepted");
    ePrescription(5, "HR-OLDER", "J01CA04001", QDateTime(QDate(2024, 3, 14), QTime(8, 0)), "Accepted");
    printer->clear();
    pressKey(rx, Qt::Key_F9);
    EXPECT_EQ(drawn("Rp", 38), "E-RECEPT ID(00): HR-NEWER");
    for (int slot : {27, 28, 29, 30}) EXPECT_EQ(drawn("Rp", slot), "") << slot;
    // The heading counts and logs nothing.
    EXPECT_EQ(mainText("Text5(0)"), "");
    EXPECT_EQ(mainText("Text5(1)"), "");
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM RpPotrosnja").toInt(), 0);
}

TEST_F(Paper, MarksDiagnosisConventionCountryAndNoDateOnBothLayouts)
{
    addDrug({.name = "AMOKSICILIN", .sifra = "J01CA04001"});
    core::PatientData& p = core::state().patientData;
    // With category "H" and index 9 empty, both layouts print AUT as the country and leave the
    // date slots 35 and 25 empty.
    p[10] = "H";
    p[9] = db::Value();
    openRecept("k02.1 ", "AMOKSICILIN");
    rx->ctl<QCheckBox>("Check1(0)")->setChecked(true);
    rx->ctl<QCheckBox>("Check1(1)")->setChecked(true);
    rx->ctl<QCheckBox>("Check1(2)")->setChecked(true);
    pressKey(rx, Qt::Key_F12);
    // With Check1(0) ticked the secondary mark stays empty even though Check1(1) is ticked too.
    EXPECT_EQ(drawn("Rp", 10), cross);
    EXPECT_EQ(drawn("Rp", 11), "");
    EXPECT_EQ(drawn("Rp", 14), "AUT");
    EXPECT_EQ(drawn("Rp", 0), "");
    EXPECT_EQ(drawn("Rp", 15), "K02 1");
    EXPECT_EQ(drawn("Rp", 35), "");

    printer->clear();
    chooseMenu(rx, "bijrp");
    EXPECT_EQ(printer->documentNames(), QStringList{"BijeliRecept"});
    EXPECT_EQ(drawn("BijeliRecept", 22), cross);
    EXPECT_EQ(drawn("BijeliRecept", 23), "");
    EXPECT_EQ(drawn("BijeliRecept", 13), "K02.1");
    EXPECT_EQ(drawn("BijeliRecept", 12), "AUT");
    EXPECT_EQ(drawn("BijeliRecept", 25), "");

    // Only the secondary mark; a category other than "H" still prints its country on
    // the white prescription.
    p[10] = "AO";
    rx->ctl<QCheckBox>("Check1(0)")->setChecked(false);
    rx->ctl<QCheckBox>("Check1(2)")->setChecked(false);
    printer->clear();
    chooseMenu(rx, "bijrp");
    EXPECT_EQ(drawn("BijeliRecept", 22), "");
    EXPECT_EQ(drawn("BijeliRecept", 23), cross);
    EXPECT_EQ(drawn("BijeliRecept", 12), "AUT");
    EXPECT_EQ(drawn("BijeliRecept", 25), "14.03.2024");
    printer->clear();
    pressKey(rx, Qt::Key_F12);
    EXPECT_EQ(drawn("Rp", 11), cross);
    EXPECT_EQ(drawn("Rp", 14), "HRV");
}

TEST_F(Paper, TheWhitePrescriptionFillsItsOwnSlotsAndAddsItsProcedureOnce)
{
    // An empty rp drug goes on the white prescription; its procedure DM021 stays at quantity 1
    // after two prints, and one log row is kept.
    addDrug({.name = "PRIVATNI", .sifra = "A01AB03001", .rp = ""});
    openRecept("K05", "PRIVATNI");
    rxSet("Text1(5)", "2401878");
    const QString drugLine = rxText("Text1(0)");
    chooseMenu(rx, "bijrp");
    const struct {
        int slot;
        QString value;
    } expected[] = {{1, "123456789"}, {2, "1234567"},  {3, "2401878"},      {4, "101"},
                 {5, "123 45678901"}, {6, "12345678903"}, {7, "ANA HORVAT"}, {8, "07.05.1980  123456789"},
                 {9, "ZAGREB  ILICA 1"}, {10, "AO"}, {11, "Ž"}, {24, "ZAGREB"}, {30, drugLine}};
    for (const auto& s : expected) EXPECT_EQ(drawn("BijeliRecept", s.slot), s.value) << s.slot;
    for (const print::TextOp& t : printer->texts()) EXPECT_EQ(t.font.name, "Arial CE") << t.text.toStdString();
    EXPECT_EQ(procedureQuantity("DM021"), 1);
    chooseMenu(rx, "bijrp");
    EXPECT_EQ(procedureQuantity("DM021"), 1);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM RpPotrosnja").toInt(), 1);
    // No counter for the white prescription.
    EXPECT_EQ(mainText("Text5(0)"), "");
    EXPECT_EQ(mainText("Text5(1)"), "");

    // A prescription without a drug line prints the heading only.
    rxSet("Text1(0)", " ");
    printer->clear();
    chooseMenu(rx, "bijrp");
    for (int slot : {30, 31, 32, 33}) EXPECT_EQ(drawn("BijeliRecept", slot), "") << slot;
}

TEST_F(Paper, F12CountsByTheListColourAlsoWithoutADrugLine)
{
    // Colour "C" counts into the second counter Text5(1); a basic list drug counts into Text5(0),
    // and an empty rp counts into neither.
    addDrug({.name = "DOPUNSKI", .sifra = "M01AE01001", .boja = "C"});
    addDrug({.name = "OSNOVNI", .sifra = "N02BE01001"});
    addDrug({.name = "PRIVATNI", .sifra = "A01AB03001", .rp = ""});
    openRecept("K02", "DOPUNSKI");
    pressKey(rx, Qt::Key_F12);
    EXPECT_EQ(mainText("Text5(0)"), "");
    EXPECT_EQ(mainText("Text5(1)"), "1");

    openRecept("K02", "OSNOVNI");
    // Without a drug line the basic drug still counts, but adds no log row.
    rxSet("Text1(0)", " ");
    printer->clear();
    pressKey(rx, Qt::Key_F12);
    for (int slot : {27, 28, 29, 30}) EXPECT_EQ(drawn("Rp", slot), "") << slot;
    EXPECT_EQ(mainText("Text5(0)"), "1");
    // A prescription without a drug line leaves no log row.
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM RpPotrosnja").toInt(), 1);

    openRecept("K02", "PRIVATNI");
    pressKey(rx, Qt::Key_F12);
    EXPECT_EQ(mainText("Text5(0)"), "1");
    EXPECT_EQ(mainText("Text5(1)"), "1");
}

TEST_F(Paper, AShortageIsAskedAndCancelStopsBeforeAnything)
{
    addDrug({.name = "NESTASICA", .sifra = "J01CA04001", .shortage = "do 01.05.2024"});
    openRecept("K02", "NESTASICA");
    const QString question = QString::fromUtf8("Lijeka trenutno nema na tržištu: do 01.05.2024\r\n\r\n"
                                               "Želite li ipak nastaviti s propisivanjem lijeka?");
    // Cancel on the shortage question stops before any document or count; Ok lets the print go on,
    // and the last dialog carries the shortage title.
    dialogs.message(ui::Answer::Cancel, question);
    pressKey(rx, Qt::Key_F12);
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(mainText("Text5(0)"), "");
    dialogs.message(ui::Answer::Ok, question);
    pressKey(rx, Qt::Key_F12);
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(mainText("Text5(0)"), "1");
    EXPECT_EQ(dialogs.shown().back().title, "Defektura lijeka");
}

TEST_F(Paper, AFailedPrintIsToldAndCountsNothing)
{
    addDrug({.name = "OSNOVNI", .sifra = "N02BE01001"});
    // Dropping both template tables makes both prints fail with a message. Nothing is counted,
    // added to the procedures or logged, Text6 stays empty and every print value is cleared.
    db::Database("Lista.mdb").exec("DROP TABLE Rp");
    db::Database("Lista.mdb").exec("DROP TABLE BijeliRecept");
    openRecept("K02", "OSNOVNI");
    dialogs.message(ui::Answer::Ok, QString::fromUtf8("Ispis nije moguć: u bazi Lista.mdb nema predloška ispisa \"Rp\"."));
    pressKey(rx, Qt::Key_F12);
    dialogs.message(ui::Answer::Ok,
                    QString::fromUtf8("Ispis nije moguć: u bazi Lista.mdb nema predloška ispisa \"BijeliRecept\"."));
    chooseMenu(rx, "bijrp");
    EXPECT_EQ(mainText("Text5(0)"), "");
    EXPECT_EQ(procedureQuantity("DM021"), 0);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM RpPotrosnja").toInt(), 0);
    EXPECT_EQ(mainText("Text6"), "");
    EXPECT_FALSE(rx->ctl("Label1(9)")->isVisible());
    for (const db::Value& v : print::handOver().printValues) EXPECT_EQ(v.toString(), "");
}

TEST_F(Paper, WithThePdfSwitchTheFileIsWrittenAndTheFormerPrinterComesBack)
{
    auto pdf = std::make_shared<print::PdfPrinter>();
    pdf->setOutputFile(folder.file("recept.pdf"));
    pdf->setShowWhenDone(false);
    // The PDF printer is installed beside the recording printer. The switch reader answers true,
    // so both prints go to the file and none ends on the recording printer.
    print::PrinterHub::instance().install({pdf, printer}, 1);
    const print::PdfSwitchReader before = print::pdfSwitchReader();
    print::setPdfSwitchReader([] { return true; });
    addDrug({.name = "OSNOVNI", .sifra = "N02BE01001"});
    openRecept("K02", "OSNOVNI");
    pressKey(rx, Qt::Key_F12);
    EXPECT_TRUE(QFileInfo::exists(folder.file("recept.pdf")));
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    EXPECT_EQ(printer->documentsEnded(), 0);
    QFile::remove(folder.file("recept.pdf"));
    chooseMenu(rx, "bijrp");
    EXPECT_TRUE(QFileInfo::exists(folder.file("recept.pdf")));
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
    // The saved reader is put back so later tests see the former switch.
    print::setPdfSwitchReader(before);
}

// The magistral window as the print reads it: its composition box and its grid
// over the catalogue.
class MagistralStandIn : public ui::Window {
public:
    // Only the parts the print reads are built: Data1 over the catalogue, newest first by Broj,
    // its grid and the Text2 composition box. refresh loads the rows, so a current record exists.
    MagistralStandIn() : ui::Window("magrp")
    {
        auto* l = new QVBoxLayout(this);
        data = new ui::DataControl(this, "Data1");
        grid = ui::make<ui::DataGrid>(this, "DBGrid1");
        composition = ui::make<QPlainTextEdit>(this, "Text2");
        l->addWidget(grid);
        l->addWidget(composition);
        data->setDatabaseName("Pelko.mdb");
        data->setRecordSource("select * FROM Magistralni order by Broj Desc");
        grid->setDataControl(data);
        data->refresh();
    }
    ui::DataControl* data;
    ui::DataGrid* grid;
    QPlainTextEdit* composition;
};

TEST_F(Paper, MagistralPrintsLogEveryTimeAndNeverNameAnEPrescription)
{
    pelko.exec("INSERT INTO Magistralni (ID, Naziv, Sifra, Sastav, Broj) VALUES (40, 'OTOPINA', 'MG1', 'Sol. 1%', 2)");
    addDrug({.name = "AMOKSICILIN", .sifra = "J01CA04001"});
    ePrescription(1, "HR-TODAY", "J01CA04001", QDateTime(QDate(2024, 3, 14), QTime(9, 0)), "Accepted");
    openRecept("k05.2", "AMOKSICILIN");
    rxSet("Text1(5)", "2401878123");
    rx->ctl<QCheckBox>("Check1(1)")->setChecked(true);
    auto* m = ui::window<MagistralStandIn>();
    m->composition->setPlainText("Sol. 1%");
    // isprec(3) prints the magistral: the composition goes to slot 27 and no e-prescription
    // heading is drawn, though one was accepted today.
    rx->isprec(3);
    EXPECT_EQ(drawn("Rp", 27), "Sol. 1%");
    EXPECT_EQ(drawn("Rp", 28), "");
    EXPECT_EQ(drawn("Rp", 38), "");
    EXPECT_EQ(drawn("Rp", 15), "K05 2");
    rx->isprec(3);
    rx->isprec(3);
    EXPECT_EQ(printer->documentsEnded(), 3);
    // Each of the three prints logs an identical row; here the recommendation code is the first
    // eight characters of "2401878123".
    const auto rows = pelko.rows("SELECT Sfp, Datum, SifraLijeka, Pakiranje, Signatura, Prevencija, PreporukaDrSifra, "
                                 "Dg FROM RpPotrosnja ORDER BY ID");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows)
        EXPECT_EQ(r, (std::vector<db::Value>{7, "2024-03-14", 40, 99999, 0, "S", "24018781", "K05.2"}));
    // The diagnosis goes into the main window's Text6, and the counter is left alone.
    EXPECT_EQ(mainText("Text6"), "K05.2");
    EXPECT_EQ(mainText("Text5(0)"), "");

    // A code the catalogue does not hold is added under that code.
    m->data->setValue(4, "MG-NOVI");
    // The code is changed through the data control and the entry is deleted, so at print time the
    // catalogue lacks MG-NOVI. The print adds it and logs its new ID.
    m->data->updateRecord();
    pelko.exec("DELETE FROM Magistralni WHERE ID = 40");
    rx->isprec(3);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Magistralni WHERE Sifra = 'MG-NOVI'").toInt(), 1);
    const db::Value added = pelko.scalar("SELECT ID FROM Magistralni WHERE Sifra = 'MG-NOVI'");
    EXPECT_EQ(pelko.scalar("SELECT SifraLijeka FROM RpPotrosnja ORDER BY ID DESC").toInt(), added.toInt());
}

TEST_F(Paper, AMagistralPrintWithoutAChosenEntryAsksForOne)
{
    openRecept("K05", "");
    ui::window<MagistralStandIn>();
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite magistralni lijek!");
    rx->isprec(3);
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM RpPotrosnja").toInt(), 0);
}

}  // namespace
}  // namespace prescriptionstest
