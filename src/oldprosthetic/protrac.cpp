/*
 * Runs the window that keeps the register of old prosthetic invoices. It builds the form around
 * three data controls: Data1 for the register, Data2 for the price list, and Data3 for the items
 * of the current register row. Every user command goes through guarded, so a database error
 * becomes a warning instead of ending the program. Data1 drives the rest: when it repositions,
 * invoiceSelected reloads the items and applies the lock rule unless quiet_ is set, and its value
 * changes refresh the amount boxes and can empty the insurer record. Commands first write what was
 * typed through savePendingEdit, then act, then reposition the register quietly through
 * reloadRegister, which calls invoiceSelected once at its end.
 */
#include "oldprosthetic/protrac.h"

#include "core/state/sharedstate.h"
#include "invoices/invoiceregister.h"
#include "invoices/numberslots.h"
#include "oldprosthetic/oldinvoices.h"
#include "patients/popis.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>

namespace oldprosthetic {

namespace {

// The file all three data controls open; guarded also names it in the failure message.
const QString pelkoFile = QStringLiteral("Pelko.mdb");
// Ordered by year and then number, so moveLast stands on the highest number of the latest year.
const QString registerSource = QStringLiteral("select * from ProtRacuni order by God, Broj");

// Only db::Error is caught. It is logged and shown as a warning, and the command stops at the call
// that threw, so later steps do not run. Other exceptions pass through unchanged.
void guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        qWarning("%s", e.what());
        ui::msg(invoices::databaseFailureText(pelkoFile, e), {}, ui::Icon::Warning);
    }
}

// A null column gives the empty text, so confirmation texts built from it show nothing in its
// place.
QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// A whole number from 0 to `highest` typed into an input box; nothing otherwise.
std::optional<int> typedNumber(const QString& typed, int highest)
{
    // The whole trimmed text must be one to nine digits, so signs, inner spaces and decimals are
    // refused. Nine digits stay below the int range, so the later cast cannot overflow. Example
    // with highest 9999: " 0042 " gives 42, "12345" gives nothing, "1e3" gives nothing.
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,9}\\z"));
    const QString t = typed.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n > highest)
        return std::nullopt;
    return int(n);
}

// The widths were measured for a smaller screen font than this program's: a quarter
// more keeps codes and dates readable.
constexpr int widthOf(int twips) { return twips * 5 / 4; }

}  // namespace

// The grid layouts are applied again in onLoad after each refresh that opens its source.
protrac::protrac() : ui::Window(QStringLiteral("protrac"))
{
    setWindowTitle(QStringLiteral("Stari protetski računi: vrijedi do 01.04.2013"));
    buildForm();
    buildMenus();
    resize(1340, 680);
    // Runs after the resize, so the window is centred on the screen's free area using its final
    // size.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    layoutInvoiceGrid();
    layoutPriceListGrid();
}

void protrac::buildMenus()
{
    // The renumber item goes through guarded. The return item calls back, which guards its own
    // save.
    QMenu* opc = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(opc, QStringLiteral("prombrac"), QStringLiteral("Promjena broja računa")),
            &QAction::triggered, this, [this] { guarded([this] { renumberInvoice(); }); });
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, [this] { back(); });
}

void protrac::buildForm()
{
    // The root layout carries the menu bar, so the menus that buildMenus adds later appear above
    // the form.
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    root->setContentsMargins(4, 4, 4, 4);
    // The data controls exist before bindHeader binds the header boxes to Data1. wire runs last
    // because it connects signals of controls that the build steps create.
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Data3 = new ui::DataControl(this, QStringLiteral("Data3"));
    root->addWidget(buildHeader());
    root->addWidget(buildLists(), 1);
    root->addWidget(buildNumberList());
    bindHeader();
    wire();
}

