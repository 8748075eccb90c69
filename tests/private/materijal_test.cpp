// The material book: booking with its checks, new materials and suppliers, the
// deletion of a material, the four overviews, the way back, and the stock cards
// byte for byte against cards written by hand from the column table.
#include "privatefixture.h"

#include "platform/ui/datagrid.h"
#include "platform/db/sqlrewrite.h"
#include "private/materialbook.h"
#include "private/materijal.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <algorithm>

namespace privtest {
namespace {

using ui::Answer;

// Shared by the booking tests and by the card and delete checks at the end.
const QString chooseMaterial = "Molim izaberite materijal!";
const QString chooseSupplier = "Molim izaberite dobavljača!";
const QString badQuantity = "Molim ispravno upišite količinu!";
const QString badBookingDate = "Molim upišite datum u ispravnom formatu (dd.mm.gg)";

class MaterialTest : public PrivateTest {
protected:
    // One transaction for all inserts. Ids 1 to 4 and 1 to 2 are fixed, so movement() and the card
    // tests can name them. 'Prazan' gets no movement in these tests.
    MaterialTest()
    {
        db::Transaction tx(pelko);
        pelko.exec("INSERT INTO Mater (ID, Naziv, JedMjere) VALUES (1, 'Gips', 'kg'), (2, 'Alginat', 'kg'), "
                   "(3, 'Kompozit', 'kom'), (4, 'Prazan', 'l')");
        pelko.exec("INSERT INTO Dobavlj (ID, Dobavljac) VALUES (1, 'Depo'), (2, 'Oprema')");
        tx.commit();
    }
    priv::materijal* openBook()
    {
        showMain();
        testsupport::chooseMenu(main, "materij");
        m = ui::loadedWindow<priv::materijal>();
        EXPECT_NE(m, nullptr);
        // The book is a window of its own, so w is cleared and m is used instead.
        w = nullptr;
        return m;
    }
    // Double-clicks the row whose column 1 shows the text. The tests use column 1 for material and
    // supplier names.
    void chooseRow(const QString& grid, const QString& name) { testsupport::doubleClickGridRow(m, grid, 1, name); }
    void choose(const QString& material, const QString& supplier)
    {
        if (!material.isEmpty()) chooseRow("DBGrid1", material);
        if (!supplier.isEmpty()) chooseRow("DBGrid2", supplier);
    }
    // In these tests box 0 holds the quantity, box 1 the date and box 2 the invoice number.
    void typeBox(int i, const QString& text) { testsupport::typeInto(m, QStringLiteral("Text1(%1)").arg(i), text); }
    // Writes the movement straight into the table, without the window's checks. kind is "U", "I"
    // or "R", as booked by Command1(0), (1) and (2), and invoice defaults to an empty db::Value.
    void movement(qint64 material, qint64 supplier, const char* kind, const char* date, double quantity,
                  const db::Value& invoice = {})
    {
        pelko.exec("INSERT INTO MatUlazIzlaz (IDMat, IDDob, UI, Datum, Kol, BrRacuna) VALUES (?, ?, ?, ?, ?, ?)",
                   {material, supplier, QString::fromLatin1(kind), QString::fromLatin1(date), quantity, invoice});
    }
    // Movements: material, supplier, kind, date, quantity, invoice number.
    Rows movements()
    {
        // Ordered by ID, so rows come back in the order they were written.
        return pelko.rows("SELECT IDMat, IDDob, UI, Datum, Kol, BrRacuna FROM MatUlazIzlaz ORDER BY ID");
    }
    QStringList column(const QString& grid, int c) { return testsupport::gridColumn(m, grid, c); }
    // Moves a grid's data control to the row whose column holds the text.
    void onRow(ui::DataControl* d, const QString& criterion, const db::Params& p) { ASSERT_TRUE(d->findFirst(criterion, p)); }

