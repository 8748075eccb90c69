/*
 * Books purchases, consumption and write-offs of materials bought from suppliers, and shows the
 * overviews and stock cards of that book. A stacked widget holds two pages: the book page, with
 * the material grid, the booking boxes and buttons, and the supplier grid; and the overview panel.
 * onLoad opens Pelko.mdb and hands the connection to three data controls. A double click copies a
 * row's name and key into a pair of Label1 labels, and book() reads the keys back from those
 * labels to insert a movement. Almost every action runs through guarded() and returns early while
 * pelko_ is null.
 */
#include "private/materijal.h"

#include "core/viewers/tempreport.h"
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "private/materialbook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace priv {

namespace {

// Shared by book(), deleteMaterial() and materialCard() whenever no material or supplier has been
// picked.
const QString chooseMaterial = QStringLiteral("Molim izaberite materijal!");
const QString chooseSupplier = QStringLiteral("Molim izaberite dobavljača!");

// kind is the movement letter passed to overviewQuery, where an empty kind lists every movement;
// caption heads the panel; colour tints both the grid text and the caption.
struct Overview {
    const char* kind;
    const char* caption;
    QColor colour;
};
// The position in this table is the which of showOverview and the order of the menu items built in
// buildMenus, 0 to 3.
const Overview overviews[] = {
    {"", "PREGLED SVIH ULAZA I IZLAZA", QColor(0, 0, 128)},
    {"U", "PREGLED SVIH ULAZA", QColor(0, 128, 0)},
    {"I", "PREGLED SVIH IZLAZA", QColor(0, 0, 128)},
    {"R", "PREGLED SVIH RASHODA", QColor(0, 0, 128)},
};

// Columns past the grid's current count are skipped, so a layout can run on a grid whose record
// source has fewer columns without addressing ones that do not exist.
void setWidth(ui::DataGrid* g, int column, int twips)
{
    if (column < g->columnCount()) g->setColumnWidthTwips(column, twips);
}

}  // namespace

// buildForm installs the menu bar in the layout before buildMenus fills it. No database is touched
// until onLoad.
materijal::materijal() : ui::Window(QStringLiteral("materijal"))
{
    setWindowTitle(QStringLiteral("Nabava i potrošnja materijala"));
    resize(1016, 680);
    buildForm();
    buildMenus();
}

materijal::~materijal()
{
    // The grids and their data sources go before the connection they read through.
    for (ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid3}) delete g;
    // pelko_ is a member and is only released after this body, so the connection outlives both the
    // grids and the controls.
    for (ui::DataControl* d : {data1_, data2_, data3_}) delete d;
}