QWidget* protrac::buildHeader()
{
    auto* header = new QWidget(this);
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(0, 0, 0, 0);

    // The indices used elsewhere depend on these ranges: Text1 up to 19 in setInvoiceEditable and
    // 13 to 18 for the amounts, Check1 0 to 2.
    Text1 = ui::ControlArray<QLineEdit>(header, QStringLiteral("Text1"), 0, 20);
    Check1 = ui::ControlArray<QCheckBox>(header, QStringLiteral("Check1"), 0, 2);
    Text1[3]->setToolTip(QStringLiteral("Broj odobrenja liječn. povj."));
    Text1[8]->setToolTip(QStringLiteral("Nije obvezan podataka od 01.02.2010 "));
    Text1[9]->setToolTip(QStringLiteral("Obvezno samo za konvencije (H)"));
    // The buddy lets the label's shortcut move the focus to its box.
    auto caption = [header](QLineEdit* box, const QString& text) {
        auto* l = new QLabel(text, header);
        l->setBuddy(box);
        return l;
    };

    auto* left = new QVBoxLayout;
    h->addLayout(left, 3);
    auto* top = new QHBoxLayout;
    Command3 = ui::make<QPushButton>(header, QStringLiteral("Command3"), QStringLiteral("Kreiraj novi račun (F1)"));
    auto* valid = new QLabel(QStringLiteral("VRIJEDI DO 01.04.2013"), header);
    valid->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    ActiveLink2 = ui::make<ui::LinkLabel>(header, QStringLiteral("ActiveLink2"));
    ActiveLink2->setText(QStringLiteral("Omogući promjenu podataka"));
    top->addWidget(Command3);
    top->addWidget(valid);
    top->addStretch(1);
    top->addWidget(ActiveLink2);
    left->addLayout(top);

    auto* fields = new QGridLayout;
    left->addLayout(fields);
    invoices::layoutProstheticHeaderFields(fields, Text1, Check1, QStringLiteral("Br. odobr. lij. povj."));

    Frame1 = ui::make<QGroupBox>(header, QStringLiteral("Frame1"), QStringLiteral("Konvencija (Kat. osig.: H)"));
    invoices::layoutConventionFields(Frame1, Text1);
    left->addWidget(Frame1);

    // The point values, the amounts and the print button.
    Frame2 = ui::make<QGroupBox>(header, QStringLiteral("Frame2"));
    auto* av = new QGridLayout(Frame2);
    av->addWidget(new QLabel(QStringLiteral("Obračunato po vr. boda"), Frame2), 0, 0, 1, 2);
    auto* points = new QHBoxLayout;
    points->addWidget(caption(Text1[4], QStringLiteral("Dr.")));
    points->addWidget(Text1[4]);
    points->addWidget(caption(Text1[5], QStringLiteral("Tehn.")));
    points->addWidget(Text1[5]);
    av->addLayout(points, 1, 0, 1, 2);
    // These box indices must match box[] in showAmounts, which fills these same six boxes from the
    // amount columns.
    const struct {
        int index;
        const char* caption;
    } sums[] = {{13, "Ukupni iznos"},       {14, "Iznos za tehničara"}, {15, "Iznos za dop. osig."},
                {16, "Iznos za osn. osig."}, {17, "Iznos sudjelovanja"}, {18, "Plaćeno u glavarini"}};
    // The amounts take grid rows 2 to 7, below the title in row 0 and the point-value boxes in row
    // 1; al1 and Command1 follow in rows 8 and 9.
    for (int i = 0; i < 6; ++i) {
        av->addWidget(caption(Text1[sums[i].index], QString::fromUtf8(sums[i].caption)), 2 + i, 0);
        av->addWidget(Text1[sums[i].index], 2 + i, 1);
        Text1[sums[i].index]->setAlignment(Qt::AlignRight);
        // The amounts are computed, never typed.
        Text1[sums[i].index]->setReadOnly(true);
    }
    al1 = ui::make<ui::LinkLabel>(Frame2, QStringLiteral("al1"));
    al1->setText(QStringLiteral("Obračunaj po novoj vr. boda"));
    Command1 = ui::make<QPushButton>(Frame2, QStringLiteral("Command1"), QStringLiteral("Ispis računa (F12)"));
    av->addWidget(al1, 8, 0, 1, 2);
    av->addWidget(Command1, 9, 0, 1, 2);
    h->addWidget(Frame2, 1);
    return header;
}