    priv::materijal* m = nullptr;
};

// Builds the booking question with "\r\n" between its parts. For example, ("ULAZ", "Gips", "Depo",
// "1", "12.03.17") gives "...materijala Gips od dobavljača Depo", then "Količina: 1", then "Datum:
// 12.03.17".
QString confirmation(const char* word, const QString& material, const QString& supplier, const QString& quantity,
                     const QString& date)
{
    return "Želite li evidentirati " + QString::fromLatin1(word) + " materijala " + material + " od dobavljača " +
           supplier + "\r\nKoličina: " + quantity + "\r\nDatum: " + date;
}

TEST_F(MaterialTest, TheMenuOpensTheBookOverTheMainWindow)
{
    openBook();
    EXPECT_TRUE(main->menuItem("materij")->isVisible());
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(m->windowTitle(), "Nabava i potrošnja materijala");
    // The quantity box starts at "1" and the date box at the clock's day.
    EXPECT_EQ(m->ctl<QLineEdit>("Text1(0)")->text(), "1");
    EXPECT_EQ(m->ctl<QLineEdit>("Text1(1)")->text(), "20.09.17");
    EXPECT_EQ(column("DBGrid1", 1), (QStringList{"Alginat", "Gips", "Kompozit", "Prazan"}));
    EXPECT_FALSE(m->ctl<ui::DataGrid>("DBGrid1")->columnVisible(0));
}

TEST_F(MaterialTest, BookingChecksInOrderAndWritesOneRow)
{
    // The cases follow the order of the checks: material, supplier, quantity, date. A case that
    // fails one check never reaches a later one. kind picks Command1(kind), the confirmation word
    // and the stored letter.
    struct Case {
        const char* name;
        const char* material;
        const char* supplier;
        const char* quantity;
        const char* date;
        int kind;
        const char* message;  // nullptr: booked
        double booked;
    } cases[] = {
        {"no material", "", "Depo", "1", "20.09.17", 0, "Molim izaberite materijal!", 0},
        {"consumption without supplier", "Gips", "", "1", "20.09.17", 1, "Molim izaberite dobavljača!", 0},
        {"a word", "Gips", "Depo", "dva", "20.09.17", 0, "Molim ispravno upišite količinu!", 0},
        {"12.3.17", "Gips", "Depo", "1", "12.3.17", 0, "Molim upišite datum u ispravnom formatu (dd.mm.gg)", 0},
        {"45.13.17", "Gips", "Depo", "1", "45.13.17", 2, "Molim upišite datum u ispravnom formatu (dd.mm.gg)", 0},
        {"2,5", "Gips", "Depo", "2,5", "20.09.17", 0, nullptr, 2.5},
        {"-3", "Alginat", "Oprema", "-3", "20.09.17", 1, nullptr, -3},
        {"0", "Gips", "Oprema", "0", "20.09.17", 2, nullptr, 0},
    };
    openBook();
    typeBox(2, "R-77");
    const char* words[] = {"ULAZ", "IZLAZ", "RASHOD"};
    const char* letters[] = {"U", "I", "R"};
    // Counts only booked cases, since a refused case writes no row.
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(QString::fromUtf8(c.material), QString::fromUtf8(c.supplier));
        typeBox(0, QString::fromUtf8(c.quantity));
        typeBox(1, QString::fromUtf8(c.date));
        // "2,5" is booked as 2.5, so a comma is read as the decimal point. Negative and zero
        // quantities are booked too.
        if (c.message) {
            dialogs.message(Answer::Ok, QString::fromUtf8(c.message));
        } else {
            dialogs.message(Answer::Ok, confirmation(words[c.kind], c.material, c.supplier, c.quantity, c.date));
            dialogs.message(Answer::Ok, "Evidentirano!");
            ++expected;
        }
        // Every dialog scripted for the case must be used up, no more and no fewer.
        testsupport::press(m, QStringLiteral("Command1(%1)").arg(c.kind));
        EXPECT_EQ(dialogs.pending(), 0);
        const Rows r = movements();
        ASSERT_EQ(r.size(), expected);
        if (!c.message) {
            const Row& last = r.back();
            EXPECT_EQ(last[2].toString(), letters[c.kind]);
            EXPECT_EQ(last[3].toString(), "20.09.17");
            EXPECT_DOUBLE_EQ(last[4].toDouble(), c.booked);
            // The invoice number goes with a purchase only.
            EXPECT_EQ(last[5].isNull(), c.kind != 0);
            if (c.kind == 0) EXPECT_EQ(last[5].toString(), "R-77");
            // Material and supplier must be chosen again; the boxes keep their text.
            for (int i = 0; i <= 3; ++i) EXPECT_TRUE(m->ctl<QLabel>(QStringLiteral("Label1(%1)").arg(i))->text().isEmpty());
            EXPECT_EQ(m->ctl<QLineEdit>("Text1(2)")->text(), "R-77");
        }
        // Clears the labels by hand, because a refused case keeps its choice and the next case
        // must start empty.
        for (int i = 0; i <= 3; ++i) m->ctl<QLabel>(QStringLiteral("Label1(%1)").arg(i))->clear();
    }
    // The first booking is Gips from Depo, ids 1 and 1.
    EXPECT_EQ(movements()[0][0].toInt(), 1);
    EXPECT_EQ(movements()[0][1].toInt(), 1);
    // A second press right after a booking asks for the material.
    dialogs.message(Answer::Ok, chooseMaterial);
    testsupport::press(m, "Command1(0)");
}

TEST_F(MaterialTest, SixDigitsGetTheirPointsAndCancelBooksNothing)
{
    openBook();
    choose("Gips", "Depo");
    // Six digits are turned into dd.mm.gg before the question. The question shows "12.03.17", and
    // the box keeps that text.
    typeBox(1, "120317");
    dialogs.message(Answer::Cancel, confirmation("ULAZ", "Gips", "Depo", "1", "12.03.17"));
    testsupport::press(m, "Command1(0)");
    EXPECT_EQ(m->ctl<QLineEdit>("Text1(1)")->text(), "12.03.17");
    EXPECT_TRUE(movements().empty());
    // Cancel leaves the choice.
    EXPECT_EQ(m->ctl<QLabel>("Label1(0)")->text(), "Gips");
    EXPECT_EQ(m->ctl<QLabel>("Label1(1)")->text(), "1");
    EXPECT_EQ(dialogs.shown()[0].title, "Potvrda");
    dialogs.message(Answer::Ok).message(Answer::Ok, "Evidentirano!");
    testsupport::press(m, "Command1(0)");
    // The invoice box was left empty, so the booked purchase carries "" as its invoice.
    EXPECT_EQ(movements(), (Rows{{1, 1, "U", "12.03.17", 1.0, ""}}));
}

TEST_F(MaterialTest, NewMaterialsAndSuppliersAreComparedWithoutLetterCase)
{
    openBook();
    struct Case {
        const char* name;
        const char* unit;
        bool added;
    } cases[] = {
        {"gips", "kg", false},     {"GIPS", "KG", false},   {"gips", "g", true},
        {"čelik", "kom", true},    {"ČELIK", "kom", false}, {"ČELIK", "m", true},
        {"Gips 'Extra'", "kg", true}, {"Gips 'Extra'", "kg", false},
    };
    // Names and units are compared without letter case, including Č. The same name with another
    // unit is new, and names with apostrophes are added once and refused the second time.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.unit);
        // Counted before each case, so the check is the change made by this case alone.
        const int before = pelko.scalar("SELECT count(*) FROM Mater").toInt();
        dialogs.input(QString::fromUtf8(c.name), "Molim upišite naziv novog materijala!");
        dialogs.input(QString::fromUtf8(c.unit), "Molim upišite jedinicu mjere!");
        if (!c.added)
            dialogs.message(Answer::Ok, "Materijal " + QString::fromUtf8(c.name) + " s jedinicom mjere " +
                                            QString::fromUtf8(c.unit) + " je već upisan!");
        testsupport::press(m, "Command2(0)");
        EXPECT_EQ(dialogs.pending(), 0);
        // A refusal adds no row.
        EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Mater").toInt(), before + (c.added ? 1 : 0));
        // The grid stands on the new material.
        if (c.added) EXPECT_EQ(m->Data1()->value(1).toString(), QString::fromUtf8(c.name));
    }
    // Suppliers the same way; Cancel adds nothing.
    dialogs.input("DEPO", "Molim upišite naziv novog dobavljača!");
    dialogs.message(Answer::Ok, "Dobavljač DEPO je već upisan!");
    testsupport::press(m, "Command2(1)");
    // Cancel at the name prompt adds nothing and shows nothing more, so only three suppliers
    // remain after "Novi d'o.o.".
    dialogs.inputCancel();
    testsupport::press(m, "Command2(1)");
    dialogs.input("Novi d'o.o.");
    testsupport::press(m, "Command2(1)");
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Dobavlj").toInt(), 3);
    EXPECT_EQ(m->Data2()->value(1).toString(), "Novi d'o.o.");
}

