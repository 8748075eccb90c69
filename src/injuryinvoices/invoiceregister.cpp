/*
 * Runs one invoice register window for either invoice kind. It lays out three columns: the invoice
 * list, then the date box, items and injury frame, then the catalogue tabs. Six data controls
 * share one Pelko.mdb connection opened in onLoad. data2_ holds the headers ordered by God and
 * Broj; while followingList_ is true, each move of its current row reloads data5_ with that
 * invoice's items through showItems. Every action runs inside guarded, so a db::Error becomes a
 * message. Adding or deleting an item rewrites the header Total in the same transaction.
 */
#include "injuryinvoices/invoiceregister.h"
#include "injuryinvoices/registerparts.h"

#include "core/numbering/numbering.h"
#include "core/numbering/renumberdialog.h"
#include "core/state/sharedstate.h"
#include "injuryinvoices/insurerfilerecords.h"
#include "injuryinvoices/insurerfilerun.h"
#include "injuryinvoices/invoicestore.h"
#include "injuryinvoices/printaction.h"
#include "patients/popis.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace injuryinvoices {

namespace {

// Shown by the date box, createInvoice and addItem when the typed text does not fit the "##.##.##"
// pattern.
const QString badDateText =
    QStringLiteral("Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.08)");
// Shown by createInvoice when the visit's diagnosis box fits neither diagnosis pattern.
const QString badDiagnosisText = QStringLiteral("Neispravno upisana dijagnoza na početnoj stranici. Molim ispravite!");
// Shown on every creation of a kind with automaticItem set, just before the item below is written
// into the new invoice.
const QString automaticItemText = QStringLiteral(
    "Od 01.11.2008 računi za ozljede na radu imaju samo jednu stavku: 99985 - Obavijest i obrada računa za OR/PB, "
    "koju program automatski upisuje!");
const QString noInvoiceText = QStringLiteral("Molim najprije kreirajte račun!");
const QString itemNotAddedText = QStringLiteral("Stavka nije upisana - Datum obračuna nije ispravan datum!");
const QString changeTitle = QStringLiteral("Potvrda promjene računa");
const QString deleteTitle = QStringLiteral("Potvrda brisanja računa");

// The automatic item's code and points. Its price at creation is the point value times 20, not
// passed through procedurePrice; at a point value of 0.5 it is 10.
constexpr const char* automaticItemCode = "99985";
constexpr double automaticItemPoints = 20;

// In InvoiceKind's field order: the automatic item, the evidence box, an article written by
// Command4, opener code 4, no Enter in the preventive grid, no offer to delete an empty invoice,
// default colours.
const InvoiceKind workInjury{
    "ozljnaradu",
    "Računi za ozljede na radu",
    "OZZRacuni",
    "OZZRacuni2",
    core::PracticeData::WorkInjuryInvoicePrefix,
    true,
    "Ozljede na radu i prof. bol.",
    "Datum ozljede ili prof. bol.",
    "1  prof. bolest    2  ozljeda na radu",
    true,
    true,
    "Potvrda brisanja računa",
    4,
    "Disketa ili CD za HZZOZZR",
    false,
    false,
    QColor(),
};

// The opposite choices: visit procedures may be copied, no evidence box, opener code 3, Enter adds
// from the preventive grid, back offers to delete an invoice without items, and a tinted
// background.
const InvoiceKind personal{
    "osrac",
    "Osobni računi",
    "OsobniRacuni",
    "OsobniRacuni2",
    core::PracticeData::PersonalInvoicePrefix,
    false,
    "Prometne i tučnjave",
    "Datum prometne ili tučnjave",
    "3  prometne    4  tučnjave",
    false,
    false,
    "Potvrda brisanja stavke računa",
    3,
    "Disketa ili CD za HZZO",
    true,
    true,
    QColor(209, 227, 233),
};

// Table names in InvoiceKind are Latin-1 C strings; this turns them into text for the SQL built
// below.
QString tableName(const char* t) { return QString::fromLatin1(t); }

// Compares the whole text with an oldtext like-pattern, with letter case kept exact.
bool matches(const QString& text, const char* pattern)
{
    return oldtext::like(text, QString::fromLatin1(pattern), oldtext::LikeCase::Exact);
}

// Read anew on each call, so a changed point value prices the next item without reopening the
// window.
double pointValue() { return core::state().practiceData[core::PracticeData::PointValue].toDouble(); }



}  // namespace

// kind_ is held by reference, so these namespace-level kinds outlive every window built from them.
const InvoiceKind& workInjuryKind() { return workInjury; }
const InvoiceKind& personalKind() { return personal; }

// Rounds once per unit price; totals multiply the rounded price by the quantity. Example: 12
// points at a point value of 0.75 give 9.00.
double procedurePrice(double points, double pv) { return fmt::round2(points * pv); }

