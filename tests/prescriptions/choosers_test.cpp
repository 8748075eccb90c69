// The ICD-10 browser and the drug list, driven by control names with the test
// dialog service; their copies read back from the databases.
#include "receptfixture.h"

#include "platform/ui/datagrid.h"
#include "prescriptions/lista.h"
#include "prescriptions/mkb.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

namespace prescriptionstest {
namespace {

// The chart of another subsystem, the e-referral window and the invoice windows,
// as far as the choosers reach them.
class MainWithDiagnosis : public ui::Window {
public:
    // Registers a window named "prijem" holding the line edit "Text6", which the ICD browser fills
    // when a pick is made with opener code 1.
    MainWithDiagnosis() : ui::Window("prijem") { ui::make<QLineEdit>(this, "Text6"); }
};
// A window named "skzuputn"; with opener code 8 the browser only shows this window again when it
// closes, and leaves "prijem" hidden.
class ReferralStandIn : public StandIn {
public:
    ReferralStandIn() : StandIn("skzuputn") {}
};
// Shared by every InvoiceStandIn, in the order the calls arrive, as "<window>.<entry>"; a test
// must clear it before it counts entries.
QStringList refreshed;
class InvoiceStandIn : public ui::Window {
    Q_OBJECT
public:
    // Each window owns a data control, named by `data`, that reads Lijekovi from Pelko.mdb. A
    // refresh of that control, sir4 and Form_Initialize each append one entry to refreshed, so a
    // test can see which window was told what and in which order.
    explicit InvoiceStandIn(const QString& name, const QString& data) : ui::Window(name)
    {
        auto* d = new ui::DataControl(this, data);
        d->setDatabaseName("Pelko.mdb");
        d->setRecordSource("Lijekovi");
        connect(d, &ui::DataControl::refreshed, this, [this] { refreshed << objectName() + ".data"; });
    }
    // Q_INVOKABLE lets the code under test call this by name through the meta-object system.
    Q_INVOKABLE void sir4() { refreshed << objectName() + ".sir4"; }
    Q_INVOKABLE void Form_Initialize() { refreshed << objectName() + ".Form_Initialize"; }
};
// Uses data control Data6; the copy into the price list is expected to call Form_Initialize here,
// not sir4.
class Settings : public InvoiceStandIn {
public:
    Settings() : InvoiceStandIn("opcipodaci", "Data6") {}
};
// Personal, Private and Injury differ only in window name; each uses a data control named Data4
// and is expected to get sir4.
class Personal : public InvoiceStandIn {
public:
    Personal() : InvoiceStandIn("osrac", "Data4") {}
};
class Private : public InvoiceStandIn {
public:
    Private() : InvoiceStandIn("privrac", "Data4") {}
};
class Injury : public InvoiceStandIn {
public:
    Injury() : InvoiceStandIn("ozljnaradu", "Data4") {}
};

// Replaces MKB with 34 rows in a known order: 30 fillers A00..A29, then K07.1, K08.1, K07.0 and
// S02.6. Searches and row counts below depend on this order.
class Icd : public ReceptTest {
protected:
    Icd()
    {
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM MKB");
        // arg(i, 2, 10, '0') pads to two digits, so i = 3 gives "A03", which one test later finds
        // by code.
        for (int i = 0; i < 30; ++i)
            lista.exec("INSERT INTO MKB (Sifra, Hrvatski, Latinski) VALUES (?, ?, ?)",
                       {QString("A%1").arg(i, 2, 10, QChar('0')), QString("Pojam %1").arg(i), "lat"});
        // The doubled quote stores the term as "Prijelom o'čeljusti", so a search text that holds
        // an apostrophe has a row to find.
        lista.exec("INSERT INTO MKB (Sifra, Hrvatski, Latinski) VALUES ('K07.1', 'Čeljust anomalija', 'Anomalia'), "
                   "('K08.1', 'Gubitak zuba', 'Amissio'), ('K07.0', 'Čeljust velika', 'Macrognathia'), "
                   "('S02.6', 'Prijelom o''čeljusti', 'Fractura')");
    }
    // The return code is set before the window is shown because the browser reads it to decide
    // where a pick, Escape or close sends the user. It also fills a diagnosis only when the code
    // is 1. The value is kept in m for the helpers below.
    prescriptions::mkb* openMkb(int code)
    {
        core::state().chooserReturnCode = quint8(code);
        m = ui::window<prescriptions::mkb>();
        m->showWindow();
        return m;
    }
    ui::DataGrid* icdGrid() const { return m->ctl<ui::DataGrid>("DBGrid1"); }
    // Column 0 of the current record is Sifra, the ICD code.
    QString currentCode() const { return m->data()->value(0).toString(); }
    // The search boxes apply their text only on Return, so the helper types the text and then
    // presses Return.
    void enter(const QString& box, const QString& t)
    {
        testsupport::typeInto(m, box, t);
        testsupport::pressKey(m, Qt::Key_Return);
    }
    // Reads column 0 of each row the grid shows, so the result follows the current filter and
    // sort.
    QStringList codes() const
    {
        QStringList out;
        for (int r = 0; r < m->data()->rowCount(); ++r) out << icdGrid()->text(r, 0);
        return out;
    }
    prescriptions::mkb* m = nullptr;
};

// The first pick fills the empty Text6 with K08.1. The second pick, A03, must leave it unchanged
// because the box is no longer empty.
TEST_F(Icd, PickFromTheMainWindowFillsOnlyAnEmptyDiagnosis)
{
    auto* main = ui::window<MainWithDiagnosis>();
    auto* dg = main->ctl<QLineEdit>("Text6");
    openMkb(1);
    m->data()->findFirst("Sifra = 'K08.1'");
    // The double click is on column 1 of the current row; the pick takes the whole row, not the
    // cell clicked.
    icdGrid()->doubleClickCell(m->data()->position(), 1);
    EXPECT_EQ(dg->text(), "K08.1");
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(m->isVisible());
    openMkb(1);
    m->data()->findFirst("Sifra = 'A03'");
    icdGrid()->doubleClickCell(m->data()->position(), 1);
    EXPECT_EQ(dg->text(), "K08.1");
}

// The keyboard alone: in the grid the arrows move and Enter picks the current line,
// as a double click does.
TEST_F(Icd, TheArrowsAndEnterPickALine)
{
    auto* main = ui::window<MainWithDiagnosis>();
    auto* dg = main->ctl<QLineEdit>("Text6");
    openMkb(1);
    ASSERT_TRUE(m->data()->findFirst("Sifra = 'K07.1'"));
    testsupport::focus(m, "DBGrid1");
    testsupport::pressKey(m, Qt::Key_Down);
    EXPECT_EQ(currentCode(), "K08.1");
    EXPECT_TRUE(m->isVisible());
    testsupport::pressKey(m, Qt::Key_Return);
    EXPECT_EQ(dg->text(), "K08.1");
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(main->isVisible());
}

// The menu of the prescriptions window opens the browser with code 2. A pick then goes back to the
// prescriptions window and fills nothing in "prijem".
TEST_F(Icd, BackAndPickGoWhereTheOpenerCodePoints)
{
    add({.name = "LIJEK"});
    auto* main = ui::window<MainWithDiagnosis>();
    open();  // the prescriptions window
    testsupport::chooseMenu(w, "medklasbol");
    m = static_cast<prescriptions::mkb*>(ui::loadedWindow("mkb"));
    ASSERT_TRUE(m && m->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(core::state().chooserReturnCode, 2);
    icdGrid()->doubleClickCell(0, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(main->ctl<QLineEdit>("Text6")->text(), "");
    testsupport::chooseMenu(w, "medklasbol");
    testsupport::pressKey(m, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());

    // From the e-referral window the browser only uncovers it again.
    w->hide();
    main->hide();
    auto* referral = ui::window<ReferralStandIn>();
    referral->showWindow();
    // With code 8, "al2", Escape and a pick each close the browser and leave "prijem" hidden.
    openMkb(8);
    testsupport::press(m, "al2");
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(referral->isVisible());
    EXPECT_FALSE(main->isVisible());
    openMkb(8);
    testsupport::pressKey(m, Qt::Key_Escape);
    EXPECT_FALSE(main->isVisible());
    openMkb(8);
    icdGrid()->doubleClickCell(0, 1);
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(main->isVisible());
    // With code 1 the window's close button also brings "prijem" back.
    openMkb(1);
    testsupport::closeButton(m);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(Icd, SearchesByTermAndByCode)
{
    openMkb(1);
    // The term matches Hrvatski anywhere in the text, and the matches are listed by code. Blue
    // text marks a filtered list.
    enter("Text2", "čelj");
    EXPECT_EQ(codes(), (QStringList{"K07.0", "K07.1", "S02.6"}));
    EXPECT_EQ(icdGrid()->palette().color(QPalette::Text), QColor(0, 0, 192));
    // A Latin search empties the Croatian box. "ano" matches only Anomalia, so the result is K07.1
    // alone.
    enter("Text3", "ano");
    EXPECT_EQ(codes(), (QStringList{"K07.1"}));
    EXPECT_EQ(m->ctl<QLineEdit>("Text2")->text(), "");
    enter("Text2", "o'č");
    EXPECT_EQ(codes(), (QStringList{"S02.6"}));
    // "[" matches no stored term, so the list is empty and the search does not fail.
    enter("Text2", "[");
    EXPECT_TRUE(codes().isEmpty());

    // The code box searches on every keystroke, with no Return needed. It restores all 34 rows in
    // insertion order and black text, and moves to the next row that starts with the typed text.
    testsupport::typeInto(m, "Text1", "K0");  // the code box lists everything again
    EXPECT_EQ(m->data()->rowCount(), 34);
    EXPECT_EQ(icdGrid()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(currentCode(), "K08.1");  // "K" found K07.1, "K0" the next after it
    // Return searches again from the row after the current one. K08.1 leads to K07.0, then the
    // search skips S02.6 and the A rows and wraps to K07.1.
    testsupport::pressKey(m, Qt::Key_Return);
    EXPECT_EQ(currentCode(), "K07.0");
    testsupport::pressKey(m, Qt::Key_Return);
    EXPECT_EQ(currentCode(), "K07.1");  // round again, the first row not tested
}

TEST_F(Icd, HeaderSortKeysRowHeightAndInstructions)
{
    openMkb(1);
    enter("Text2", "čelj");
    // Sorting by the Latin column lifts the filter. "Amissio" comes before the other Latin terms
    // and the fillers' "lat".
    icdGrid()->clickHeading(2);  // Latinski, the whole table again
    EXPECT_EQ(m->data()->rowCount(), 34);
    EXPECT_EQ(icdGrid()->text(0, 2), "Amissio");

    m->data()->moveFirst();
    // PageDown moves 22 rows, from 0 to 22. From 22 only 11 rows remain, so the next PageDown
    // wraps to row 0 instead of stopping at the last row.
    testsupport::pressKey(m, Qt::Key_PageDown);
    EXPECT_EQ(m->data()->position(), 22);
    testsupport::pressKey(m, Qt::Key_PageDown);  // fewer than 22 rows left
    EXPECT_EQ(m->data()->position(), 0);
    testsupport::pressKey(m, Qt::Key_Up);
    EXPECT_EQ(m->data()->position(), 0);
    testsupport::pressKey(m, Qt::Key_Down);
    EXPECT_EQ(m->data()->position(), 1);

    // A row resized to 80 pixels is set back, because the grid keeps every row 300 twips high.
    icdGrid()->verticalHeader()->resizeSection(1, 80);
    EXPECT_EQ(icdGrid()->verticalHeader()->sectionSize(1), ui::twipsToPixels(300));

    // The help button must show exactly this text; the queued Ok answers it.
    dialogs.message(ui::Answer::Ok,
                    "Ukoliko tražite pojam na hrvatskom jeziku, pojam upišite u srednje polje na vrhu stranice..\r\n"
                    "Pojam na latinskom jeziku upišite u desno polje na vrhu stranice.\r\n"
                    "Ukoliko tražite šifru, upišite je u prvo polje.\r\n"
                    "Kod traženja, upišite samo nekoliko slova, a ne cijeli pojam, kako biste izbjegli razlikovanja "
                    "zbog padeža u hrv. jeziku.\r\n"
                    "Podatke možete ispravljati i nadopisivati. Novi podatak unosite klikom na 'NOVI UPIS'. Slijedeći "
                    "put kad pokrenete program, novi podatak će biti sortiran na odgovarajuće mjesto!");
    testsupport::press(m, "Command3");
}

TEST_F(Icd, NewEntryIsWrittenIntoTheList)
{
    openMkb(1);
    // Command2 opens a new row. Escape then saves it to Lista.mdb, which the database read below
    // checks.
    testsupport::press(m, "Command2");
    auto* model = icdGrid()->gridModel();
    const int line = model->newRowLine();
    ASSERT_GE(line, 0);
    model->setData(model->index(line, 0), "X99.9", Qt::EditRole);
    model->setData(model->index(line, 1), "Nova dijagnoza", Qt::EditRole);
    testsupport::pressKey(m, Qt::Key_Escape);
    EXPECT_EQ(db::Database("Lista.mdb").scalar("SELECT Hrvatski FROM MKB WHERE Sifra = 'X99.9'").toString(),
              "Nova dijagnoza");
    // icdDescription returns the Latin term of a code, and an empty string for an unknown code.
    EXPECT_EQ(prescriptions::icdDescription("S02.6"), "Fractura");
    EXPECT_EQ(prescriptions::icdDescription("nema"), "");
}

// Five drugs. NEOFEN's package price is text that is no number, KREMA has an empty Indik and R1
// '2', and ZADNJI has R1 '0'. The filter and copy tests rely on these values.
class DrugList : public ReceptTest {
protected:
    DrugList()
    {
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM Lista");
        lista.exec("INSERT INTO Lista (Zasticeno_ime_lijeka, Genericko_ime, Indik, Oblik_lijeka, CijenaRacun, "
                   "CijenaPakiranja, Sifra_ATK, Dopl, R1, ListaVrijednost) VALUES "
                   "('BRUFEN', 'ibuprofen', 'R', 'tbl 30', 9, 10.5, 'M01', 2, '1', 'L1'),"
                   "('AMOKSIL', 'amoksicilin', 'R', 'caps 16', 18, 20, 'J01', 5, '1', 'L2'),"
                   "('NEOFEN', 'ibuprofen', 'R', 'tbl 20', 7, 'nije broj', 'M02', 5, '1', 'L3'),"
                   "('KREMA', 'krema', '', 'tuba', 3, 4, 'D01', 0, '2', ''),"
                   "('ZADNJI', 'z', 'R', 'tbl', 1, 1, 'Z01', 1, '0', 'L4')");
    }
    prescriptions::lista* openList(int code)
    {
        core::state().chooserReturnCode = quint8(code);
        l = ui::window<prescriptions::lista>();
        l->showWindow();
        return l;
    }
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < l->data()->rowCount(); ++r) out << l->ctl<ui::DataGrid>("DBGrid1")->text(r, 0);
        return out;
    }
    void at(const QString& name) { ASSERT_TRUE(l->data()->findFirst("Zasticeno_ime_lijeka = ?", {name})); }
    prescriptions::lista* l = nullptr;
};

TEST_F(DrugList, FilterSortFindAndBackground)
{
    openList(1);
    // The opening list leaves KREMA out. Clicking the Dopl heading sorts AMOKSIL 5 and NEOFEN 5 by
    // name, then BRUFEN 2 and ZADNJI 1.
    EXPECT_EQ(names(), (QStringList{"ZADNJI", "AMOKSIL", "BRUFEN", "NEOFEN"}));
    l->ctl<ui::DataGrid>("DBGrid1")->clickHeading(14);  // Dopl: highest first, then by name
    EXPECT_EQ(names(), (QStringList{"AMOKSIL", "NEOFEN", "BRUFEN", "ZADNJI"}));
    // Option1(1) adds KREMA at the end and colours the grid pink; Option1(0) restores white.
    testsupport::press(l, "Option1(1)");
    EXPECT_EQ(names(), (QStringList{"ZADNJI", "AMOKSIL", "BRUFEN", "NEOFEN", "KREMA"}));
    EXPECT_EQ(l->ctl("DBGrid1")->palette().color(QPalette::Base), QColor(255, 224, 240));
    testsupport::press(l, "Option1(0)");
    EXPECT_EQ(l->ctl("DBGrid1")->palette().color(QPalette::Base), QColor(Qt::white));

    // Typing into Text1 moves to the first name that starts with "n". The "[" that follows matches
    // nothing, so the current row stays.
    testsupport::typeInto(l, "Text1", "n");
    EXPECT_EQ(l->data()->value(0).toString(), "NEOFEN");
    testsupport::typeKeys(l->ctl("Text1"), "[");
    EXPECT_EQ(l->data()->value(0).toString(), "NEOFEN");
}

// Prices show as money, with two decimals, whatever the number stored.
TEST_F(DrugList, PricesShowWithTwoDecimals)
{
    openList(1);
    at("BRUFEN");
    auto* grid = l->ctl<ui::DataGrid>("DBGrid1");
    const int r = l->data()->position();
    auto shown = [&](int c) { return grid->model()->index(r, c).data(Qt::DisplayRole).toString(); };
    // Columns 6, 7 and 14 are CijenaRacun 9, CijenaPakiranja 10.5 and Dopl 2. Each is shown with a
    // decimal comma and two places.
    EXPECT_EQ(shown(6), "9,00");
    EXPECT_EQ(shown(7), "10,50");
    EXPECT_EQ(shown(14), "2,00");
}

// Opened from the prescriptions menu, Escape returns to that window. Opened with code 1, closing
// shows the main window.
TEST_F(DrugList, BackGoesByTheOpenerCode)
{
    add({.name = "X"});
    open();
    testsupport::chooseMenu(w, "lislij");
    l = static_cast<prescriptions::lista*>(ui::loadedWindow("lista"));
    ASSERT_TRUE(l && l->isVisible());
    testsupport::pressKey(l, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    auto* main = ui::window<MainStandIn>();
    w->hide();
    openList(1);
    testsupport::closeButton(l);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(l->isVisible());
}

TEST_F(DrugList, CopyIntoThePrescriptionDrugTable)
{
    // The existing row with code M01 must be overwritten by BRUFEN rather than sit beside it, so
    // three copies leave three rows and the old name disappears.
    add({.name = "STARI BRUFEN", .sifra = "M01"});
    pelko.exec("UPDATE Recepti SET Cijena = 1, Doplata = 1 WHERE Sifra = 'M01'");
    open();
    openList(2);
    const struct {
        QString drug;
        std::vector<db::Value> row;
    } cases[] = {
        {"BRUFEN", {"BRUFEN", "tbl 30", 10.5, 2.0, "M01", "R", "L1"}},
        {"AMOKSIL", {"AMOKSIL", "caps 16", 20.0, 5.0, "J01", "R", "L2"}},
        {"NEOFEN", {"NEOFEN", "tbl 20", db::Value(), 5.0, "M02", "R", "L3"}},  // a price that is no number
    };
    for (const auto& c : cases) {
        at(c.drug);
        dialogs.message(ui::Answer::Ok, "Lijek je uspješno prebačen!");
        testsupport::chooseMenu(l, "preblisprec");
        // Each copy is checked by its Sifra. Cijena comes from CijenaPakiranja, Doplata from Dopl
        // and Rp from Indik; the text price of NEOFEN is stored as null.
        EXPECT_EQ(pelko.rows("SELECT NazivLijeka, Oblik, Cijena, Doplata, Sifra, Rp, ListaVrijednost FROM Recepti "
                             "WHERE Sifra = ?",
                             {c.row[4]}),
                  std::vector<std::vector<db::Value>>{c.row})
            << c.drug.toStdString();
    }
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Recepti").toInt(), 3);
    // A copied drug shows in the prescriptions window at once.
    EXPECT_GT(rowOf("AMOKSIL"), 0);
    EXPECT_EQ(rowOf("STARI BRUFEN"), -1);
}

TEST_F(DrugList, CopyIntoTheInvoicePriceListTellsTheWindowsInOrder)
{
    refreshed.clear();
    // The windows are created in the reverse of the expected order, so the order of notifications
    // comes from the copy code, not from the order of creation.
    ui::window<Injury>();
    ui::window<Private>();
    ui::window<Personal>();
    ui::window<Settings>();
    openList(1);
    at("BRUFEN");
    dialogs.message(ui::Answer::Ok, "Lijek je prebačen!");
    testsupport::chooseMenu(l, "prlisprac");
    // The price list takes CijenaRacun, which is 9, not the package price of 10.5.
    EXPECT_EQ(pelko.rows("SELECT Naziv, Sifra, Oblik, Cijena FROM Lijekovi"),
              (std::vector<std::vector<db::Value>>{{"BRUFEN", "M01", "tbl 30", 9.0}}));
    EXPECT_EQ(refreshed, (QStringList{"opcipodaci.data", "opcipodaci.Form_Initialize", "osrac.data", "osrac.sir4",
                                      "privrac.data", "privrac.sir4", "ozljnaradu.data", "ozljnaradu.sir4"}));
    refreshed.clear();
    dialogs.message(ui::Answer::Ok, "Lijek je prebačen!");
    // The second copy of the same drug adds no row and triggers no refresh.
    testsupport::chooseMenu(l, "prlisprac");  // already there: unchanged, nobody told
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Lijekovi").toInt(), 1);
    EXPECT_TRUE(refreshed.isEmpty());
}

// With Lista empty there is no current row, so both copy menus return without writing and without
// a dialog.
TEST_F(DrugList, NoCurrentRowCopiesNothing)
{
    db::Database("Lista.mdb").exec("DELETE FROM Lista");
    openList(1);
    testsupport::chooseMenu(l, "preblisprec");
    testsupport::chooseMenu(l, "prlisprac");
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Recepti").toInt(), 0);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Lijekovi").toInt(), 0);
}

}  // namespace
}  // namespace prescriptionstest

#include "choosers_test.moc"
