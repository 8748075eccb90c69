// The travel order: the checks before the questions, the two sides of both kinds
// with their paper, the values and pictures of the front side, the record of every
// printed front side, the list views with deletion, and the activities' grid.
#include "documentsfixture.h"
#include "documents/putnalog.h"
#include "documents/travelorder.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace documentstest {
namespace {

// The message for a date in Text1(8) that is not a valid dd.mm.yy date; it comes before either
// paper question.
const QString dateMessage = "Neispravno upisan datum; mora biti u formatu ddmmgg (npr. 150875)";
// The message for a print with no examination kind chosen in List2.
const QString kindMessage = "Molim najprije izaberite vrstu pregleda, klikom na ponuđenu listu!";

// The front and back questions differ only in the paper name, which print() takes as A5 for kind 0
// and A4 for kind 1.
QString frontQuestion(const char* paper)
{
    return QString("Molim ubacite čisti %1 papir za ispis prednje stranice putnog naloga!").arg(paper);
}
QString RecordedLine(const print::PictureOp& p)
{
    return QString("%1 %2 %3 %4").arg(p.x, 0, 'f', 2).arg(p.y, 0, 'f', 2).arg(p.width, 0, 'f', 2).arg(p.height, 0, 'f', 2);
}
QString backQuestion(const char* paper)
{
    return QString("Molim pričekajte ispis prednje stranice i vratite %1 papir za ispis stražnje stranice putnog "
                   "naloga!")
        .arg(paper);
}

// Fixture for the travel order. It sets the practice data the front side prints and helpers that
// open the order, probe its layouts, choose a kind and answer both paper questions.
class TravelOrder : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        auto& pr = core::state().practiceData;
        pr[core::PracticeData::OfficeCode] = QString("079");
        pr[core::PracticeData::OfficeName] = QString("Regionalni ured Osijek");
        pr[core::PracticeData::PracticeCode] = QString("123456789");
        pr[core::PracticeData::DoctorCode] = QString("1234565");
        // This update runs before openOrder adds its patient, so openOrder sets the number again
        // on the new row.
        pelko.exec("UPDATE Popis SET BrojOsigOsobe = '12345678901'");
    }
    ui::Window* openOrder(const QString& surname = "KOVAČ")
    {
        id = patient("Ž", surname);
        pelko.exec("UPDATE Popis SET BrojOsigOsobe = '12345678901' WHERE ID = ?", {id});
        choose("putninal");
        ui::Window* t = ui::loadedWindow("putnalog");
        EXPECT_TRUE(t && t->isVisible());
        return t;
    }
    // Both probe tables get 44 rows, slot 0 to 43, spaced as slotValues reads them, whichever kind
    // is printed.
    void probeFront()
    {
        db::Database lista("Lista.mdb");
        for (const char* table : {"Putnal", "PutnalV"}) {
            lista.exec(QString("DELETE FROM %1").arg(table));
            for (int slot = 0; slot <= 43; ++slot)
                lista.exec(QString("INSERT INTO %1 VALUES (?, 91, 20, ?, 0, 0, 8, ?, NULL)").arg(table),
                           {slot + 1, 10 + 5 * slot, QString::number(slot)});
        }
    }
    std::map<int, QString> slotValues() const
    {
        std::map<int, QString> out;
        // Only texts before the first EndDoc count. document starts at 1 and every EndDoc raises
        // it, so the back side, printed as a later document, is ignored.
        int document = 1;
        for (const print::RecordedOp& op : printer->ops()) {
            if (op.kind == print::RecordedOp::Kind::EndDoc) ++document;
            if (document == 1 && op.kind == print::RecordedOp::Kind::Text)
                out[int(std::lround((op.text.y - 10) / 5))] = op.text.text;
        }
        return out;
    }
    void chooseKind(ui::Window* t, const QString& kind)
    {
        // Clicks every entry that begins with the given code, so "C2" picks the kind whose text
        // starts with it, and Label4 then shows that code.
        for (const QString& item : documents::examinationKinds())
            if (item.startsWith(kind)) testsupport::clickListEntry(t, "List2", item);
    }
    // Prints with the answers to the two questions.
    void print(ui::Window* t, int kind, bool front, bool back)
    {
        // Both answers are queued before the menu entry; the back question is asked even when the
        // front is refused. A pending count of zero means both questions came.
        const char* paper = kind == 0 ? "A5" : "A4";
        dialogs.message(front ? ui::Answer::Ok : ui::Answer::Cancel, frontQuestion(paper));
        dialogs.message(back ? ui::Answer::Ok : ui::Answer::Cancel, backQuestion(paper));
        testsupport::chooseMenu(t, QString("isputnal(%1)").arg(kind));
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // Counts recorded orders; as the next tests show, only a printed front side adds one.
    int orders() { return pelko.scalar("SELECT count(*) FROM PutniNalog").toInt(); }

    qint64 id = 0;
};