// buildForm must run before buildMenus: it puts menuBar() into the root layout, and the menus are
// filled afterwards. No data source is opened until onLoad.
InvoiceRegister::InvoiceRegister(const InvoiceKind& kind) : ui::Window(QString::fromLatin1(kind.windowName)), kind_(kind)
{
    setWindowTitle(QString::fromUtf8(kind.caption));
    resize(1340, 690);
    buildForm();
    buildMenus();
}

InvoiceRegister::~InvoiceRegister() = default;

void InvoiceRegister::buildForm()
{
    // An invalid colour, as the work-injury kind has, keeps the default palette.
    if (kind_.background.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kind_.background);
        setPalette(pal);
        setAutoFillBackground(true);
    }
    auto* root = new QHBoxLayout(this);
    root->setMenuBar(menuBar());

    // The data controls exist before the grids so setDataControl and bind below have them; their
    // record sources stay unset until openSources.
    data2_ = new ui::DataControl(this, QStringLiteral("Data2"));
    data3_ = new ui::DataControl(this, QStringLiteral("Data3"));
    data4_ = new ui::DataControl(this, QStringLiteral("Data4"));
    data5_ = new ui::DataControl(this, QStringLiteral("Data5"));
    data6_ = new ui::DataControl(this, QStringLiteral("Data6"));
    data8_ = new ui::DataControl(this, QStringLiteral("Data8"));

    // Left: the invoice list with its links.
    auto* left = new QVBoxLayout;
    // Stretch factors 4, 4 and 5 share the width between the list, the middle column and the tabs.
    root->addLayout(left, 4);
    DBGrid2 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid2"));
    left->addWidget(DBGrid2, 1);
    auto* listLinks = new QHBoxLayout;
    al3 = ui::make<ui::LinkLabel>(this, QStringLiteral("al3"));
    al3->setText(QStringLiteral("Izbriši označeni račun"));
    al4 = ui::make<ui::LinkLabel>(this, QStringLiteral("al4"));
    al4->setText(QStringLiteral("Opći podaci pacijenta"));
    listLinks->addWidget(al3);
    listLinks->addStretch(1);
    listLinks->addWidget(al4);
    left->addLayout(listLinks);

    // Middle: creation, the date box, printing, the items and the injury frame.
    auto* middle = new QVBoxLayout;
    root->addLayout(middle, 4);
    Command3 = ui::make<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("Kreiraj novi račun (F1)"));
    middle->addWidget(Command3);
    // The last argument is the highest index. With the evidence box, Label2 runs from 0 to 4;
    // without it, from 0 to 3. Label2[4] is used only in the evidence-box case.
    Label2 = ui::ControlArray<QLabel>(this, QStringLiteral("Label2"), 0, kind_.evidenceBox ? 4 : 3);
    Label2[0]->setText(QStringLiteral("Datum obračuna ili stavke:"));
    label1_ = ui::make<QLabel>(this, QStringLiteral("Label1"));
    label1_->setMinimumWidth(50);
    text1_ = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    text1_->setMaxLength(10);
    Label2[0]->setBuddy(text1_);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(Label2[0]);
    dateRow->addWidget(text1_);
    dateRow->addWidget(label1_);
    middle->addLayout(dateRow);
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Ispis računa (F12)"));
    middle->addWidget(Command1);
    Label2[1]->setText(QStringLiteral("Stavke računa"));
    middle->addWidget(Label2[1]);
    auto* itemsRow = new QHBoxLayout;
    DBGrid5 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid5"));
    itemsRow->addWidget(DBGrid5, 1);
    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"));
    Command2->setIcon(addItemPicture());
    Command2->setIconSize(QSize(28, 28));
    Command2->setToolTip(QStringLiteral("Dodaj označeni postupak ili lijek u račun"));
    itemsRow->addWidget(Command2, 0, Qt::AlignTop);
    middle->addLayout(itemsRow, 1);
    al1 = ui::make<ui::LinkLabel>(this, QStringLiteral("al1"));
    al1->setText(QStringLiteral("Izbriši označenu stavku računa"));
    middle->addWidget(al1);

    Frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), QString::fromUtf8(kind_.frameCaption));
    if (kind_.background.isValid()) Frame1->setAutoFillBackground(true);
    auto* frame = new QGridLayout(Frame1);
    // Text2 runs from 0 to 2 with the evidence box and from 0 to 1 without it; each Text2[i] pairs
    // with Label2[i + 2].
    Text2 = ui::ControlArray<QLineEdit>(Frame1, QStringLiteral("Text2"), 0, kind_.evidenceBox ? 2 : 1);
    const QString dateTip = QStringLiteral("U formatu ddmm/gg npr. 1209/08");
    const QString articleTip = QString::fromUtf8(kind_.articleTip);
    Label2[2]->setText(QString::fromUtf8(kind_.injuryDateCaption));
    Label2[3]->setText(QStringLiteral("Član Zakona o ZO"));
    Label2[2]->setToolTip(dateTip);
    Text2[0]->setToolTip(dateTip);
    Label2[3]->setToolTip(articleTip);
    Text2[1]->setToolTip(articleTip);
    frame->addWidget(Label2[2], 0, 0);
    frame->addWidget(Text2[0], 0, 1);
    frame->addWidget(Label2[3], 1, 0);
    frame->addWidget(Text2[1], 1, 1);
    if (kind_.evidenceBox) {
        Label2[4]->setText(QStringLiteral("Ev. br. i g. OR/PB"));
        Label2[4]->setToolTip(dateTip);
        Text2[2]->setToolTip(dateTip);
        frame->addWidget(Label2[4], 2, 0);
        frame->addWidget(Text2[2], 2, 1);
    }
    // The labels were created on the window; this moves them into the frame and makes each the
    // buddy of its box.
    for (int i = 0; i <= Text2.ubound(); ++i) {
        Label2[i + 2]->setParent(Frame1);
        Label2[i + 2]->setBuddy(Text2[i]);
    }
    Command4 = ui::make<QPushButton>(Frame1, QStringLiteral("Command4"), QStringLiteral("..."));
    Command4->setFixedWidth(30);
    frame->addWidget(Command4, 0, 2);
    middle->addWidget(Frame1);

    // Right: the catalogues and the drugs.
    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    struct Tab {
        ui::DataGrid** grid;
        const char* name;
        const char* caption;
    };
    // The tab order fixes the indexes 0 to 3 that addItem maps to data3_, data6_, data8_ and
    // data4_. Reordering the tabs would take items from the wrong source and give them the wrong
    // kind letter.
    const Tab tabs[] = {{&DBGrid3, "DBGrid3", "Konzervativa"},
                        {&DBGrid6, "DBGrid6", "Protetika"},
                        {&DBGrid8, "DBGrid8", "Preventiva"},
                        {&DBGrid4, "DBGrid4", "Lijekovi"}};
    for (const Tab& t : tabs) {
        *t.grid = ui::make<ui::DataGrid>(SSTab1, QLatin1String(t.name));
        SSTab1->addTab(*t.grid, QString::fromLatin1(t.caption));
    }
    root->addWidget(SSTab1, 5);

    DBGrid2->setDataControl(data2_);
    DBGrid5->setDataControl(data5_);
    DBGrid3->setDataControl(data3_);
    DBGrid6->setDataControl(data6_);
    DBGrid8->setDataControl(data8_);
    DBGrid4->setDataControl(data4_);
    // No grid edits anything. Changes go through the bound boxes and the actions, which save and
    // recalculate.
    for (ui::DataGrid* g : {DBGrid2, DBGrid5, DBGrid3, DBGrid6, DBGrid8, DBGrid4}) {
        g->setAllowUpdate(false);
        g->setAllowAddNew(false);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    // text1_ is bound to the current header's Datum and also serves as the date of each item
    // added. label1_ shows the ID that deleteItem's question quotes.
    data2_->bind(label1_, QStringLiteral("ID"));
    data2_->bind(text1_, QStringLiteral("Datum"));
    data2_->bind(Text2[0], QStringLiteral("DatumNastankaOzljede"));
    data2_->bind(Text2[1], QStringLiteral("ZakonOZO"));
    if (kind_.evidenceBox) data2_->bind(Text2[2], QStringLiteral("EvBrIGodPrOzlj"));

    // Each handler goes through guarded, so a database failure in an action does not escape the
    // slot.
    connect(Command3, &QPushButton::clicked, this, [this] { guarded([this] { createInvoice(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { guarded([this] { addItem(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { guarded([this] { printInvoice(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { guarded([this] { injuryDefaults(); }); });
    connect(al1, &ui::LinkLabel::clicked, this, [this] { guarded([this] { deleteItem(); }); });
    connect(al3, &ui::LinkLabel::clicked, this, [this] { guarded([this] { deleteInvoice(); }); });
    connect(al4, &ui::LinkLabel::clicked, this, [this] { guarded([this] { patientGeneralData(); }); });
    // Double-click adds only from these three grids. The preventive grid adds through Enter in
    // eventFilter, and only when the kind sets preventiveGridAdds.
    for (ui::DataGrid* g : {DBGrid3, DBGrid6, DBGrid4})
        connect(g, &ui::DataGrid::gridDoubleClicked, this, [this] { guarded([this] { addItem(); }); });
    if (kind_.preventiveGridAdds) DBGrid8->installEventFilter(this);
    // The items follow the list only while followingList_ is true. Code that refreshes or moves
    // data2_ itself clears the flag and calls showItems once at the end.
    connect(data2_, &ui::DataControl::repositioned, this, [this] {
        if (followingList_) guarded([this] { showItems(); });
    });
    // Leaving the date box checks its form; the text stays as typed.
    connect(text1_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when the box loses focus without a change; the modified flag
        // limits the check to typed text, and clearing it stops the warning from repeating. An
        // empty box is accepted.
        if (!text1_->isModified()) return;
        text1_->setModified(false);
        if (!text1_->text().isEmpty() && !matches(text1_->text(), "##.##.##")) ui::msg(badDateText);
    });

    setTabOrder(Command3, text1_);
    setTabOrder(text1_, Command1);
    setTabOrder(Command1, DBGrid5);
    setTabOrder(DBGrid5, Command2);
    setTabOrder(Command2, SSTab1);
}

void InvoiceRegister::buildMenus()
{
    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    QAction* file = ui::addMenuItem(options, QStringLiteral("discdhz"), QString::fromUtf8(kind_.fileMenuCaption));
    connect(file, &QAction::triggered, this,
            [this] { writeInsurerFile(kind_.automaticItem ? workInjuryFileKind() : personalFileKind()); });
    options->addSeparator();
    QAction* renumberItem = ui::addMenuItem(options, QStringLiteral("prombrac"), QStringLiteral("Promjena broja računa"));
    connect(renumberItem, &QAction::triggered, this, [this] { guarded([this] { renumber(); }); });
    // Back is a plain action on the menu bar itself, not an item of the options menu.
    QAction* backItem = menuBar()->addAction(QStringLiteral("    Povratak    "));
    backItem->setObjectName(QStringLiteral("povr"));
    connect(backItem, &QAction::triggered, this, [this] { back(); });
}

// Only db::Error is caught and reported; any other exception passes through.
void InvoiceRegister::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka: ") + e.message(), {}, ui::Icon::Warning);
    }
}

void InvoiceRegister::onLoad()
{
    // If the database cannot be opened, pelko_ stays empty and createInvoice returns at once.
    guarded([this] { openSources(); });
}

void InvoiceRegister::openSources()
{
    pelko_ = std::make_unique<db::Database>(QStringLiteral("Pelko.mdb"));
    // Every source uses the same connection, so a db::Transaction on pelko_ covers the writes of
    // all of them.
    for (ui::DataControl* d : {data2_, data3_, data4_, data5_, data6_, data8_}) d->setConnection(pelko_.get());
    // Catalogue rows with an empty Sifra are not listed.
    data3_->setRecordSource(QStringLiteral("select * from KonzervativaPostupci where Sifra <> ''"));
    data6_->setRecordSource(QStringLiteral("select * from ProtetikaPostupci where Sifra <> ''"));
    data8_->setRecordSource(QStringLiteral("select * from PreventivaPostupci where Sifra <> ''"));
    data4_->setRecordSource(QStringLiteral("Lijekovi"));
    // Each source is refreshed before its grid is laid out, because the layout reads the loaded
    // columns.
    for (ui::DataControl* d : {data3_, data6_, data8_, data4_}) d->refresh();
    layoutCatalogueGrid(DBGrid3);
    sir4();
    layoutCatalogueGrid(DBGrid6);
    layoutCatalogueGrid(DBGrid8);

    // The first load of the list does not fill the items grid; onActivate does that after moving
    // to the last invoice.
    followingList_ = false;
    data2_->setRecordSource(QStringLiteral("select * from %1 order by God, Broj").arg(tableName(kind_.headerTable)));
    data2_->refresh();
    followingList_ = true;
}

db::Value InvoiceRegister::currentKey() const
{
    // With a Null key, showItems' IDRac = ? matches no row, so an empty list shows no items.
    return data2_->hasRow() ? data2_->value(header::Id) : db::Value();
}

void InvoiceRegister::onActivate()
{
    guarded([this] {
        followingList_ = false;
        // Each activation moves to the last invoice in God and Broj order, without following each
        // step, and then loads its items once.
        if (data2_->isOpen() && data2_->hasRow()) data2_->moveLast();
        followingList_ = true;
        layoutInvoiceList();
        showItems();
    });
}

void InvoiceRegister::showItems()
{
    // Opens the items of the current invoice with the key as a bound parameter and selects the
    // last of them.
    if (!data2_->isOpen()) return;
    data5_->setRecordSource(QStringLiteral("select * from %1 where IDRac = ?").arg(tableName(kind_.itemTable)),
                            {currentKey()});
    data5_->refresh();
    layoutItemGrid();
    if (data5_->hasRow()) data5_->moveLast();
}

// ---- grid layouts ----

void InvoiceRegister::layoutInvoiceList()
{
    if (!data2_->isOpen()) return;
    const int n = DBGrid2->columnCount();
    // Shows columns 1, 4, 5, 7 and 8 (Number, Date, PatientName, Diagnosis, Total in the header
    // enum) and hides the rest, including everything from Year onward.
    for (int c = 0; c < n; ++c) DBGrid2->setColumnVisible(c, !(c == 0 || c == 2 || c == 3 || c == 6 || c >= 9));
    fitColumn(DBGrid2, 1, 500, QStringLiteral("0000"));
    fitColumn(DBGrid2, 4, 750, QStringLiteral("00.00.00"));
    fitColumn(DBGrid2, 5, 2580, QString());
    fitColumn(DBGrid2, 7, 500, QStringLiteral("S00.0"));
    fitColumn(DBGrid2, 8, 800, QStringLiteral("00.000,00"));
    DBGrid2->setColumnFormat(8, QStringLiteral("#,##0.00"));
    DBGrid2->setColumnAlignment(1, Qt::AlignCenter);
}

void InvoiceRegister::layoutItemGrid()
{
    const int n = DBGrid5->columnCount();
    // Shows only Date, Code, Price and Quantity of the item enum.
    for (int c = 0; c < n; ++c) DBGrid5->setColumnVisible(c, !(c <= 1 || c >= 6));
    fitColumn(DBGrid5, 2, 800, QStringLiteral("00.00.0000"));
    fitColumn(DBGrid5, 3, 1100, QStringLiteral("000000"));
    fitColumn(DBGrid5, 4, 600, QStringLiteral("0.000,00"));
    fitColumn(DBGrid5, 5, 300, QStringLiteral("000"));
    DBGrid5->setColumnFormat(4, QStringLiteral("#,##0.00"));
    DBGrid5->setColumnAlignment(5, Qt::AlignCenter);
}

void InvoiceRegister::layoutCatalogueGrid(ui::DataGrid* grid)
{
    const int n = grid->columnCount();
    // Hides columns 0 and 3. Column 1 is the code and column 2 the points that addItem reads from
    // the same positions.
    for (int c = 0; c < n; ++c) grid->setColumnVisible(c, c != 0 && c != 3);
    fitColumn(grid, 1, 700, QStringLiteral("000000"));
    fitColumn(grid, 2, 650, QStringLiteral("000,00"));
    fitColumn(grid, 4, 4000, QString());
    grid->setColumnFormat(2, QStringLiteral("#,##0.00"));
}

void InvoiceRegister::sir4()
{
    layoutDrugGrid(DBGrid4);
}

// ---- keys and gestures ----

bool InvoiceRegister::onKeyPreview(QKeyEvent* e)
{
    // Keys with Ctrl or Alt pass through; Esc, F1 and F12 are consumed so nothing else acts on
    // them.
    if (e->type() != QEvent::KeyPress || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        back();
        return true;
    case Qt::Key_F1:
        guarded([this] { createInvoice(); });
        return true;
    case Qt::Key_F12:
        guarded([this] { printInvoice(); });
        return true;
    default:
        return false;
    }
}

bool InvoiceRegister::eventFilter(QObject* watched, QEvent* e)
{
    // The preventive grid adds its row with Enter.
    if (watched == DBGrid8 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { addItem(); });
            return true;
        }
    }
    return ui::Window::eventFilter(watched, e);
}

// ---- the current visit ----

QString InvoiceRegister::visitText(const QString& control)
{
    // Reads the "text" property of the named control in the loaded prijem window. The result is
    // empty when that window is not loaded or has no such control.
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    QWidget* box = main ? ui::find<QWidget>(main, control) : nullptr;
    return box ? box->property("text").toString() : QString();
}

VisitProcedureLines InvoiceRegister::visitProcedureLines()
{
    VisitProcedureLines lines;
    // The visit shows 30 pairs, Text1(i) for the code and Text2(i) for the quantity, read by
    // index.
    for (int i = 0; i < 30; ++i) {
        lines.codes << visitText(ui::indexedName(QStringLiteral("Text1"), i));
        lines.quantities << visitText(ui::indexedName(QStringLiteral("Text2"), i));
    }
    // If prijem is not loaded or is not a reception::prijem, hasDtpProcedures keeps its default of
    // false.
    if (auto* main = qobject_cast<reception::prijem*>(ui::loadedWindow(QStringLiteral("prijem"))))
        lines.hasDtpProcedures = main->hasDtpProcedures();
    return lines;
}

// ---- actions ----

bool InvoiceRegister::currentIsPrinted() const
{
    // Printed counts as set only when the column equals 1.
    return data2_->hasRow() && data2_->value(header::Printed).toDouble() == 1;
}

void InvoiceRegister::createInvoice()
{
    if (!pelko_) return;  // the window's sources could not be opened (the user was told)
    const QString date = text1_->text();
    // An empty date box is allowed here: the new invoice is dated today whatever the box holds.
    if (!date.isEmpty() && !matches(date, "##.##.##")) {
        ui::msg(badDateText);
        return;
    }
    const QString diagnosis = visitText(QStringLiteral("Text6"));
    // Two diagnosis forms pass, one with a decimal part and one without, such as the S00.0 sample
    // the list column is sized for.
    if (!matches(diagnosis, "[A-Z]##.#") && !matches(diagnosis, "[A-Z]##")) {
        ui::msg(badDiagnosisText);
        return;
    }
    // Edits typed into the invoice that was current are kept.
    if ((kind_.automaticItem || data2_->hasRow()) && !data2_->updateRecord()) return;
    bool copy = false;
    if (kind_.automaticItem)
        ui::msg(automaticItemText);
    else
        copy = ui::confirm(QStringLiteral("Želite li u račun iz posjete prepisati postupke?"),
                           QStringLiteral("Prepisivanje postupaka iz posjete"));

    const QDate today = pclock::today();
    NewInvoice invoice;
    // The number prefix comes from the kind's practiceData slot. The patient fields are read as
    // the visit displays them, and the name is joined with one space.
    invoice.prefix = core::state().practiceData[kind_.prefixSlot];
    invoice.patientId = qint64(oldtext::val(visitText(QStringLiteral("Label2(3)"))));
    invoice.date = fmt::visitDate(today);
    invoice.patientName = visitText(QStringLiteral("Label2(0)")) + QLatin1Char(' ') + visitText(QStringLiteral("Label2(1)"));
    invoice.birthDate = visitText(QStringLiteral("Label2(2)"));
    invoice.diagnosis = diagnosis;
    invoice.year = today.year();
    db::Database& pelko = *pelko_;
    std::vector<NewItem> items;
    // The automatic item is dated today with quantity 1, kind "P" and 20 points.
    if (kind_.automaticItem)
        items.push_back({today, QString::fromLatin1(automaticItemCode), pointValue() * automaticItemPoints, 1,
                         QStringLiteral("P"), automaticItemPoints});
    else if (copy)
        items = visitProcedureItems(pelko, today);
    // addInvoice returns 0 when the year has no free number left, and nothing is shown then.
    const qint64 id = addInvoice(pelko, kind_, invoice, items);
    if (id == 0) {
        ui::msg(QStringLiteral("Nema slobodnog broja računa u ovoj godini!"));
        return;
    }
    // The list is reloaded and moved to the new ID without following each step; the items are then
    // loaded once.
    followingList_ = false;
    data2_->refresh();
    data2_->findFirst(QStringLiteral("ID = ?"), {id});
    followingList_ = true;
    layoutInvoiceList();
    showItems();
}

std::vector<NewItem> InvoiceRegister::visitProcedureItems(db::Database& pelko, const QDate& itemDate)
{
    struct Group {
        const char* catalogue;
        const char* kind;
    };
    const Group groups[] = {{"KonzervativaPostupci", "P"}, {"ProtetikaPostupci", "R"}, {"PreventivaPostupci", "S"}};
    const VisitProcedureLines lines = visitProcedureLines();
    const double pv = pointValue();
    std::vector<NewItem> items;
    // On a visit with DTP procedures the first sixteen pairs hold DTP diagnoses and teeth.
    const int first = lines.hasDtpProcedures ? 16 : 0;
    for (int i = first; i < 30; ++i) {
        const QString code = lines.codes.value(i);
        if (code.isEmpty()) continue;
        // The pair index picks the catalogue: pairs 0–9 are conservative "P", 10–19 prosthetic
        // "R", and 20–29 preventive "S". For example, pair 12 reads ProtetikaPostupci.
        const Group& g = groups[i / 10];
        // Takes the first catalogue row by ID for the code; the result is Null when the code is
        // missing.
        const db::Value points = pelko.scalar(
            QStringLiteral("SELECT Bod FROM %1 WHERE Sifra = ? AND Sifra <> '' ORDER BY ID LIMIT 1").arg(tableName(g.catalogue)),
            {code});
        const double price = points.isNull() ? 0 : procedurePrice(points.toDouble(), pv);
        // A code its catalogue lacks, or priced at nothing, is left out.
        if (!(price > 0)) continue;
        items.push_back({itemDate, code, price, oldtext::val(lines.quantities.value(i)), QString::fromLatin1(g.kind),
                         points.toDouble()});
    }
    return items;
}

void InvoiceRegister::addItem()
{
    if (!data2_->hasRow()) {
        ui::msg(noInvoiceText);
        return;
    }
    // Changing a printed invoice needs a confirmation first.
    if (currentIsPrinted() &&
        !ui::confirm(QStringLiteral("Ovaj račun je već isprintan, jeste li sigurni da ga želite promijeniti?"), changeTitle))
        return;
    const QString dateText = text1_->text();
    // A text outside the pattern is only warned about; the item is refused only when typedDate
    // cannot make a valid date from it.
    if (!matches(dateText, "##.##.##")) ui::msg(badDateText);
    // Every item needs its date: the insurer record is filled from it.
    const QDate date = fmt::typedDate(dateText);
    if (!date.isValid()) {
        ui::msg(itemNotAddedText);
        return;
    }

    ui::DataControl* source = nullptr;
    const char* letter = nullptr;
    // The drug tab sets no letter. Drugs take their code from column 2, price from column 5 and
    // kind from column 6; procedures take code and points from columns 1 and 2.
    switch (SSTab1->currentIndex()) {
    case 0: source = data3_; letter = "P"; break;
    case 1: source = data6_; letter = "R"; break;
    case 2: source = data8_; letter = "S"; break;
    default: source = data4_; break;
    }
    // With no row selected in the current tab, nothing is added.
    if (!source->isOpen() || !source->hasRow()) return;
    QString code;
    double price = 0;
    db::Value kindLetter, points;
    if (letter) {
        code = source->value(1).toString();
        points = source->value(2).toDouble();
        price = procedurePrice(points.toDouble(), pointValue());
        kindLetter = QString::fromLatin1(letter);
    } else {
        code = source->value(2).toString();
        price = source->value(5).toDouble();
        kindLetter = source->value(6);
    }

    const db::Value invoice = currentKey();
    // The item and the new total are one commit.
    db::Transaction tx(*pelko_);
    // data5_ holds only the current invoice's items, so the search is per invoice. The same code
    // on the same date adds 1 to the quantity and keeps the stored price: adding one code twice on
    // one date gives a single row with quantity 2.
    if (data5_->findFirst(QStringLiteral("Sifra = ? AND Datum = ?"), {code, date})) {
        data5_->setValue(item::Quantity, data5_->value(item::Quantity).toDouble() + 1);
        if (!data5_->updateRecord()) return;
    } else {
        // Points are written only for catalogue procedures; a drug row leaves them unset.
        if (!data5_->addNew()) return;
        data5_->setValue(item::InvoiceId, invoice);
        data5_->setValue(item::Date, date);
        data5_->setValue(item::Code, code);
        data5_->setValue(item::Price, price);
        data5_->setValue(item::Quantity, 1);
        data5_->setValue(item::Kind, kindLetter);
        if (letter) data5_->setValue(item::Points, points);
        if (!data5_->updateRecord()) return;
        // Moves to the last row so the new item is the selected one.
        data5_->moveLast();
    }
    // The total is written in the same transaction as the item. Any early return above skips the
    // commit.
    recalculateInvoiceTotal();
    tx.commit();
}

void InvoiceRegister::printInvoice() { PrintAction(*this).run(); }

void InvoiceRegister::recalculateInvoiceTotal()
{
    if (!data2_->hasRow()) return;
    // SQL sum over no rows is Null, so an invoice left with no items gets an empty Total. Example:
    // prices 10 and 5.5 with quantities 2 and 1 give 25.5.
    const db::Value sum = pelko_->scalar(
        QStringLiteral("SELECT sum(Cijena * Kol) FROM %1 WHERE IDRac = ?").arg(tableName(kind_.itemTable)), {currentKey()});
    // An invoice left without items shows no total, as a new one does.
    data2_->setValue(header::Total, sum);
    // The result of this save is not checked.
    data2_->updateRecord();
}

void InvoiceRegister::deleteItem()
{
    // Nothing happens when no item row is selected or its code is empty.
    if (!data5_->hasRow() || data5_->value(item::Code).toString().isEmpty()) return;
    if (currentIsPrinted() &&
        !ui::confirm(QStringLiteral("Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?"), changeTitle))
        return;
    const QString question = QStringLiteral("Želite li izbrisati stavku ") + data5_->value(item::Code).toString() +
                             QStringLiteral(" iz računa br. ") + label1_->text() + QStringLiteral(" za pacijenta ") +
                             data2_->value(header::PatientName).toString();
    if (!ui::confirm(question, QString::fromUtf8(kind_.deleteItemTitle))) return;
    db::Transaction tx(*pelko_);
    // After the deletion, the last remaining item is selected and the total is rewritten; all of
    // this is one commit.
    if (!data5_->deleteCurrent()) return;
    if (data5_->rowCount() > 0) data5_->moveLast();
    recalculateInvoiceTotal();
    tx.commit();
}

void InvoiceRegister::deleteInvoice()
{
    if (!data2_->hasRow()) return;
    const QString question = QStringLiteral("Želite li izbrisati račun br. ") + data2_->value(header::Number).toString() +
                             QStringLiteral(" od ") + data2_->value(header::Date).toString() +
                             QStringLiteral(" za pacijenta ") + data2_->value(header::PatientName).toString();
    if (!ui::confirm(question, deleteTitle)) return;
    const db::Value id = currentKey();
    {
        db::Database& pelko = *pelko_;
        db::Transaction tx(pelko);
        // The items are deleted before their header, both in one commit, so no item is left
        // pointing at a deleted invoice.
        pelko.exec(QStringLiteral("DELETE FROM %1 WHERE IDRac = ?").arg(tableName(kind_.itemTable)), {id});
        pelko.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tableName(kind_.headerTable)), {id});
        tx.commit();
    }
    // Pending edits are dropped from both sources so nothing of the deleted rows is written back.
    data2_->cancelChanges();
    data5_->cancelChanges();
    followingList_ = false;
    // The list is reloaded and moved to its last invoice before the items follow once.
    data2_->refresh();
    layoutInvoiceList();
    if (data2_->hasRow()) data2_->moveLast();
    followingList_ = true;
    showItems();
}

void InvoiceRegister::renumber()
{
    if (!data2_->hasRow()) {
        ui::msg(noInvoiceText);
        return;
    }
    // Cancel or an empty number box leaves the invoice as it is; a typed 0 is a number.
    core::RenumberQuestions questions{data2_->value(header::Number).toString(),
                                      data2_->value(header::Year).toString()};
    questions.readNumber = [](const QString& typed) -> std::optional<qint64> {
        // The typed number is truncated, so 3.7 becomes 3. A negative number or one above
        // core::lastShortNumber is rejected.
        const double n = std::trunc(oldtext::val(typed));
        if (n < 0 || n > core::lastShortNumber) return std::nullopt;
        return qint64(n);
    };
    questions.readYear = typedBusinessYear;
    const std::optional<core::NewNumber> answer = core::askNewNumber(questions);
    if (!answer) return;
    // Edits are saved before renumbering; a failed save leaves the number unchanged.
    if (!data2_->updateRecord()) return;
    core::renumberAndTell(*pelko_, core::NumberSequence{tableName(kind_.headerTable)}, currentKey(), *answer);
    followingList_ = false;
    data2_->refresh();
    // The list is reloaded and moved by the new number and year, since the renumbered row's
    // position may have changed.
    data2_->findFirst(QStringLiteral("Broj = ? AND God = ?"), {answer->number, answer->year});
    followingList_ = true;
    layoutInvoiceList();
    showItems();
}

void InvoiceRegister::injuryDefaults()
{
    if (!data2_->hasRow()) {
        ui::msg(noInvoiceText);
        return;
    }
    const QDate today = pclock::today();
    // Writes today as day and month, a slash and a two-digit year, the form the frame's tooltip
    // asks for.
    data2_->setValue(QStringLiteral("DatumNastankaOzljede"), fmt::formatDate(today, u"ddMM/yy"));
    // Only the kind with defaultsWriteArticle writes the article, as the value 2.
    if (kind_.defaultsWriteArticle) data2_->setValue(QStringLiteral("ZakonOZO"), QStringLiteral("2"));
}

void InvoiceRegister::patientGeneralData()
{
    if (!data2_->hasRow()) return;
    // A failed save does not open the patient window. PatientId is converted through double, as it
    // is stored.
    if (!data2_->updateRecord()) return;
    patients::popis::openOn(qint64(data2_->value(header::PatientId).toDouble()), kind_.openerCode);
}

void InvoiceRegister::back()
{
    // Only for the kind that sets asksToDeleteEmpty, and only when an open list has a current
    // invoice whose items are open but empty.
    if (kind_.asksToDeleteEmpty && data2_->isOpen() && data2_->hasRow() && data5_->isOpen() && !data5_->hasRow()) {
        if (ui::confirm(QStringLiteral("Niste izabrali nijednu stavku u računu - račun će biti izbrisan!"),
                        QStringLiteral("Potvrda brisanja računa bez stavki"))) {
            guarded([this] {
                // Pending edits are dropped before the deletion; with followingList_ off, the
                // items are not reloaded for whichever row becomes current.
                data2_->cancelChanges();
                followingList_ = false;
                data2_->deleteCurrent();
                followingList_ = true;
            });
        }
    }
    // Whatever invoice is current is saved, then prijem is shown if it exists and this window
    // hides.
    guarded([this] { data2_->updateRecord(); });
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

}  // namespace injuryinvoices