TEST_F(MaterialTest, DeletingAMaterialAsksTwiceAndTakesItsMovements)
{
    movement(1, 1, "U", "01.09.17", 5, "A1");
    movement(1, 2, "I", "02.09.17", 1);
    movement(2, 1, "U", "03.09.17", 2, "A2");
    openBook();
    onRow(m->Data1(), "ID = ?", {1});
    const QString first = "Želite li izbrisati materijal Gips?\r\nIzbrisat će se i svi ulazi i izlazi vezani za taj materijal!";
    const QString second = "Nepovratno će biti izbrisan materijal Gips\r\n i svi ulazi i izlazi vezani za taj materijal!"
                           "\r\nŽelite li nastaviti?";
    // Two questions. Cancel at the second still keeps the material and all three movements.
    dialogs.message(Answer::Ok, first).message(Answer::Cancel, second);
    testsupport::chooseMenu(m, "brismater");
    EXPECT_EQ(movements().size(), 3u);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Mater").toInt(), 4);
    for (const auto& s : dialogs.shown()) {
        EXPECT_EQ(s.title, "Potvrda brisanja!");
        // Both questions propose Cancel.
        EXPECT_EQ(s.defaultButton, 1);  // Cancel
    }
    onRow(m->Data1(), "ID = ?", {1});
    dialogs.message(Answer::Ok, first).message(Answer::Ok, second);
    testsupport::chooseMenu(m, "brismater");
    // Ok at both removes Gips and its two movements; only Alginat's movement is left.
    EXPECT_EQ(movements(), (Rows{{2, 1, "U", "03.09.17", 2.0, "A2"}}));
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Mater WHERE ID = 1").toInt(), 0);
    testsupport::chooseMenu(m, "prsvulizl");
    EXPECT_EQ(column("DBGrid3", 1), QStringList{"Alginat"});
}