TEST_F(TravelOrder, TheDateAndTheKindAreCheckedBeforeAnyQuestion)
{
    ui::Window* t = openOrder();
    // The date box opens holding the current day as dd.mm.yy.
    EXPECT_EQ(t->ctl("Text1(8)")->property("text").toString(), "10.03.26");
    // Each date is refused with the date message: one lacks leading zeros, one names a day the
    // month lacks, and one has a four-digit year.
    for (const char* date : {"1.8.17", "31.02.17", "01.08.2017"}) {
        SCOPED_TRACE(date);
        testsupport::typeInto(t, "Text1(8)", date);
        dialogs.message(ui::Answer::Ok, dateMessage);
        testsupport::chooseMenu(t, "isputnal(0)");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    testsupport::typeInto(t, "Text1(8)", "01.08.17");
    // With a valid date but no kind, the kind message comes next for either kind of order.
    dialogs.message(ui::Answer::Ok, kindMessage);
    testsupport::chooseMenu(t, "isputnal(1)");
    chooseKind(t, "C2");
    EXPECT_EQ(t->ctl<QLabel>("Label4")->text(), "C2");
    // Double-clicking Label4 clears the chosen kind, so the kind check fires again.
    QTest::mouseDClick(t->ctl("Label4"), Qt::LeftButton);
    EXPECT_EQ(t->ctl<QLabel>("Label4")->text(), "");
    dialogs.message(ui::Answer::Ok, kindMessage);
    testsupport::chooseMenu(t, "isputnal(0)");
    // None of these refused attempts printed or recorded anything.
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(documents::examinationKinds().size(), 12);
    EXPECT_TRUE(documents::examinationKinds()[8].contains("hitni  bolnički"));
}

TEST_F(TravelOrder, EachSideIsAskedForAndOnlyAPrintedFrontIsRecorded)
{
    ui::Window* t = openOrder();
    chooseKind(t, "A1");
    // Refusing the front side still prints the back as Putnal2, and no order is recorded.
    print(t, 0, false, true);
    EXPECT_EQ(printer->documentNames(), QStringList{"Putnal2"});
    EXPECT_EQ(orders(), 0);

    printer->clear();
    print(t, 0, true, false);
    EXPECT_EQ(printer->documentNames(), QStringList{"Putnal"});
    EXPECT_EQ(orders(), 1);

    // A front side that does not reach the printer records nothing.
    printer->clear();
    // The failing front side brings one extra message, queued here without text, before the back
    // question. The count stays at 1 because the front never reached the printer.
    printer->failNextDocument("Pisač ne prima poslove ispisa.");
    dialogs.message(ui::Answer::Ok, frontQuestion("A5"));
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Cancel, backQuestion("A5"));
    testsupport::chooseMenu(t, "isputnal(0)");
    EXPECT_EQ(orders(), 1);

    // The single-trip order asks for A5 and gets it only with Pisa5er.txt; the
    // multiple-trip order is landscape A4.
    printer->clear();
    // Without Pisa5er.txt in the folder the single-trip order prints on A4. Writing the empty file
    // is enough to switch it to A5 portrait.
    print(t, 0, true, true);
    EXPECT_EQ(printer->paperSize(), print::paperA4);
    folder.write("Pisa5er.txt", "");
    print(t, 0, true, true);
    EXPECT_EQ(printer->paperSize(), print::paperA5);
    EXPECT_EQ(printer->orientation(), print::portrait);
    printer->clear();
    // Kind 1 prints its front and back as PutnalV and PutnalV2 on landscape A4.
    print(t, 1, true, true);
    EXPECT_EQ(printer->documentNames(), (QStringList{"PutnalV", "PutnalV2"}));
    EXPECT_EQ(printer->paperSize(), print::paperA4);
    EXPECT_EQ(printer->orientation(), print::landscape);

    // The newest row holds the patient id in Sfp, the current day, Oznaka 0 and the kind code
    // chosen earlier with chooseKind.
    const auto row = pelko.rows("SELECT Sfp, Datum, Dg, Oznaka, VrstaPregleda FROM PutniNalog ORDER BY ID").back();
    EXPECT_EQ(row[0].toInt(), id);
    EXPECT_EQ(row[1].toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(row[3].toInt(), 0);
    EXPECT_EQ(row[4].toString(), "A1");
}

TEST_F(TravelOrder, TheFrontSideCarriesTheOrderAndThePictures)
{
    probeFront();
    ui::Window* t = openOrder();
    // Ten entry boxes, Text1(0) to Text1(9); the empty strings leave boxes 3, 5, 6 and 7 blank.
    const char* typed[] = {"KBC Osijek", "k02.1", "Autobus", "", "1010", "", "", "", "10.03.26", "7654321"};
    for (int i = 0; i < 10; ++i) testsupport::typeInto(t, ui::indexedName("Text1", i), typed[i]);
    chooseKind(t, "B2");
    print(t, 0, true, false);
    auto v = slotValues();
    // Slot 1 shows the insured number split into 3 + 8 digits. Slot 19 joins a place and the date
    // with a comma and two spaces, slot 36 is the city for office code "079", and slot 43 holds
    // the digit of kind B2.
    const std::map<int, QString> expected{
        {0, "079 Regionalni ured Osijek"}, {1, "123 45678901"}, {2, "01.02.1977"}, {3, "IVA KOVAČ"},
        {4, "12345678903"}, {5, "Zagreb  Ilica 1"}, {7, "123456789"}, {8, "1234565"}, {11, "KBC Osijek"},
        {12, "1010"}, {16, "k02.1"}, {17, "Autobus"}, {19, "Rijeka,  10.03.26"}, {20, "Ž"}, {36, "Osijek"},
        {37, "NIJE"}, {41, "7654321"}, {42, "123456782"}, {43, "2"},
    };
    for (int slot = 0; slot <= 43; ++slot)
        EXPECT_EQ(v[slot], expected.count(slot) ? expected.at(slot) : QString()) << slot;
    std::vector<print::PictureOp> pictures;
    for (const print::RecordedOp& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Picture) pictures.push_back(op.picture);
    ASSERT_EQ(pictures.size(), 2u);
    // The front side draws exactly two pictures, at these positions and sizes while the paper is
    // not centred.
    EXPECT_EQ(RecordedLine(pictures[0]), "99.00 9.00 31.00 12.00");
    EXPECT_EQ(RecordedLine(pictures[1]), "118.00 177.50 14.00 12.00");

    // A5, a companion; the paper centred moves the pictures with the layout.
    testsupport::typeInto(t, "Text1(3)", "nepokretnosti");
    chooseKind(t, "A5");
    // With PaperCentred set, both pictures move right by the same 30.75 as the rest of the layout.
    core::state().customisationData[core::CustomisationData::PaperCentred] = true;
    printer->clear();
    print(t, 0, true, false);
    v = slotValues();
    // With Text1(3) filled and kind A5 chosen, slot 37 turns from "NIJE" to "JE". The kind's digit
    // now appears in slot 38, and slot 43 stays empty.
    EXPECT_EQ(v[37], "JE");
    EXPECT_EQ(v[38], "5");
    EXPECT_EQ(v[43], "");
    pictures.clear();
    for (const print::RecordedOp& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Picture) pictures.push_back(op.picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_DOUBLE_EQ(pictures[0].x, 99 + 30.75);
    EXPECT_DOUBLE_EQ(pictures[1].x, 118 + 30.75);

    // The regional office's city.
    const std::pair<const char*, const char*> cities[] = {
        {"060", "Osijek"}, {"079", "Osijek"}, {"072", "Rijeka"}, {"114", "Zagreb"}, {"004", "Zagreb"},
        {"999", "Split"},  {"", "Split"},     {"79", "Split"}};
    // Only the codes listed map to Osijek, Rijeka or Zagreb. An unknown code, an empty one or "79"
    // without its leading zero all give Split.
    for (const auto& [code, city] : cities) EXPECT_EQ(documents::regionalOfficeCity(code), city) << code;
}

TEST_F(TravelOrder, WithPdfOutputTheEarlierPrinterIsCurrentAfterEachSide)
{
    // A second printer is installed beside the fixture's, and index 0 keeps the fixture's printer
    // current. The switch reader returning true sends both sides to the PDF printer.
    auto pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
    print::PrinterHub::instance().install({printer, pdf}, 0);
    print::setPdfSwitchReader([] { return true; });
    ui::Window* t = openOrder();
    chooseKind(t, "D1");
    dialogs.message(ui::Answer::Ok, frontQuestion("A5"));
    dialogs.message(ui::Answer::Ok, backQuestion("A5"));
    testsupport::chooseMenu(t, "isputnal(0)");
    // The reader is reset so that later tests see no PDF switch.
    print::setPdfSwitchReader({});
    EXPECT_EQ(pdf->documentNames(), (QStringList{"Putnal", "Putnal2"}));
    // After both sides, the fixture's printer is current again.
    EXPECT_EQ(&print::currentPrinter(), printer.get());
}

TEST_F(TravelOrder, TheListsShowThePatientsOrdersOrAllAndDeleteOne)
{
    ui::Window* t = openOrder("KOVAČ");
    // With no orders yet, the list entry shows this message and still makes Frame1, the list,
    // visible.
    dialogs.message(ui::Answer::Ok, "Nema evidentiranih naloga!");
    testsupport::chooseMenu(t, "prikaznal(0)");
    EXPECT_FALSE(t->ctl("Frame1")->isHidden());
    testsupport::press(t, "al1");

    chooseKind(t, "A1");
    print(t, 0, true, false);
    // Changing the date makes the second order of the same patient fall a day earlier.
    testsupport::typeInto(t, "Text1(8)", "09.03.26");
    print(t, 0, true, false);
    testsupport::pressKey(t, Qt::Key_Escape);
    openOrder("BABIĆ");
    testsupport::typeInto(t, "Text1(8)", "11.03.26");
    print(t, 0, true, false);
    EXPECT_TRUE(t->ctl("Frame1")->isHidden());  // every opening shows the entry view

    // prikaznal(0) lists only the current patient's orders, and prikaznal(1) lists all orders by
    // date. Column 1 shows the date and column 2 the surname.
    testsupport::chooseMenu(t, "prikaznal(0)");
    EXPECT_EQ(testsupport::gridColumn(t, "DBGrid1", 2), QStringList{"BABIĆ"});
    testsupport::chooseMenu(t, "prikaznal(1)");
    EXPECT_EQ(testsupport::gridColumn(t, "DBGrid1", 2), (QStringList{"KOVAČ", "KOVAČ", "BABIĆ"}));  // by date
    EXPECT_EQ(testsupport::gridColumn(t, "DBGrid1", 1), (QStringList{"09.03.2026", "10.03.2026", "11.03.2026"}));
    // The last row is current: it is the one deleted.
    dialogs.message(ui::Answer::Cancel,
                    "Želite li iz evidencije izbrisati putni nalog za pacijenta IVA BABIĆ od 11.03.2026 ?");
    testsupport::press(t, "al1");
    EXPECT_EQ(orders(), 3);
    dialogs.message(ui::Answer::Ok,
                    "Želite li iz evidencije izbrisati putni nalog za pacijenta IVA BABIĆ od 11.03.2026 ?");
    testsupport::press(t, "al1");
    EXPECT_EQ(orders(), 2);
    EXPECT_EQ(dialogs.shown().back().title, "Brisanje naloga iz evidencije");
    EXPECT_EQ(testsupport::gridColumn(t, "DBGrid1", 2), (QStringList{"KOVAČ", "KOVAČ"}));
    // unosnovnal goes back to the entry view and hides the list.
    testsupport::chooseMenu(t, "unosnovnal");
    EXPECT_TRUE(t->ctl("Frame1")->isHidden());
}

// Orders of one day are listed in the order they were recorded, whoever the patient
// and whatever the diagnosis.
TEST_F(TravelOrder, OrdersOfOneDayAreListedInTheOrderTheyWereRecorded)
{
    ui::Window* t = openOrder("KOVAČ");
    const qint64 kovac = id;
    const qint64 babic = patient("Ž", "BABIĆ");
    ASSERT_GT(babic, kovac);
    // Rows are inserted directly. Their dates are out of order, and the last one names a patient
    // id that no register row has.
    const struct { qint64 patient; const char* date; const char* dg; } rows[] = {
        {babic, "2026-03-10", "K08"}, {kovac, "2026-03-10", "K04"}, {babic, "2026-03-10", "K02"},
        {kovac, "2026-03-09", "K09"}, {kovac + babic + 1000, "2026-03-10", "K05"}};  // the last: no such patient
    for (const auto& r : rows)
        pelko.exec("INSERT INTO PutniNalog (Sfp, Datum, Dg, UpucujeSe) VALUES (?, ?, ?, 'KBC')",
                   {r.patient, QString::fromLatin1(r.date), QString::fromLatin1(r.dg)});
    testsupport::chooseMenu(t, "prikaznal(1)");
    // Earlier dates come first, and within one day rows keep their insertion order. The row with
    // no patient is left out, so K05 never appears.
    EXPECT_EQ(testsupport::gridColumn(t, "DBGrid1", 5), (QStringList{"K09", "K08", "K04", "K02"}));
    EXPECT_EQ(testsupport::gridColumn(t, "DBGrid1", 2), (QStringList{"KOVAČ", "BABIĆ", "KOVAČ", "BABIĆ"}));
}

TEST_F(TravelOrder, TheActivitiesAreCopiedSortedAndEditedWhenAllowed)
{
    // Only the two inserted activities remain in the table.
    pelko.exec("DELETE FROM Djelatnosti");
    pelko.exec("INSERT INTO Djelatnosti (SifraDjelatnosti, Djelatnost, Broj) VALUES ('1010', 'Opća kirurgija', 1), "
               "('2020', 'Anesteziologija', 5)");
    ui::window<documents::putnalog>();  // made on this practice's activities
    ui::Window* t = openOrder();
    auto* grid = t->ctl<ui::DataGrid>("DBGrid2");
    // Broj descending puts 2020 (Broj 5) before 1010 (Broj 1).
    EXPECT_EQ(testsupport::gridColumn(t, "DBGrid2", 0), (QStringList{"2020", "1010"}));  // by Broj, descending
    // Row 1, column 0 is the 1010 row, and Command1(2) copies its code into Text1(6).
    grid->clickCell(1, 0);
    testsupport::press(t, "Command1(2)");
    EXPECT_EQ(t->ctl("Text1(6)")->property("text").toString(), "1010");
    // Clicking heading 1 sorts the rows by activity name.
    grid->clickHeading(1);
    EXPECT_EQ(testsupport::gridColumn(t, "DBGrid2", 1), (QStringList{"Anesteziologija", "Opća kirurgija"}));

    // Edits reach the table only once they are allowed.
    EXPECT_FALSE(grid->gridModel()->allowUpdate());
    testsupport::chooseMenu(t, "ompromte");
    EXPECT_TRUE(grid->gridModel()->allowUpdate());
    // The edit goes through the Data2 control at its first record, and updateRecord must report
    // success.
    auto* d = t->findChild<ui::DataControl*>("Data2");
    d->setPosition(0);
    d->setValue(1, QString("Anesteziologija i reanimatologija"));
    ASSERT_TRUE(d->updateRecord());
    grid->setFocus();
    // After the name sort, row 1 is Opća kirurgija. Delete removes it from the table and leaves
    // only the renamed activity.
    grid->clickCell(1, 0);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(pelko.rows("SELECT SifraDjelatnosti, Djelatnost FROM Djelatnosti").size(), 1u);
    EXPECT_EQ(pelko.scalar("SELECT Djelatnost FROM Djelatnosti").toString(), "Anesteziologija i reanimatologija");
}

}  // namespace
}  // namespace documentstest