QWidget* protrac::buildLists()
{
    auto* lists = new QWidget(this);
    auto* h = new QHBoxLayout(lists);
    h->setContentsMargins(0, 0, 0, 0);

    auto* registerSide = new QVBoxLayout;
    DBGrid1 = ui::make<ui::DataGrid>(lists, QStringLiteral("DBGrid1"));
    registerSide->addWidget(DBGrid1, 1);
    al3 = ui::ControlArray<ui::LinkLabel>(lists, QStringLiteral("al3"), 0, 1);
    al3[0]->setText(QStringLiteral("Izbriši označeni račun"));
    al3[1]->setText(QStringLiteral("Izbriši označenu stavku"));
    al4 = ui::make<ui::LinkLabel>(lists, QStringLiteral("al4"));
    al4->setText(QStringLiteral("Opći podaci pacijenta"));
    Label1 = ui::make<QLabel>(lists, QStringLiteral("Label1"));
    Label1->setToolTip(QStringLiteral("ID računa"));
    auto* links = new QHBoxLayout;
    links->addWidget(al3[0]);
    links->addWidget(al4);
    links->addStretch(1);
    links->addWidget(Label1);
    registerSide->addLayout(links);
    // The register, price list and item columns share the width in the ratio 4:5:1.
    h->addLayout(registerSide, 4);

    auto* priceSide = new QVBoxLayout;
    DBGrid2 = ui::make<ui::DataGrid>(lists, QStringLiteral("DBGrid2"));
    priceSide->addWidget(DBGrid2, 1);
    auto* priceCommands = new QHBoxLayout;
    Command2 = ui::make<QPushButton>(lists, QStringLiteral("Command2"), QStringLiteral("►"));
    Command2->setToolTip(QStringLiteral("Dodaj označeni protetski rad u račun"));
    ActiveLink1 = ui::make<ui::LinkLabel>(lists, QStringLiteral("ActiveLink1"));
    ActiveLink1->setText(QStringLiteral("Omogući promjenu i upis novih protetskih radova"));
    priceCommands->addWidget(Command2);
    priceCommands->addWidget(ActiveLink1);
    priceCommands->addStretch(1);
    priceSide->addLayout(priceCommands);
    h->addLayout(priceSide, 5);

    auto* itemSide = new QVBoxLayout;
    DBGrid3 = ui::make<ui::DataGrid>(lists, QStringLiteral("DBGrid3"));
    // 1000 twips become 1250 through widthOf. The extra 80 pixels leave room beside the two
    // columns that layoutInvoiceItemGrid keeps visible, the code and the quantity.
    DBGrid3->setMaximumWidth(ui::twipsToPixels(widthOf(1000)) + 80);
    itemSide->addWidget(DBGrid3, 1);
    itemSide->addWidget(al3[1]);
    h->addLayout(itemSide, 1);
    return lists;
}

QWidget* protrac::buildNumberList()
{
    return invoices::buildBatchFrameInto(*this, QStringLiteral("Kreiraj disketu ili CD za HZZO"));
}

void protrac::bindHeader()
{
    invoices::bindProstheticHeaderFields(Data1, Text1, Check1, Label1);
    // Both signals refresh the six read-only amount boxes, so they follow a stored change as well
    // as a move to another invoice, whatever quiet_ says.
    connect(Data1, &ui::DataControl::valueChanged, this, [this](int) { showAmounts(); });
    connect(Data1, &ui::DataControl::repositioned, this, [this] { showAmounts(); });
}