TEST_F(MaterialTest, OverviewsSortByYearDigitsAndDeleteAtOnce)
{
    movement(1, 1, "U", "05.01.99", 1, "A");
    movement(1, 2, "R", "01.12.17", 2);
    movement(1, 1, "U", "02.02.17", 3, "B");
    movement(2, 1, "I", "01.01.17", 4);
    movement(3, 1, "R", "03.03.17", 5);
    // Material 9 does not exist, so this movement appears in no overview.
    movement(9, 1, "U", "03.03.17", 6, "gone");  // its material no longer exists
    openBook();
    // The expected dates are the overview order: material name first, then the date by its year
    // digits. For Gips this gives 02.02.17, 01.12.17, then 05.01.99, because "99" sorts after "17"
    // as text.
    struct Case {
        const char* item;
        const char* caption;
        QColor colour;
        QStringList dates;
    } cases[] = {
        {"prsvulizl", "PREGLED SVIH ULAZA I IZLAZA", QColor(0, 0, 128), {"01.01.17", "02.02.17", "01.12.17", "05.01.99", "03.03.17"}},
        {"prsvul", "PREGLED SVIH ULAZA", QColor(0, 128, 0), {"02.02.17", "05.01.99"}},
        {"prsvizl", "PREGLED SVIH IZLAZA", QColor(0, 0, 128), {"01.01.17"}},
        {"prsvras", "PREGLED SVIH RASHODA", QColor(0, 0, 128), {"01.12.17", "03.03.17"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        testsupport::chooseMenu(m, c.item);
        EXPECT_TRUE(m->panelShown());
        // Column 4 holds the date.
        EXPECT_EQ(column("DBGrid3", 4), c.dates);
        auto* grid = m->ctl<ui::DataGrid>("DBGrid3");
        EXPECT_EQ(grid->property("caption").toString(), c.caption);
        EXPECT_EQ(grid->palette().color(QPalette::Text), c.colour);
        EXPECT_FALSE(grid->columnVisible(0));
    }
    // Deleting in the write-off overview.
    onRow(m->Data3(), "Datum = ?", {"03.03.17"});
    dialogs.message(Answer::Cancel, "Želite li izbrisati stavku Kompozit - Depo od 03.03.17");
    testsupport::press(m, "Command3");
    EXPECT_EQ(column("DBGrid3", 4).size(), 2u);
    dialogs.message(Answer::Ok, "Želite li izbrisati stavku Kompozit - Depo od 03.03.17");
    testsupport::press(m, "Command3");
    EXPECT_EQ(column("DBGrid3", 4), QStringList{"01.12.17"});
    EXPECT_EQ(m->ctl<ui::DataGrid>("DBGrid3")->property("caption").toString(), "PREGLED SVIH RASHODA");
    EXPECT_EQ(dialogs.shown().back().title, "Brisanje stavke");
    // On an empty overview the button does nothing.
    pelko.exec("DELETE FROM MatUlazIzlaz");
    testsupport::chooseMenu(m, "prsvras");
    // With no rows, Command3 shows nothing. The two shown dialogs are the earlier Cancel and Ok
    // questions.
    testsupport::press(m, "Command3");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

TEST_F(MaterialTest, ALongOverviewKeepsItsOrderPastItsFirstRows)
{
    // Two materials of one name in other letter case share one sort by date, and
    // the list is longer than the rows read when it opens.
    pelko.exec("INSERT INTO Mater (ID, Naziv, JedMjere) VALUES (5, 'GIPS', 'kom')");
    // 200 rows more than the recordset reads at first, so the check covers rows fetched later.
    const int count = db::Recordset::firstRows + 200;
    {
        db::Transaction tx(pelko);
        const char* years[] = {"99", "05", "17"};
        for (int i = 0; i < count; ++i) {
            // Days run 1–28, months 1–12, and years cycle through 99, 05 and 17. For example, i =
            // 29 gives day 2, month 2 and year "17", so "02.02.17".
            const QString date = QString("%1.%2.%3")
                                     .arg(1 + i % 28, 2, 10, QChar('0'))
                                     .arg(1 + i / 28 % 12, 2, 10, QChar('0'))
                                     .arg(years[i % 3]);
            // Every fifth row goes to Alginat (2). The other odd rows go to Gips (1) and the other
            // even rows to GIPS (5), so the two names interleave. Every fourth row is a purchase,
            // "U", and the rest are "I".
            movement(i % 5 == 0 ? 2 : (i % 2 ? 1 : 5), 1 + i % 2, i % 4 ? "I" : "U", date.toLatin1().constData(), i);
        }
        tx.commit();
    }
    openBook();
    testsupport::chooseMenu(m, "prsvulizl");
    // The overview must not have read the whole table up front.
    EXPECT_FALSE(m->Data3()->recordset().copiedWhole());
    const QStringList names = column("DBGrid3", 1), dates = column("DBGrid3", 4);
    ASSERT_EQ(names.size(), count);
    QStringList keys;
    int switches = 0;
    for (int i = 0; i < count; ++i) {
        // The sort key is the lowercased name plus yymmdd. For example, "Gips" on "02.02.17" gives
        // "gips|170202".
        keys << names[i].toLower() + "|" + dates[i].mid(6, 2) + dates[i].mid(3, 2) + dates[i].left(2);
        if (i > 0 && names[i] != names[i - 1] && names[i].toLower() == names[i - 1].toLower()) ++switches;
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // More than ten switches between Gips and GIPS show that they share one date order and are not
    // listed one after the other.
    EXPECT_GT(switches, 10);  // not one material after the other
    QStringList ids = column("DBGrid3", 0);
    ids.removeDuplicates();
    // Each ID appears once, so rows fetched later are neither repeated nor lost.
    EXPECT_EQ(ids.size(), count);

    // A movement beyond the first rows is deleted from the list at once.
    ASSERT_TRUE(m->Data3()->setPosition(count - 3));
    const QString gone = m->Data3()->value(0).toString();
    dialogs.message(Answer::Ok, "Želite li izbrisati stavku " + m->Data3()->value(1).toString() + " - " +
                                    m->Data3()->value(2).toString() + " od " + m->Data3()->value(4).toString());
    testsupport::press(m, "Command3");
    EXPECT_EQ(column("DBGrid3", 1).size(), count - 1);
    EXPECT_FALSE(column("DBGrid3", 0).contains(gone));
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM MatUlazIzlaz WHERE ID = ?", {gone}).toInt(), 0);
}

TEST_F(MaterialTest, BackHidesThePanelFirstAndTheCloseBoxStartsAfresh)
{
    openBook();
    testsupport::chooseMenu(m, "prsvul");
    ASSERT_TRUE(m->panelShown());
    // Esc first hides the overview panel and leaves the book open.
    testsupport::pressKey(m, Qt::Key_Escape);
    EXPECT_FALSE(m->panelShown());
    EXPECT_TRUE(m->isVisible());
    testsupport::chooseMenu(m, "povr");
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(main->isVisible());

    // The name changes stay for the life of the window; the close box ends it.
    testsupport::chooseMenu(main, "materij");
    testsupport::chooseMenu(m, "ompromnazmat");
    // The menu makes the material grid editable.
    EXPECT_NE(m->ctl<ui::DataGrid>("DBGrid1")->editTriggers(), QAbstractItemView::NoEditTriggers);
    choose("Gips", "");
    typeBox(0, "7");
    // The close box unloads the book, and the next openBook starts with the default quantity, no
    // choice and a read-only grid.
    testsupport::closeButton(m);
    testsupport::processEvents();
    EXPECT_EQ(ui::loadedWindow<priv::materijal>(), nullptr);
    EXPECT_TRUE(main->isVisible());
    openBook();
    EXPECT_EQ(m->ctl<QLineEdit>("Text1(0)")->text(), "1");
    EXPECT_TRUE(m->ctl<QLabel>("Label1(0)")->text().isEmpty());
    EXPECT_EQ(m->ctl<ui::DataGrid>("DBGrid1")->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// ---- stock cards ----

class StockCards : public MaterialTest {
protected:
    StockCards()
    {
        // Gips gets purchases from both suppliers, one issue and one write-off.
        movement(1, 1, "U", "10.03.17", 10, "1234");
        movement(1, 2, "U", "12.03.17", 2.5, "77");
        movement(1, 1, "I", "15.03.17", 4);
        movement(1, 2, "R", "01.04.17", 1);
        movement(3, 1, "U", "02.01.18", 16777217, "9");  // beyond single precision, and long
        movement(3, 1, "I", "05.01.18", 16777220);  // beyond the stock
        movement(0, 1, "U", "01.01.17", 3, "zero");      // no material: skipped
        movement(9, 2, "U", "06.06.17", 5, "X");         // a deleted material
        openBook();
    }
    // Puts Data1 on the material, and Data2 on the supplier if one is given, answers the prompt
    // and writes the card. "1" gives the card over all suppliers, and another non-empty answer
    // gives the card for the current supplier alone.
    void card(const QString& material, const QString& supplier, const QString& answer)
    {
        onRow(m->Data1(), "Naziv = ?", {material});
        if (!supplier.isEmpty()) onRow(m->Data2(), "Dobavljac = ?", {supplier});
        dialogs.input(answer);
        testsupport::chooseMenu(m, "kartmat");
    }
    // Compares Temp.rtf with the golden file byte for byte.
    void expectGolden(const QString& name)
    {
        QFile want(golden(name));
        ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(fileBytes("Temp.rtf").toStdString(), want.readAll().toStdString()) << name.toStdString();
    }
};

TEST_F(StockCards, OneMaterialOverAllSuppliersOrOne)
{
    // The card is over all suppliers, although Oprema is current.
    card("Gips", "Oprema", "1");
    expectGolden("card_gips.rtf");
    const auto& prompt = dialogs.shown().back();
    EXPECT_EQ(prompt.title, "Izbor prikaza kartice materijala");
    EXPECT_EQ(prompt.defaultText, "1");
    EXPECT_EQ(prompt.text, "Želite:\r\n1. Ispis kartice materijala Gips svih dobavljača\r\n"
                           "2. Ispis kartice materijala Gips dobavljača Oprema");
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{"Temp.rtf"});

    // "x" is not "1", so this card covers Oprema alone.
    card("Gips", "Oprema", "x");
    expectGolden("card_gips_oprema.rtf");
    card("Prazan", "", "1");
    expectGolden("card_prazan.rtf");
    card("Kompozit", "", "1");
    expectGolden("card_kompozit.rtf");
    // An empty answer leaves the file as it was.
    card("Gips", "", "");
    // The empty answer writes nothing, so Temp.rtf still holds the Kompozit card.
    expectGolden("card_kompozit.rtf");
}

TEST_F(StockCards, AllMaterialsInTheOrderOfTheirKeys)
{
    // One file with all materials, in the order of their keys.
    testsupport::chooseMenu(m, "kartsvihmat");
    expectGolden("cards_all.rtf");
    // With no word processor nothing is started and nothing is shown.
    launcher.uninstallAll();
    // Counted after the launcher is cleared. With no word processor, no call is added and no
    // dialog appears.
    const size_t calls = launcher.calls().size();
    testsupport::chooseMenu(m, "kartsvihmat");
    EXPECT_EQ(launcher.calls().size(), calls);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Movements of one day keep the order of their keys whatever their supplier, after
// the days before them (year, month, day); the list is read from the cards' index
// alone.
TEST_F(StockCards, AllCardsKeepTheKeyOrderWithinADay)
{
    pelko.exec("DELETE FROM MatUlazIzlaz");
    movement(2, 2, "U", "05.01.18", 1, "A");
    movement(2, 1, "I", "05.01.18", 2);
    movement(2, 2, "R", "05.01.18", 3);
    movement(2, 1, "U", "31.12.17", 4, "B");
    movement(2, 1, "U", "04.01.18", 5, "C");
    movement(2, 2, "I", "", 6);  // no date: first
    const QStringList lines = priv::allMaterialCardLines(pelko, QDate(2018, 2, 1));
    QStringList dates;
    // The first three lines are skipped, and the text before "×" is kept as date plus kind.
    for (const QString& line : lines.mid(3))
        if (line.contains(u'×')) dates << line.left(line.indexOf(u'×')).trimmed();
    // The movement with no date comes first. 31.12.17 comes before January 2018, and within
    // 05.01.18 the rows keep their insertion order U, I, R, even though their suppliers alternate.
    EXPECT_EQ(dates, (QStringList{"I", "31.12.17   U", "04.01.18   U", "05.01.18   U", "05.01.18   I",
                                  "05.01.18   R"}))
        << qPrintable(lines.join('\n'));
    QStringList plan;
    // substr(Datum, -2), (4, 2) and (1, 2) take the yy, mm and dd parts, which gives the
    // year-month-day order.
    for (const auto& r : pelko.rows("EXPLAIN QUERY PLAN " +
                                    db::rewriteForOldEngine("SELECT ID, IDMat, IDDob, UI, Datum, Kol, BrRacuna FROM "
                                                            "MatUlazIzlaz WHERE IDMat <> 0 ORDER BY IDMat, "
                                                            "substr(Datum, -2), substr(Datum, 4, 2), substr(Datum, 1, 2)")))
        plan << r.back().toString();
    // The plan must read only the covering index MatUlazIzlaz_Kartice.
    EXPECT_TRUE(plan.join(' ').contains("COVERING INDEX MatUlazIzlaz_Kartice")) << qPrintable(plan.join('\n'));
}

// Quantities booked as typed leave a stock that is used up at zero on both cards.
TEST_F(MaterialTest, AStockUsedUpIsZero)
{
    pelko.exec("INSERT INTO Mater (ID, Naziv, JedMjere) VALUES (5, 'Konac', 'm')");
    openBook();
    const char* words[] = {"ULAZ", "IZLAZ"};
    // In doubles, 1.1 + 2.2 − 3.3 leaves about 4.4e-16, not 0. All three card outputs must still
    // show "Stanje: 0 m".
    for (auto [kind, quantity] : {std::pair{0, "1,1"}, {0, "2,2"}, {1, "3,3"}}) {
        choose("Konac", "Depo");
        typeBox(0, quantity);
        typeBox(1, "20.09.17");
        dialogs.message(Answer::Ok, confirmation(words[kind], "Konac", "Depo", quantity, "20.09.17"));
        dialogs.message(Answer::Ok, "Evidentirano!");
        testsupport::press(m, QStringLiteral("Command1(%1)").arg(kind));
    }
    ASSERT_EQ(movements().size(), 3u);
    // std::nullopt asks for the card without one supplier.
    const QStringList card = priv::materialCardLines(pelko, 5, "Konac", "m", std::nullopt);
    EXPECT_TRUE(card.contains("Stanje: 0 m")) << card.join('|').toStdString();
    const QStringList all = priv::allMaterialCardLines(pelko, QDate(2017, 9, 20));
    EXPECT_TRUE(all.contains("Stanje: 0 m")) << all.join('|').toStdString();
    onRow(m->Data1(), "Naziv = ?", {"Konac"});
    dialogs.input("1");
    testsupport::chooseMenu(m, "kartmat");
    // The card written through the menu must agree with the two line builders.
    EXPECT_TRUE(fileBytes("Temp.rtf").contains("Stanje: 0 m"));
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(StockCards, ACardWithoutACurrentRowAsksForIt)
{
    pelko.exec("DELETE FROM Dobavlj");
    m->Data2()->refresh();
    // "2" asks for the one-supplier card. With no supplier row left, it answers with the supplier
    // message.
    dialogs.input("2");
    dialogs.message(Answer::Ok, chooseSupplier);
    onRow(m->Data1(), "Naziv = ?", {"Gips"});
    testsupport::chooseMenu(m, "kartmat");
    pelko.exec("DELETE FROM Mater");
    m->Data1()->refresh();
    // With no material left, both the card and the delete menu ask for a material, and no Temp.rtf
    // is written.
    dialogs.message(Answer::Ok, chooseMaterial);
    testsupport::chooseMenu(m, "kartmat");
    dialogs.message(Answer::Ok, chooseMaterial);
    testsupport::chooseMenu(m, "brismater");
    EXPECT_FALSE(QFile::exists("Temp.rtf"));
    EXPECT_EQ(dialogs.pending(), 0);
}

}  // namespace
}  // namespace privtest