void materijal::buildForm()
{
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    // Page order matters: book_ is added first and so is the page shown at start; Frame1 covers it
    // only while an overview is up.
    pages_ = new QStackedWidget(this);
    root->addWidget(pages_);
    book_ = new QWidget(pages_);
    pages_->addWidget(book_);

    // The three controls feed the material, supplier and overview grids. Their record sources are
    // set in onLoad and showOverview.
    data1_ = new ui::DataControl(this, QStringLiteral("Data1"));
    data2_ = new ui::DataControl(this, QStringLiteral("Data2"));
    data3_ = new ui::DataControl(this, QStringLiteral("Data3"));
    // An overview of a years-long book opens with the rows it shows.
    data3_->setReadInPages(true);

    // Stretch factors 6:5:5 split the width between the material grid, the middle column and the
    // supplier grid.
    auto* row = new QHBoxLayout(book_);
    DBGrid1 = ui::make<ui::DataGrid>(book_, QStringLiteral("DBGrid1"));
    row->addWidget(DBGrid1, 6);

    auto* middle = new QVBoxLayout;
    row->addLayout(middle, 5);
    // Label1 slots, as the double-click handlers fill them: 0 material name, 1 material key, 2
    // supplier name, 3 supplier key.
    Label1 = ui::ControlArray<QLabel>(book_, QStringLiteral("Label1"), 0, 3);
    auto caption = [this](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), book_);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    middle->addWidget(caption("Materijal"));
    auto* chosenMaterial = new QHBoxLayout;
    chosenMaterial->addWidget(Label1[0], 1);
    chosenMaterial->addWidget(Label1[1]);
    middle->addLayout(chosenMaterial);
    middle->addWidget(caption("Dobavljač"));
    auto* chosenSupplier = new QHBoxLayout;
    chosenSupplier->addWidget(Label1[2], 1);
    chosenSupplier->addWidget(Label1[3]);
    middle->addLayout(chosenSupplier);
    for (int i = 0; i <= 3; ++i) Label1[i]->setFrameShape(QFrame::Panel), Label1[i]->setFrameShadow(QFrame::Sunken);
    Label1[0]->setMinimumWidth(180);

    // Text1 slots: 0 quantity, 1 booking date, 2 purchase invoice number. Only a purchase stores
    // the invoice number.
    Text1 = ui::ControlArray<QLineEdit>(book_, QStringLiteral("Text1"), 0, 2);
    auto* boxes = new QGridLayout;
    const char* captions[] = {"Količina", "Datum", "Broj nabavnog računa"};
    for (int i = 0; i <= 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(captions[i]), book_);
        l->setBuddy(Text1[i]);
        boxes->addWidget(l, 0, i);
        boxes->addWidget(Text1[i], 1, i);
    }
    // A new booking defaults to a quantity of 1.
    Text1[0]->setText(QStringLiteral("1"));
    middle->addLayout(boxes);
    Command1 = ui::ControlArray<QPushButton>(book_, QStringLiteral("Command1"), 0, 2);
    Command1[0]->setText(QStringLiteral("ULAZ (nabava)"));
    Command1[1]->setText(QStringLiteral("IZLAZ (potrošnja)"));
    Command1[2]->setText(QStringLiteral("IZLAZ (rashod)"));
    for (int i = 0; i <= 2; ++i) middle->addWidget(Command1[i]);
    middle->addStretch(1);
    Command2 = ui::ControlArray<QPushButton>(book_, QStringLiteral("Command2"), 0, 1);
    Command2[0]->setText(QStringLiteral("Upis novog materijala"));
    Command2[1]->setText(QStringLiteral("Upis novog dobavljača"));
    middle->addWidget(Command2[0]);
    middle->addWidget(Command2[1]);

    DBGrid2 = ui::make<ui::DataGrid>(book_, QStringLiteral("DBGrid2"));
    row->addWidget(DBGrid2, 5);

    // The overview panel, over the whole window.
    Frame1 = ui::make<QWidget>(pages_, QStringLiteral("Frame1"));
    pages_->addWidget(Frame1);
    auto* panel = new QVBoxLayout(Frame1);
    auto* top = new QHBoxLayout;
    overviewCaption_ = new QLabel(Frame1);
    QFont bold = overviewCaption_->font();
    bold.setBold(true);
    overviewCaption_->setFont(bold);
    top->addWidget(overviewCaption_, 1);
    Command3 = ui::make<QPushButton>(Frame1, QStringLiteral("Command3"), QStringLiteral("Brisanje stavke"));
    top->addWidget(Command3);
    panel->addLayout(top);
    DBGrid3 = ui::make<ui::DataGrid>(Frame1, QStringLiteral("DBGrid3"));
    panel->addWidget(DBGrid3, 1);

    DBGrid1->setDataControl(data1_);
    DBGrid2->setDataControl(data2_);
    DBGrid3->setDataControl(data3_);
    // All three grids open read-only; allowNameChanges is the only path that reopens DBGrid1 for
    // editing.
    for (ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid3}) {
        g->setAllowUpdate(false);
        g->setAllowAddNew(false);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    // connectAll hands over the button's index, which book() uses as the movement kind: 0
    // purchase, 1 consumption, 2 write-off.
    Command1.connectAll(&QPushButton::clicked, this, [this](int i, bool) { guarded([this, i] { book(i); }); });
    connect(Command2[0], &QPushButton::clicked, this, [this] { guarded([this] { newMaterial(); }); });
    connect(Command2[1], &QPushButton::clicked, this, [this] { guarded([this] { newSupplier(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { guarded([this] { deleteMovement(); }); });
    // A double click chooses the material or the supplier of the row.
    connect(DBGrid1, &ui::DataGrid::gridDoubleClicked, this, [this] {
        // With the control closed or without a current row, the chosen labels stay as they were.
        if (!data1_->isOpen() || !data1_->hasRow()) return;
        // Mater and Dobavlj both have the key in column 0 and the name in column 1, so each
        // handler copies the name to the left label and the key to the right one.
        Label1[0]->setText(data1_->value(1).toString());
        Label1[1]->setText(data1_->value(0).toString());
    });
    connect(DBGrid2, &ui::DataGrid::gridDoubleClicked, this, [this] {
        if (!data2_->isOpen() || !data2_->hasRow()) return;
        Label1[2]->setText(data2_->value(1).toString());
        Label1[3]->setText(data2_->value(0).toString());
    });

    // Tab order follows the booking: material grid, quantity, date, invoice number, the three
    // booking buttons, the two new-entry buttons, then the supplier grid.
    setTabOrder(DBGrid1, Text1[0]);
    setTabOrder(Text1[0], Text1[1]);
    setTabOrder(Text1[1], Text1[2]);
    setTabOrder(Text1[2], Command1[0]);
    setTabOrder(Command1[0], Command1[1]);
    setTabOrder(Command1[1], Command1[2]);
    setTabOrder(Command1[2], Command2[0]);
    setTabOrder(Command2[0], Command2[1]);
    setTabOrder(Command2[1], DBGrid2);
}

void materijal::buildMenus()
{
    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    const char* overviewItems[][2] = {{"prsvulizl", "Pregled svih ulaza i izlaza"},
                                      {"prsvul", "Pregled svih ulaza (nabave) mat."},
                                      {"prsvizl", "Pregled svih izlaza (potrošnje) mat."},
                                      {"prsvras", "Pregled svih rashoda"}};
    // i indexes the overviews table, so the items must stay in the same order.
    for (int i = 0; i < 4; ++i) {
        QAction* a = ui::addMenuItem(options, QString::fromLatin1(overviewItems[i][0]),
                                     QString::fromUtf8(overviewItems[i][1]));
        connect(a, &QAction::triggered, this, [this, i] { guarded([this, i] { showOverview(i); }); });
    }
    options->addSeparator();
    QAction* rename = ui::addMenuItem(options, QStringLiteral("ompromnazmat"), QStringLiteral("Omogući promjenu naziva materijala"));
    // Not guarded, since it only changes grid settings and runs no query.
    connect(rename, &QAction::triggered, this, [this] { allowNameChanges(); });
    QAction* remove = ui::addMenuItem(options, QStringLiteral("brismater"), QStringLiteral("Brisanje materijala"));
    connect(remove, &QAction::triggered, this, [this] { guarded([this] { deleteMaterial(); }); });
    options->addSeparator();
    QAction* card = ui::addMenuItem(options, QStringLiteral("kartmat"), QStringLiteral("Kartica pojedinog materijala"));
    connect(card, &QAction::triggered, this, [this] { guarded([this] { materialCard(); }); });
    QAction* cards = ui::addMenuItem(options, QStringLiteral("kartsvihmat"), QStringLiteral("Kartice svih materijala"));
    connect(cards, &QAction::triggered, this, [this] { guarded([this] { allMaterialCards(); }); });
    // A top-level menu action rather than an item in Opcije; the povr name matches the one the
    // document windows give their own back action.
    QAction* backItem = menuBar()->addAction(QStringLiteral("    Povratak    "));
    backItem->setObjectName(QStringLiteral("povr"));
    connect(backItem, &QAction::triggered, this, [this] { back(); });
}

// Only db::Error is caught and shown as a warning; any other exception leaves the slot.
void materijal::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka: ") + e.message(), {}, ui::Icon::Warning);
    }
}

void materijal::onLoad()
{
    // The date box gets today before the database is opened, so it holds a date even when opening
    // fails.
    Text1[1]->setText(fmt::visitDate(pclock::today()));
    guarded([this] {
        // If the constructor throws, pelko_ stays null and every action that checks it does
        // nothing.
        pelko_ = std::make_unique<db::Database>(QStringLiteral("Pelko.mdb"));
        for (ui::DataControl* d : {data1_, data2_, data3_}) d->setConnection(pelko_.get());
        data1_->setRecordSource(QStringLiteral("select * from Mater order by Naziv"));
        data2_->setRecordSource(QStringLiteral("select * from Dobavlj order by Dobavljac"));
        data1_->refresh();
        data2_->refresh();
        // The material grid: the key hidden, the name and the unit.
        DBGrid1->setColumnVisible(0, false);
        setWidth(DBGrid1, 1, 4000);
        setWidth(DBGrid1, 2, 1200);
        DBGrid2->setColumnVisible(0, false);
        setWidth(DBGrid2, 1, 4000);
    });
}

bool materijal::panelShown() const { return pages_->currentWidget() == Frame1; }

// Back works in two stages: with the overview panel up it only returns to the book page, and a
// second back leaves the window.
void materijal::back()
{
    if (panelShown()) {
        pages_->setCurrentWidget(book_);
        return;
    }
    guarded([this] {
        // Writes back the current material row, which name edits made after allowNameChanges may
        // have changed, before the window is hidden.
        if (data1_->isOpen()) data1_->updateRecord();
    });
    // The main window is shown again, if it exists, and this one is only hidden, not unloaded.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

bool materijal::onCloseRequest()
{
    // Runs the back steps before unloading; returning true accepts the close.
    back();
    ui::unload(this);
    return true;
}

void materijal::book(int kind)
{
    if (!pelko_) return;
    // Checks run in order: material, supplier, quantity, date. The first one that fails shows its
    // message and nothing is written.
    if (Label1[0]->text().isEmpty()) {
        ui::msg(chooseMaterial);
        return;
    }
    if (Label1[2]->text().isEmpty()) {
        ui::msg(chooseSupplier);
        return;
    }
    // A text that parseNumber cannot read is rejected before the date is looked at.
    const std::optional<double> quantity = fmt::parseNumber(Text1[0]->text());
    if (!quantity) {
        ui::msg(QStringLiteral("Molim ispravno upišite količinu!"));
        return;
    }
    // The points are written back into the box itself, so the confirmation and the stored Datum
    // both show them: "120317" becomes "12.03.17".
    Text1[1]->setText(withBookingPoints(Text1[1]->text()));
    // A date that names no day would be booked and sorted as garbage.
    if (!bookingDate(Text1[1]->text()).isValid()) {
        ui::msg(QStringLiteral("Molim upišite datum u ispravnom formatu (dd.mm.gg)"));
        return;
    }
    // words and letters are indexed by kind, which the buttons give as 0 to 2.
    const char* words[] = {"ULAZ", "IZLAZ", "RASHOD"};
    const QString question = QStringLiteral("Želite li evidentirati ") + QLatin1String(words[kind]) +
                             QStringLiteral(" materijala ") + Label1[0]->text() + QStringLiteral(" od dobavljača ") +
                             Label1[2]->text() + QStringLiteral("\r\nKoličina: ") + Text1[0]->text() +
                             QStringLiteral("\r\nDatum: ") + Text1[1]->text();
    if (!ui::confirm(question, QStringLiteral("Potvrda"))) return;
    const char* letters[] = {"U", "I", "R"};
    // The keys come from the hidden label pairs. The invoice number is stored only for a purchase
    // and is NULL otherwise, which matches the cards, since they print it only on "U" lines.
    pelko_->exec(QStringLiteral("INSERT INTO MatUlazIzlaz (IDMat, IDDob, UI, Datum, Kol, BrRacuna) VALUES (?, ?, ?, ?, ?, ?)"),
                 {qint64(Label1[1]->text().toLongLong()), qint64(Label1[3]->text().toLongLong()), QString::fromLatin1(letters[kind]),
                  Text1[1]->text(), *quantity, kind == 0 ? db::Value(Text1[2]->text()) : db::Value()});
    // Both choices are cleared, so the next booking needs a material and a supplier picked again;
    // quantity and date stay for repeated bookings.
    for (int i = 0; i <= 3; ++i) Label1[i]->clear();
    ui::msg(QStringLiteral("Evidentirano!"));
}

void materijal::newSupplier()
{
    if (!pelko_) return;
    const QString name = ui::inputBox(QStringLiteral("Molim upišite naziv novog dobavljača!"),
                                      QStringLiteral("Naziv dobavljača"));
    // An empty answer stops without writing anything.
    if (name.isEmpty()) return;
    // Suppliers are unique by exact name; a duplicate is reported and not inserted.
    if (pelko_->scalar(QStringLiteral("SELECT count(*) FROM Dobavlj WHERE Dobavljac = ?"), {name}).toInt() > 0) {
        ui::msg(QStringLiteral("Dobavljač ") + name + QStringLiteral(" je već upisan!"));
        return;
    }
    pelko_->exec(QStringLiteral("INSERT INTO Dobavlj (Dobavljac) VALUES (?)"), {name});
    // The new key is read straight after the insert, before refresh runs other statements on the
    // connection.
    const qint64 id = pelko_->lastInsertRowId();
    data2_->refresh();
    // Moves the supplier grid onto the new row.
    data2_->findFirst(QStringLiteral("ID = ?"), {id});
}

void materijal::newMaterial()
{
    if (!pelko_) return;
    const QString name =
        ui::inputBox(QStringLiteral("Molim upišite naziv novog materijala!"), QStringLiteral("Naziv materijala"));
    if (name.isEmpty()) return;
    const QString unit = ui::inputBox(QStringLiteral("Molim upišite jedinicu mjere!"), QStringLiteral("Jedinica mjere"));
    // A material counts as a duplicate only when both name and unit match. coalesce makes a stored
    // NULL unit equal to an empty typed unit. "Alginat" in "kg" and "Alginat" in "g" may both
    // exist.
    if (pelko_->scalar(QStringLiteral("SELECT count(*) FROM Mater WHERE Naziv = ? AND coalesce(JedMjere, '') = ?"),
                       {name, unit})
            .toInt() > 0) {
        ui::msg(QStringLiteral("Materijal ") + name + QStringLiteral(" s jedinicom mjere ") + unit +
                QStringLiteral(" je već upisan!"));
        return;
    }
    pelko_->exec(QStringLiteral("INSERT INTO Mater (Naziv, JedMjere) VALUES (?, ?)"), {name, unit});
    const qint64 id = pelko_->lastInsertRowId();
    data1_->refresh();
    data1_->findFirst(QStringLiteral("ID = ?"), {id});
}

void materijal::allowNameChanges()
{
    // Once enabled, editing stays on for the rest of the window's life.
    DBGrid1->setAllowUpdate(true);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

void materijal::deleteMaterial()
{
    if (!pelko_) return;
    // The material comes from the grid's current row, not from the chosen labels.
    if (!data1_->hasRow() || data1_->value(0).isNull()) {
        ui::msg(chooseMaterial);
        return;
    }
    const QString name = data1_->value(1).toString();
    const QString title = QStringLiteral("Potvrda brisanja!");
    // Two separate confirmations must both be accepted before anything is deleted.
    if (!ui::confirm(QStringLiteral("Želite li izbrisati materijal ") + name +
                         QStringLiteral("?\r\nIzbrisat će se i svi ulazi i izlazi vezani za taj materijal!"),
                     title, ui::Icon::None, 1))
        return;
    if (!ui::confirm(QStringLiteral("Nepovratno će biti izbrisan materijal ") + name +
                         QStringLiteral("\r\n i svi ulazi i izlazi vezani za taj materijal!\r\nŽelite li nastaviti?"),
                     title, ui::Icon::None, 1))
        return;
    // The key is read before the deletes, while the current row still exists.
    const db::Value id = data1_->value(0);
    {
        // Both or neither: a failure leaves the material with all its movements.
        db::Transaction tx(*pelko_);
        pelko_->exec(QStringLiteral("DELETE FROM MatUlazIzlaz WHERE IDMat = ?"), {id});
        pelko_->exec(QStringLiteral("DELETE FROM Mater WHERE ID = ?"), {id});
        tx.commit();
    }
    // The row state is dropped before refreshing, because the row it describes is gone; the grid
    // then lands on the last material, if any is left.
    data1_->cancelChanges();
    data1_->refresh();
    if (data1_->hasRow()) data1_->moveLast();
}

void materijal::layoutMovementGrid()
{
    // Columns follow overviewQuery: 0 movement ID (hidden), 1 material, 2 supplier, 3 kind, 4
    // date, 5 quantity, 6 invoice number. widths[0] is unused.
    DBGrid3->setColumnVisible(0, false);
    const int widths[] = {0, 4000, 4000, 300, 900, 400, 2700};
    for (int c = 1; c <= 6; ++c) setWidth(DBGrid3, c, widths[c]);
    DBGrid3->setColumnAlignment(3, Qt::AlignCenter);
    DBGrid3->setColumnAlignment(5, Qt::AlignCenter);
}

void materijal::showOverview(int which)
{
    // An index outside 0 to 3 or a missing connection leaves the window as it is.
    if (!pelko_ || which < 0 || which > 3) return;
    const Overview& o = overviews[which];
    pages_->setCurrentWidget(Frame1);
    data3_->setRecordSource(overviewQuery(QString::fromLatin1(o.kind)));
    data3_->refresh();
    layoutMovementGrid();
    // Remembered so that deleteMovement can rebuild the same overview afterwards.
    overview_ = which;
    overviewCaption_->setText(QString::fromLatin1(o.caption));
    DBGrid3->setProperty("caption", overviewCaption_->text());
    QPalette pal = DBGrid3->palette();
    pal.setColor(QPalette::Text, o.colour);
    DBGrid3->setPalette(pal);
    overviewCaption_->setStyleSheet(QStringLiteral("color: %1").arg(o.colour.name()));
}

void materijal::deleteMovement()
{
    // Nothing happens unless an overview is open and has a current row.
    if (!pelko_ || !data3_->isOpen() || !data3_->hasRow()) return;
    const QString question = QStringLiteral("Želite li izbrisati stavku ") + data3_->value(1).toString() +
                             QStringLiteral(" - ") + data3_->value(2).toString() + QStringLiteral(" od ") +
                             data3_->value(4).toString();
    if (!ui::confirm(question, QStringLiteral("Brisanje stavke"))) return;
    // Column 0 of the overview is MatUlazIzlaz.ID, so exactly that one movement is deleted.
    pelko_->exec(QStringLiteral("DELETE FROM MatUlazIzlaz WHERE ID = ?"), {data3_->value(0)});
    // Rebuilds the overview with its current kind so the deleted row disappears.
    showOverview(overview_);
}

void materijal::materialCard()
{
    if (!pelko_) return;
    if (!data1_->hasRow() || data1_->value(0).isNull()) {
        ui::msg(chooseMaterial);
        return;
    }
    const QString name = data1_->value(1).toString();
    // The supplier offered is the current row of the supplier grid, not the chosen supplier label;
    // without a row its name is empty.
    const QString supplier = data2_->hasRow() ? data2_->value(1).toString() : QString();
    const QString answer = ui::inputBox(QStringLiteral("Želite:\r\n1. Ispis kartice materijala ") + name +
                                            QStringLiteral(" svih dobavljača\r\n2. Ispis kartice materijala ") + name +
                                            QStringLiteral(" dobavljača ") + supplier,
                                        QStringLiteral("Izbor prikaza kartice materijala"), QStringLiteral("1"));
    if (answer.isEmpty()) return;
    std::optional<CardSupplier> one;
    // Only the answer "1" gives the card over all suppliers; any other non-empty answer, "2" or
    // otherwise, asks for the current supplier.
    if (answer != QLatin1String("1")) {
        if (!data2_->hasRow() || data2_->value(0).isNull()) {
            ui::msg(chooseSupplier);
            return;
        }
        one = CardSupplier{qint64(data2_->value(0).toDouble()), supplier};
    }
    const QStringList lines =
        materialCardLines(*pelko_, qint64(data1_->value(0).toDouble()), name, data1_->value(2).toString(), one);
    if (core::writeTempReport(QStringLiteral("Temp.rtf"), lines)) core::openInWordPad(QStringLiteral("Temp.rtf"));
}

void materijal::allMaterialCards()
{
    if (!pelko_) return;
    const QStringList lines = allMaterialCardLines(*pelko_, pclock::today());
    // The cards are written to the same Temp.rtf file as the single card and opened only if
    // writing succeeds.
    if (core::writeTempReport(QStringLiteral("Temp.rtf"), lines)) core::openInWordPad(QStringLiteral("Temp.rtf"));
}

// The registered name matches the name given in the constructor.
void installMaterialWindow() { ui::registerWindow<materijal>(QStringLiteral("materijal")); }

}  // namespace priv