void protrac::wire()
{
    // quiet_ holds back only the item reload. A command that moves the register itself calls
    // invoiceSelected once, after it is done.
    connect(Data1, &ui::DataControl::repositioned, this, [this] {
        if (!quiet_)
            guarded([this] { invoiceSelected(); });
    });
    connect(Command3, &QPushButton::clicked, this, [this] { guarded([this] { createInvoice(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { guarded([this] { addItem(); }); });
    connect(DBGrid2, &ui::DataGrid::gridDoubleClicked, this, [this] { guarded([this] { addItem(); }); });
    connect(al3[1], &ui::LinkLabel::clicked, this, [this] { guarded([this] { deleteItem(); }); });
    connect(al3[0], &ui::LinkLabel::clicked, this, [this] { guarded([this] { deleteInvoice(); }); });
    connect(al1, &ui::LinkLabel::clicked, this, [this] { guarded([this] { newPointValues(); }); });
    connect(al4, &ui::LinkLabel::clicked, this, [this] { guarded([this] { openPatientData(); }); });
    connect(ActiveLink1, &ui::LinkLabel::clicked, this, [this] { openPriceListForEditing(); });
    // Mode 3 opens the header whether or not the invoice was printed.
    connect(ActiveLink2, &ui::LinkLabel::clicked, this, [this] { setInvoiceEditable(3); });
    connect(al5, &ui::LinkLabel::clicked, this, [this] { guarded([this] { listMonthInvoices(); }); });
    connect(ActiveLink3, &ui::LinkLabel::clicked, this, [this] { clearNumberList(); });
    connect(Command5[0], &QPushButton::clicked, this, [this] { Text3[0]->setText(invoices::listingMonthText()); });
    connect(Command5[1], &QPushButton::clicked, this, [this] { Text3[1]->setText(invoices::listingYearText()); });
    invoices::installNumberSlots(Text2);
    Check1.connectAll(&QCheckBox::clicked, this,
                      [this](int index, bool) { guarded([this, index] { insuranceBoxReleased(index); }); });
    connect(Data3, &ui::DataControl::valueChanged, this, [this](int field) { itemValueChanged(field); });
    // A change after the last print leaves the invoice's insurer record behind: it is
    // emptied, so that the insurer file refuses the invoice until it is printed again.
    connect(Data1, &ui::DataControl::valueChanged, this, [this](int field) {
        // The test relies on the column numbering: every column numbered from Broj to PredbrojRac
        // counts as invoice content, except Ispis and IDPac.
        if (field >= col::Broj && field <= col::PredbrojRac && field != col::Ispis && field != col::IDPac)
            recordOutdated();
    });
    // Items that are added, deleted or edited outdate the record in the same way.
    connect(Data3, &ui::DataControl::rowsChanged, this, [this] { recordOutdated(); });
    connect(Command1, &QPushButton::clicked, this, [this] { guarded([this] { printInvoice(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { guarded([this] { exportInsurerFile(); }); });
    // Key presses on the price list reach priceListKey through eventFilter.
    DBGrid2->installEventFilter(this);
}

// The register is refreshed while quiet_ is set, because DBGrid1 is not bound yet. The items are
// read later, by onActivate.
void protrac::onLoad()
{
    guarded([this] {
        Data1->setDatabaseName(pelkoFile);
        Data2->setDatabaseName(pelkoFile);
        Data3->setDatabaseName(pelkoFile);
        Data1->setRecordSource(registerSource);
        Data2->setRecordSource(QStringLiteral("ProtRad"));
        {
            quiet_ = true;
            const bool opened = Data1->refresh();
            quiet_ = false;
            DBGrid1->setDataControl(Data1);
            // Each grid is laid out only after a refresh that opened, since layOut skips columns
            // the grid does not have.
            if (opened)
                layoutInvoiceGrid();
        }
        DBGrid2->setDataControl(Data2);
        // The price list cannot be edited in its grid here; ActiveLink1 leads to editing it.
        DBGrid2->setAllowUpdate(false);
        DBGrid2->setAllowAddNew(false);
        if (Data2->refresh())
            layoutPriceListGrid();
        DBGrid3->setDataControl(Data3);
        // Quantities can be typed into the item grid.
        DBGrid3->setAllowUpdate(true);
    });
}

// Each activation stands on the last invoice of the register and reads its items once. With an
// empty register nothing moves.
void protrac::onActivate()
{
    guarded([this] {
        if (!hasInvoices())
            return;
        quiet_ = true;
        Data1->moveLast();
        quiet_ = false;
        invoiceSelected();
    });
}

// True means nothing stops the command: the control is closed, there is no invoice, or the row was
// written. Callers stop when updateRecord fails.
bool protrac::savePendingEdit()
{
    if (!Data1->isOpen())
        return true;
    // With no invoice there is no row to write into: what was typed is dropped
    // rather than stored as a row without number.
    if (!hasInvoice()) {
        Data1->cancelChanges();
        return true;
    }
    return Data1->updateRecord();
}

bool protrac::hasInvoices() const { return Data1->isOpen() && Data1->rowCount() > 0; }

// A row that is still being added does not count as an invoice, so currentId gives 0 for it.
bool protrac::hasInvoice() const { return Data1->isOpen() && Data1->hasRow() && !Data1->addingNew(); }

qint64 protrac::currentId() const { return hasInvoice() ? Data1->value(col::ID).toInt() : 0; }

void protrac::invoiceSelected()
{
    // With no invoice the parameter is 0, and the item list shows the items with IDRac 0.
    Data3->setRecordSource(QStringLiteral("select * from ProtRacuni2 where IDRac = ?"), {currentId()});
    if (!Data3->refresh())
        return;
    layoutInvoiceItemGrid();
    if (Data3->rowCount() == 0)
        return;  // an invoice without items keeps the lock state as it was
    // A null Ispis counts as unprinted, giving mode 1 (open); a true Ispis gives mode 2 (locked).
    Data3->moveLast();
    if (!hasInvoice())
        return;
    const db::Value printed = Data1->value(col::Ispis);
    setInvoiceEditable(!printed.isNull() && printed.toBool() ? 2 : 1);
}

void protrac::setInvoiceEditable(int mode)
{
    const bool enabled = mode != 2;
    // The point-value boxes 4 and 5 are not in this list and stay enabled; the amount boxes 13 to
    // 18 are read-only anyway.
    for (int i : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 19})
        Text1[i]->setEnabled(enabled);
    for (int i = 0; i <= 2; ++i)
        Check1[i]->setEnabled(enabled);
}

// Box 0 is in the locked list, so its enabled state shows the last mode that was set.
bool protrac::invoiceEditable() const { return Text1[0]->isEnabled(); }

namespace {

// twips is scaled by widthOf before use; a null format keeps the grid's own format.
struct ColumnLayout {
    int column;
    int twips;
    const char* format;
    bool centred;
};

// Shows the listed columns with their widths and formats and hides the hidden ones;
// the other columns keep the grid's default width.
void layOut(ui::DataGrid* grid, std::initializer_list<int> hidden, std::initializer_list<ColumnLayout> shown)
{
    // Columns past the grid's count are skipped. Example: Naziv's 3500 twips become 4375 twips of
    // width.
    const int columns = grid->columnCount();
    for (int c : hidden)
        if (c < columns)
            grid->setColumnVisible(c, false);
    for (const ColumnLayout& s : shown) {
        if (s.column >= columns)
            continue;
        grid->setColumnVisible(s.column, true);
        grid->setColumnWidthTwips(s.column, widthOf(s.twips));
        if (s.format)
            grid->setColumnFormat(s.column, QString::fromLatin1(s.format));
        if (s.centred)
            grid->setColumnAlignment(s.column, Qt::AlignCenter);
    }
}

}  // namespace

void protrac::layoutInvoiceGrid()
{
    layOut(DBGrid1, {col::ID}, {{col::Broj, 600, nullptr, false}, {col::Pacijent, 2000, nullptr, false},
                                {col::Datum, 800, nullptr, false}});
}

void protrac::layoutPriceListGrid()
{
    layOut(DBGrid2, {pricecol::ID},
           {{pricecol::Sifra, 600, nullptr, false},
            {pricecol::Naziv, 3500, nullptr, false},
            {pricecol::Sifra2, 600, nullptr, false},
            {pricecol::BodDr, 600, "0.00", false},
            {pricecol::BodTehn, 600, "0.00", false},
            {pricecol::Materijal, 600, "0.00", false}});
}

void protrac::layoutInvoiceItemGrid()
{
    // All columns are hidden first, so only the code and the quantity are shown.
    const int columns = DBGrid3->columnCount();
    for (int c = 0; c < columns; ++c)
        DBGrid3->setColumnVisible(c, false);
    layOut(DBGrid3, {}, {{itemcol::Sifra, 600, nullptr, false}, {itemcol::Kol, 400, nullptr, true}});
}

void protrac::showAmounts()
{
    // Amount column i goes to box[i]. For example, IznosUkupno+2 fills Text1[18], and
    // IznosUkupno+5 fills Text1[16].
    for (int i = 0; i < 6; ++i) {
        const int field = col::IznosUkupno + i;
        const db::Value v = hasInvoice() ? Data1->value(field) : db::Value();
        // Text1(13) to Text1(18): total, technician, capitation, co-payment, supplementary, basic.
        static const int box[] = {13, 14, 18, 17, 15, 16};
        // A null or empty column, or no invoice at all, leaves the box empty instead of showing 0.
        Text1[box[i]]->setText(v.isNull() || v.toString().isEmpty() ? QString() : fmt::amount(v.toDouble()));
    }
}

// The refresh and the search run quietly, so the items are read once at the end. Example: after
// renumbering, the invoice with the new number and year becomes current; when no row matches, the
// last row does.
void protrac::reloadRegister(const QString& criterion, const db::Params& params)
{
    quiet_ = true;
    const bool opened = Data1->refresh();
    if (opened) {
        layoutInvoiceGrid();
        if (criterion.isEmpty() || !Data1->findFirst(criterion, params))
            if (Data1->rowCount() > 0)
                Data1->moveLast();
    }
    quiet_ = false;
    invoiceSelected();
}

void protrac::deleteInvoice()
{
    // What was typed is written before asking. A failed write or a missing invoice ends the
    // command without a question.
    if (!savePendingEdit() || !hasInvoice())
        return;
    if (!ui::confirm(QStringLiteral("Želite li izbrisati račun broj %1 za pacijenta %2?")
                         .arg(textOf(Data1->value(col::Broj)), textOf(Data1->value(col::Pacijent))),
                     QStringLiteral("Potvrda brisanja računa")))
        return;
    // Only after confirmation is the invoice deleted by its ID; the register then stands on its
    // last row.
    oldprosthetic::deleteInvoice(Data1->database(), currentId());
    reloadRegister();
}

void protrac::renumberInvoice()
{
    if (!hasInvoice()) {
        ui::msg(QStringLiteral("Molim najprije kreirajte račun!"));
        return;
    }
    if (!savePendingEdit())
        return;
    const qint64 id = currentId();
    core::RenumberQuestions questions{textOf(Data1->value(col::Broj)), textOf(Data1->value(col::God))};
    // A number is refused above core::lastShortNumber. A year that cannot be read becomes 0
    // instead of a refusal.
    questions.readNumber = [](const QString& typed) -> std::optional<qint64> {
        return typedNumber(typed, core::lastShortNumber);
    };
    questions.readYear = [](const QString& typed) { return typedNumber(typed, 9999).value_or(0); };
    const std::optional<core::NewNumber> answer = core::askNewNumber(questions);
    if (!answer)
        return;
    oldprosthetic::renumberInvoice(Data1->database(), id, *answer);
    reloadRegister(QStringLiteral("Broj = ? AND God = ?"), {answer->number, answer->year});
}

void protrac::openPatientData()
{
    if (!hasInvoice()) {
        ui::msg(QStringLiteral("Molim najprije kreirajte račun!"));
        return;
    }
    // The patient is taken from the current invoice row, which is checked to exist just above.
    const qint64 patientId = Data1->value(col::IDPac).toInt();
    // The way back leads here again (the patient window knows this window's code).
    patients::popis::openOn(patientId, patientDataReturnCode);
}

void protrac::listMonthInvoices()
{
    int month = 0, year = 0;
    // The listing boxes are read before the header is saved, so a bad month or year stops the
    // command with nothing written.
    if (!invoices::readListingBoxes(Text3[0]->text(), Text3[1]->text(), &month, &year))
        return;
    if (!savePendingEdit())
        return;
    // Every invoice billed in that month, printed or not, whatever its business year.
    db::Database pelko(pelkoFile);
    QStringList numbers;
    for (int n : invoiceNumbersOfMonth(pelko, month, year))
        numbers << QString::number(n);
    invoices::fillNumberSlots(Text2, numbers);
}

void protrac::clearNumberList() { invoices::fillNumberSlots(Text2, {}); }

// Nothing is written while writingRecord_ is set or when there is no invoice. An IdSloga that is
// already null is left alone, so repeated changes do not write it again.
void protrac::recordOutdated()
{
    if (writingRecord_ || !hasInvoice())
        return;
    if (!Data1->value(col::IdSloga).isNull())
        Data1->setValue(col::IdSloga, db::Value());
}

void protrac::back()
{
    // A failed save is shown, but the window still hides and the window named "prijem" is shown if
    // it exists.
    guarded([this] { savePendingEdit(); });
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem")))
        main->showWindow();
    hideWindow();
}

bool protrac::eventFilter(QObject* watched, QEvent* e)
{
    // A key that priceListKey handles is consumed and never reaches the grid.
    if (watched == DBGrid2 && e->type() == QEvent::KeyPress && priceListKey(static_cast<QKeyEvent*>(e)))
        return true;
    return ui::Window::eventFilter(watched, e);
}

void installOldProstheticWindow()
{
    ui::registerWindow<protrac>(QStringLiteral("protrac"));
}

}  // namespace oldprosthetic
