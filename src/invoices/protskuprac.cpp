/*
 * Runs the window for personal, prosthetic and group invoices. The list of stored invoices sits on
 * the left. On the right, the prosthetic editor and the personal panel (Frame4) share one grid
 * cell, and the editor is shown exactly when Frame4 is hidden. Moving to another invoice reloads
 * its prosthetic and personal items, then enables or disables the header fields by the invoice's
 * printed flag. The rebinding_ flag stops the list's repositioned signal from reloading items
 * while the list itself refreshes, so each refresh is followed by one explicit
 * currentInvoiceChanged. Every database command runs inside guarded, which turns a db::Error into
 * a warning that names the database file.
 */
#include "invoices/protskuprac.h"

#include "core/state/sharedstate.h"
#include "invoices/files/pdfsettings.h"
#include "invoices/invoicecolumns.h"
#include "invoices/invoiceregister.h"
#include "invoices/numberslots.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/print/printerhub.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"

#include <QScopedValueRollback>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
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

namespace invoices {

namespace {

// These are the database files given to the data controls and named in error messages; the invoice
// list is sorted by year, then by number within a year.
const QString pelkoFile = QStringLiteral("Pelko.mdb");
const QString listaFile = QStringLiteral("Lista.mdb");
const QString invoiceListSource = QStringLiteral("select * from ProtSkupRacuni order by God, Broj");

// Runs a command; a database that cannot be used is told in Croatian, naming the file.
void guarded(const QString& file, const std::function<void()>& f)
{
    // Only db::Error is caught. The command stops where it threw, the text goes to the log and to
    // a warning box, and any other exception passes on to the caller.
    try {
        f();
    } catch (const db::Error& e) {
        qWarning("%s", e.what());
        ui::msg(databaseFailureText(file, e), {}, ui::Icon::Warning);
    }
}

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// A whole number of at least 1 typed into an input box, or 0.
int typedWholeNumber(const QString& typed, int highest)
{
    // The whole trimmed text must be one to nine digits: "  12 " gives 12, while "12a", "-3" and
    // "" give 0.
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,9}\\z"));
    const QString t = typed.trimmed();
    if (!digits.match(t).hasMatch())
        return 0;
    const qint64 n = t.toLongLong();
    // Nine digits always fit in qint64, so the range test sees the true value; 0 and anything
    // above highest give 0.
    return n >= 1 && n <= highest ? int(n) : 0;
}

// A column's position in the grid's record source, its width in twips before widthOf, an optional
// display format, and whether it is centred.
struct ColumnLayout {
    int column;
    int twips;
    const char* format;
    bool centred;
};

// The widths were measured for a smaller screen font than this program's: a quarter
// more keeps codes and dates readable.
constexpr int widthOf(int twips) { return twips * 5 / 4; }

// Hides every column, then shows the listed ones with their widths and formats.
void layOut(ui::DataGrid* grid, std::initializer_list<ColumnLayout> shown)
{
    // Every column is hidden first because the record sources are select * queries, so only the
    // listed columns come back. A listed column past the grid's count is skipped.
    const int columns = grid->columnCount();
    for (int c = 0; c < columns; ++c)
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

// The form is built first, then the menus, then the batch frame is wired. The window is sized to
// 1350 × 690 and centred on its screen's available area; with no screen known it stays where it
// was placed.
protskuprac::protskuprac() : ui::Window(QStringLiteral("protskuprac"))
{
    setWindowTitle(QStringLiteral("Osobni (konvencije), protetski i skupni (DTP) računi"));
    buildForm();
    buildMenus();
    wireBatchFrame();
    resize(1350, 690);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void protskuprac::buildMenus()
{
    QMenu* opc = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(opc, QStringLiteral("prombrac"), QStringLiteral("Promjena broja računa")),
            &QAction::triggered, this, [this] { prombrac_Click(); });
    opc->addSeparator();
    QAction* ladic = ui::addMenuItem(opc, QStringLiteral("ladic"), QStringLiteral("Ladice"));
    QAction* kreskuprac = ui::addMenuItem(opc, QStringLiteral("kreskuprac"), QStringLiteral("Kreiraj skupni račun"));
    opc->addSeparator();
    connect(ui::addMenuItem(opc, QStringLiteral("infog"), QStringLiteral("Info o glavarini")), &QAction::triggered,
            this, [this] { infog_Click(); });
    opc->addSeparator();
    QAction* digpotslapor = ui::addMenuItem(opc, QStringLiteral("digpotslapor"),
                                            QStringLiteral("Digitalni potpis i slanje računa na portal"));
    QAction* snimracdz =
        ui::addMenuItem(opc, QStringLiteral("snimracdz"), QStringLiteral("Snimanje računa na CD za Dom zdravlja"));
    for (QAction* a : {digpotslapor, snimracdz})
        a->setVisible(false);  // the batch frame's wiring shows them
    connect(ladic, &QAction::triggered, this, [this] { ladic_Click(); });
    connect(kreskuprac, &QAction::triggered, this, [this] { kreskuprac_Click(); });

    QAction* osobnirac = menuBar()->addAction(QStringLiteral("    Osobni račun    "));
    osobnirac->setObjectName(QStringLiteral("osobnirac"));
    // Showing Frame4 switches to personal mode; the event filter hides the prosthetic editor in
    // reply.
    connect(osobnirac, &QAction::triggered, this, [this] { Frame4->setVisible(true); });
    QAction* protetskirac = menuBar()->addAction(QStringLiteral("    Protetski račun    "));
    protetskirac->setObjectName(QStringLiteral("protetskirac"));
    // Hiding Frame4 brings the prosthetic editor back through the same filter.
    connect(protetskirac, &QAction::triggered, this, [this] { Frame4->setVisible(false); });
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, [this] { back(); });
}

void protskuprac::buildForm()
{
    auto* root = new QHBoxLayout(this);
    // The menu bar sits in the root layout, above both sides of the window.
    root->setMenuBar(menuBar());
    root->setContentsMargins(4, 4, 4, 4);

    // The invoice list and what stands below it in both modes.
    auto* left = new QVBoxLayout;
    root->addLayout(left);
    // Data1 feeds the invoice list and, through bindHeader, the prosthetic header boxes and the
    // amounts.
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(pelkoFile);
    Data1->setRecordSource(invoiceListSource);
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    // The list's width is held between two bounds taken from widthOf(4500) = 5625 twips.
    DBGrid1->setMinimumWidth(ui::twipsToPixels(widthOf(4500)) + 40);
    DBGrid1->setMaximumWidth(ui::twipsToPixels(widthOf(4500)) + 60);
    left->addWidget(DBGrid1, 1);
    // al3 holds two links: index 0 deletes the invoice and stays here, while index 1 goes under
    // the prosthetic items.
    al3 = ui::ControlArray<ui::LinkLabel>(this, QStringLiteral("al3"), 0, 1);
    al3[0]->setText(QStringLiteral("Izbriši označeni račun"));
    al3[1]->setText(QStringLiteral("Izbriši označenu stavku"));
    al4 = ui::make<ui::LinkLabel>(this, QStringLiteral("al4"));
    al4->setText(QStringLiteral("Opći podaci pacijenta"));
    ActiveLink4 = ui::make<ui::LinkLabel>(this, QStringLiteral("ActiveLink4"));
    ActiveLink4->setText(QStringLiteral("Upute za digitalni račun"));
    auto* links = new QHBoxLayout;
    links->addWidget(al3[0]);
    links->addWidget(al4);
    links->addStretch(1);
    left->addLayout(links);
    left->addWidget(ActiveLink4);
    auto* boxes = new QGridLayout;
    Text4 = ui::make<QLineEdit>(this, QStringLiteral("Text4"));
    Text5 = ui::make<QLineEdit>(this, QStringLiteral("Text5"));
    Text4->setMaximumWidth(60);
    Text5->setMaximumWidth(60);
    auto* l4 = new QLabel(QStringLiteral("Redni broj fajla:"), this);
    auto* l5 = new QLabel(QStringLiteral("Poslovna godina:"), this);
    l4->setBuddy(Text4);
    l5->setBuddy(Text5);
    boxes->addWidget(l4, 0, 0);
    boxes->addWidget(Text4, 0, 1);
    boxes->addWidget(l5, 1, 0);
    boxes->addWidget(Text5, 1, 1);
    Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"));
    Label1->setToolTip(QStringLiteral("ID računa"));
    boxes->addWidget(Label1, 0, 2, 2, 1);
    boxes->setColumnStretch(3, 1);
    left->addLayout(boxes);
    connect(al3[0], &ui::LinkLabel::clicked, this, [this] { deleteInvoice(); });
    connect(al4, &ui::LinkLabel::clicked, this, [this] { openPatientData(); });

    // The right-hand part: the prosthetic editor, covered by the personal panel.
    auto* right = new QGridLayout;
    // Both right-hand parts go into cell 0,0 of this grid, on top of each other; which one is seen
    // depends on Frame4.
    root->addLayout(right, 1);
    prostheticEditor = buildProstheticEditor();
    right->addWidget(prostheticEditor, 0, 0);
    Frame4 = ui::make<QGroupBox>(this, QStringLiteral("Frame4"));
    auto* personal = new QVBoxLayout(Frame4);
    personal->setContentsMargins(0, 0, 0, 0);
    personal->addWidget(buildPersonalPanel());
    right->addWidget(Frame4, 0, 0);
    // The window starts in prosthetic mode.
    Frame4->hide();
    // The main window shows and hides Frame4 itself; the editor follows it.
    Frame4->installEventFilter(this);

    bindHeader();
    wireProstheticEditor();
    wirePrinting();
    wireProstheticExport();
    wirePersonalPanel();
    wirePersonalPrinting();
    wirePersonalExport();
    DBGrid1->setDataControl(Data1);
    // While rebinding_ is set, the repositioning caused by a refresh is ignored; the code that set
    // the flag calls currentInvoiceChanged itself once the list has settled.
    connect(Data1, &ui::DataControl::repositioned, this, [this] {
        if (!rebinding_)
            guarded(pelkoFile, [this] { currentInvoiceChanged(); });
    });
    // A click on another column of the same row counts as a change of the current invoice.
    connect(DBGrid1, &ui::DataGrid::rowColChanged, this, [this](int, int, bool sameRow) {
        if (sameRow)
            guarded(pelkoFile, [this] { currentInvoiceChanged(); });
    });
}

QWidget* protskuprac::buildProstheticEditor()
{
    auto* editor = new QWidget(this);
    editor->setObjectName(QStringLiteral("prostheticEditor"));
    auto* v = new QVBoxLayout(editor);
    v->setContentsMargins(0, 0, 0, 0);

    // Text1 runs from index 0 to 20 and Check1 from 0 to 2; the code below addresses them by these
    // fixed indices.
    Text1 = ui::ControlArray<QLineEdit>(editor, QStringLiteral("Text1"), 0, 20);
    Check1 = ui::ControlArray<QCheckBox>(editor, QStringLiteral("Check1"), 0, 2);

    auto caption = [editor](QLineEdit* box, const QString& text) {
        auto* l = new QLabel(text, editor);
        l->setBuddy(box);
        return l;
    };
    // The header of the invoice, in four columns of caption and box.
    auto* header = new QGridLayout;
    v->addLayout(header);
    layoutProstheticHeaderFields(header, Text1, Check1, QStringLiteral("Br. potvrde ili odobrenja lij. povj."));
    Text1[20]->setToolTip(QStringLiteral("Šifra sudjelovanja"));

    auto* convention = new QGroupBox(QStringLiteral("Konvencija (Kat. osig.: H)"), editor);
    layoutConventionFields(convention, Text1);
    auto* points = new QGroupBox(QStringLiteral("Obračunato po vr. boda"), editor);
    auto* pv = new QGridLayout(points);
    // Text1[4] and Text1[5] hold the point values under the captions Dr. and Tehn.
    pv->addWidget(caption(Text1[4], QStringLiteral("Dr.")), 0, 0);
    pv->addWidget(Text1[4], 1, 0);
    pv->addWidget(caption(Text1[5], QStringLiteral("Tehn.")), 0, 1);
    pv->addWidget(Text1[5], 1, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(convention, 3);
    middle->addWidget(points, 1);
    v->addLayout(middle);

    auto* commands = new QHBoxLayout;
    Command3 = ui::make<QPushButton>(editor, QStringLiteral("Command3"), QStringLiteral("Kreiraj novi protetski račun"));
    ActiveLink2 = ui::make<ui::LinkLabel>(editor, QStringLiteral("ActiveLink2"));
    ActiveLink2->setText(QStringLiteral("Omogući promjenu podataka"));
    commands->addWidget(Command3);
    commands->addStretch(1);
    commands->addWidget(ActiveLink2);
    v->addLayout(commands);
    // Any mode other than 2 enables the fields, so mode 3 unlocks them the same way as mode 1.
    connect(ActiveLink2, &ui::LinkLabel::clicked, this, [this] { setInvoiceFieldsLocked(3); });

    // The price list and the items.
    auto* lists = new QHBoxLayout;
    v->addLayout(lists, 1);
    auto* priceSide = new QVBoxLayout;
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Data2->setDatabaseName(pelkoFile);
    // This is the price list; startUp makes its grid read-only.
    Data2->setRecordSource(QStringLiteral("select * from ProtRadDTPN order by ID"));
    DBGrid2 = ui::make<ui::DataGrid>(editor, QStringLiteral("DBGrid2"));
    priceSide->addWidget(DBGrid2, 1);
    // The add button under the list, the link that opens the list for editing under
    // the button: side by side they would make the window wider than a laptop's screen.
    Command2 = ui::make<QPushButton>(editor, QStringLiteral("Command2"), QStringLiteral("▼"));
    Command2->setToolTip(QStringLiteral("Dodaj označeni protetski rad u račun"));
    ActiveLink1 = ui::make<ui::LinkLabel>(editor, QStringLiteral("ActiveLink1"));
    ActiveLink1->setText(QStringLiteral("Omogući promjenu i upis novih protetskih radova"));
    priceSide->addWidget(Command2, 0, Qt::AlignLeft);
    priceSide->addWidget(ActiveLink1, 0, Qt::AlignLeft);
    lists->addLayout(priceSide, 3);

    auto* itemSide = new QVBoxLayout;
    Data3 = new ui::DataControl(this, QStringLiteral("Data3"));
    Data3->setDatabaseName(pelkoFile);
    DBGrid3 = ui::make<ui::DataGrid>(editor, QStringLiteral("DBGrid3"));
    DBGrid3->setMaximumWidth(ui::twipsToPixels(widthOf(1000)) + 60);
    itemSide->addWidget(DBGrid3, 1);
    Text6 = ui::make<QLineEdit>(editor, QStringLiteral("Text6"));
    // At most two characters, so the element count is 0 to 99; the event filter first offers every
    // key typed here to filterElementKey.
    Text6->setMaxLength(2);
    Text6->setMaximumWidth(40);
    auto* elements = new QHBoxLayout;
    elements->addWidget(caption(Text6, QStringLiteral("Broj elem. 93081  (ili 93080)")));
    elements->addWidget(Text6);
    itemSide->addLayout(elements);
    itemSide->addWidget(al3[1]);
    lists->addLayout(itemSide, 1);

    // The amounts.
    auto* amounts = new QGroupBox(editor);
    amounts->setObjectName(QStringLiteral("amountsFrame"));
    auto* av = new QGridLayout(amounts);
    // The six amount boxes are Text1[13] to Text1[18], in the same order as the columns in
    // showAmounts; the two lists must stay in step.
    const struct {
        int index;
        const char* caption;
    } sums[] = {{13, "Ukupni iznos"},       {14, "Iznos za tehničara"}, {15, "Iznos za dop. osig."},
                {16, "Iznos za osn. osig."}, {17, "Iznos sudjelovanja"}, {18, "Plaćeno u glavarini"}};
    for (int i = 0; i < 6; ++i) {
        av->addWidget(caption(Text1[sums[i].index], QString::fromUtf8(sums[i].caption)), i, 0);
        av->addWidget(Text1[sums[i].index], i, 1);
        Text1[sums[i].index]->setAlignment(Qt::AlignRight);
    }
    Command1 = ui::make<QPushButton>(amounts, QStringLiteral("Command1"), QStringLiteral("Ispis računa (F12)"));
    Check2 = ui::make<QCheckBox>(amounts, QStringLiteral("Check2"), QStringLiteral("Prikaz na monitoru"));
    al1 = ui::make<ui::LinkLabel>(amounts, QStringLiteral("al1"));
    al1->setText(QStringLiteral("Obračunaj po novoj vr. boda"));
    av->addWidget(Command1, 6, 0, 1, 2);
    av->addWidget(Check2, 7, 0);
    av->addWidget(al1, 7, 1);
    lists->addWidget(amounts, 2);

    v->addWidget(buildBatchFrame());

    return editor;
}

QWidget* protskuprac::buildBatchFrame()
{
    return invoices::buildBatchFrameInto(*this, QStringLiteral("Protetski račun ---> portal"));
}

QWidget* protskuprac::buildPersonalPanel()
{
    auto* panel = new QWidget(Frame4);
    auto* v = new QVBoxLayout(panel);
    auto* top = new QHBoxLayout;
    Command23 = ui::make<QPushButton>(panel, QStringLiteral("Command23"), QStringLiteral("Kreiraj novi osobni račun"));
    Text21 = ui::make<QLineEdit>(panel, QStringLiteral("Text21"));
    Text21->setMaximumWidth(90);
    auto* l21 = new QLabel(QStringLiteral("Datum obračuna ili stavke:"), panel);
    l21->setBuddy(Text21);
    top->addWidget(Command23);
    top->addStretch(1);
    top->addWidget(l21);
    top->addWidget(Text21);
    v->addLayout(top);

    Frame5 = ui::make<QGroupBox>(panel, QStringLiteral("Frame5"), QStringLiteral("Prometne i tučnjave"));
    auto* f5 = new QHBoxLayout(Frame5);
    // Text22 holds two boxes, one for the date and one for the article of the law.
    Text22 = ui::ControlArray<QLineEdit>(Frame5, QStringLiteral("Text22"), 0, 1);
    Command24 = ui::make<QPushButton>(Frame5, QStringLiteral("Command24"), QStringLiteral("..."));
    f5->addWidget(new QLabel(QStringLiteral("Datum prometne ili tučnjave"), Frame5));
    f5->addWidget(Text22[0]);
    f5->addWidget(new QLabel(QStringLiteral("Član Zakona o ZO"), Frame5));
    f5->addWidget(Text22[1]);
    f5->addWidget(Command24);
    v->addWidget(Frame5);

    Data4 = new ui::DataControl(this, QStringLiteral("Data4"));
    Data4->setDatabaseName(listaFile);
    // Data4 opens the DTP table of Lista.mdb directly, not through a query.
    Data4->setRecordSource(QStringLiteral("DTP"));
    DBGrid4 = ui::make<ui::DataGrid>(panel, QStringLiteral("DBGrid4"));
    Command22 = ui::make<QPushButton>(panel, QStringLiteral("Command22"), QStringLiteral("▼"));
    Command22->setToolTip(QStringLiteral("Dodaj označeni postupak u račun"));
    v->addWidget(DBGrid4, 3);
    v->addWidget(Command22, 0, Qt::AlignLeft);

    // Data5 gets its query in currentInvoiceChanged, once for each invoice.
    Data5 = new ui::DataControl(this, QStringLiteral("Data5"));
    Data5->setDatabaseName(pelkoFile);
    DBGrid5 = ui::make<ui::DataGrid>(panel, QStringLiteral("DBGrid5"));
    v->addWidget(new QLabel(QStringLiteral("Stavke računa"), panel));
    v->addWidget(DBGrid5, 2);
    auto* bottom = new QHBoxLayout;
    al21 = ui::make<ui::LinkLabel>(panel, QStringLiteral("al21"));
    al21->setText(QStringLiteral("Izbriši označenu stavku računa"));
    Command21 = ui::make<QPushButton>(panel, QStringLiteral("Command21"), QStringLiteral("Ispis računa (F12)"));
    Command25 = ui::make<QPushButton>(panel, QStringLiteral("Command25"), QStringLiteral("Osobni račun ---> portal"));
    bottom->addWidget(al21);
    bottom->addStretch(1);
    bottom->addWidget(Command21);
    bottom->addWidget(Command25);
    v->addLayout(bottom);

    return panel;
}

void protskuprac::bindHeader()
{
    bindProstheticHeaderFields(Data1, Text1, Check1, Label1);
    // The amounts are computed, never typed: their boxes show the row's values as money.
    for (int i = 13; i <= 18; ++i)
        Text1[i]->setReadOnly(true);
    // The amount boxes refresh on both an edited field and a move to another row.
    connect(Data1, &ui::DataControl::valueChanged, this, [this](int) { showAmounts(); });
    connect(Data1, &ui::DataControl::repositioned, this, [this] { showAmounts(); });
}

void protskuprac::showAmounts()
{
    const int fields[] = {inv::IznosUkupno, inv::IznosTehnicar, inv::IznosDopunsko,
                          inv::IznosOsnovno, inv::Sudjelovanje,  inv::IznosGlavarina};
    for (int i = 0; i < 6; ++i) {
        // A closed source, no current row, Null or an empty text leaves the box empty; anything
        // else is shown through fmt::amount.
        const db::Value v = Data1->isOpen() && Data1->hasRow() ? Data1->value(fields[i]) : db::Value();
        Text1[13 + i]->setText(v.isNull() || v.toString().isEmpty() ? QString() : fmt::amount(v.toDouble()));
    }
}

bool protskuprac::eventFilter(QObject* watched, QEvent* e)
{
    // A true result from a key handler swallows the key; otherwise the event goes on to the base
    // filter.
    if (watched == Text6 && e->type() == QEvent::KeyPress && filterElementKey(static_cast<QKeyEvent*>(e)))
        return true;
    if (watched == DBGrid2 && e->type() == QEvent::KeyPress && priceListKey(static_cast<QKeyEvent*>(e)))
        return true;
    // ShowToParent and HideToParent arrive on an explicit show or hide even while the window
    // itself is hidden, so the editor follows Frame4 in any state. The event is still passed on
    // below.
    if (watched == Frame4 && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent))
        prostheticEditor->setVisible(e->type() == QEvent::HideToParent);
    return ui::Window::eventFilter(watched, e);
}

// Asks whether Frame4 would be visible once the window is, so the mode holds while the window is
// hidden.
bool protskuprac::personalMode() const { return Frame4->isVisibleTo(this); }

void protskuprac::onLoad()
{
    startUp();
}

void protskuprac::startUp()
{
    guarded(pelkoFile, [this] {
        {
            // The flag is restored at the end of this block, also on an exception; the
            // currentInvoiceChanged at the end of startUp loads the items once.
            QScopedValueRollback<bool> quiet(rebinding_, true);
            // The grid layout is applied only when the refresh succeeded.
            if (Data1->refresh())
                layoutInvoiceListGrid();
        }
        DBGrid2->setDataControl(Data2);
        // The price list is read-only in its grid: no edits and no new rows.
        DBGrid2->setAllowUpdate(false);
        DBGrid2->setAllowAddNew(false);
        if (Data2->refresh())
            layoutPriceListGrid();
        DBGrid3->setDataControl(Data3);
        DBGrid5->setDataControl(Data5);
    });
    // Lista.mdb runs under its own guard, so a failure there is reported with that file's name. A
    // failure in either file does not stop the other file's part.
    guarded(listaFile, [this] {
        DBGrid4->setDataControl(Data4);
        if (Data4->refresh())
            layoutDtpListGrid();
    });
    // The business year: still the previous one during the first ten days of January.
    Text5->setText(QString::number(pclock::today().addDays(-10).year()).right(2));
    checkPdfPrinter();
    // Until a fixed cutoff date, the recapitulation PDF in the current folder is opened on
    // start-up.
    if (pclock::today() < QDate(2016, 4, 6))
        ui::launcher().openDocument(QDir::current().absoluteFilePath(QStringLiteral("ProtRacRekapitulacija.pdf")));
    guarded(pelkoFile, [this] { currentInvoiceChanged(); });
}

void protskuprac::checkPdfPrinter()
{
    // Only the main computer is checked; any installed printer that answers to the PDF printer's
    // name ends the check without a message.
    if (!paths::isMainComputer())
        return;
    for (const auto& p : print::PrinterHub::instance().installed())
        if (p->answersTo(QStringLiteral("Bullzip PDF Printer")))
            return;
    ui::msg(QStringLiteral("Na ovom računalu nije instaliran pdf printer.\nMolim pošaljite poruku s vašim ID-om u "
                           "Pelko kako bi vam instalirali pdf printer koji je bitan za digitalno potpisivanje "
                           "računa!"));
}

void protskuprac::onActivate()
{
    // Unless popisosrac_ is set, activation moves the list to its last invoice.
    if (!popisosrac_ && Data1->isOpen() && Data1->rowCount() > 0)
        guarded(pelkoFile, [this] { Data1->moveLast(); });
    QString visitDate;
    // The visit date is the text of Text4(0) in the loaded prijem window. When that window, that
    // box or its text is missing, today's date is formatted instead.
    if (ui::Window* main = ui::loadedWindow(QStringLiteral("prijem")))
        if (QWidget* date = ui::find<QWidget>(main, QStringLiteral("Text4(0)")))
            visitDate = date->property("text").toString().trimmed();
    Text21->setText(visitDate.isEmpty() ? fmt::visitDate(pclock::today()) : visitDate);
}

bool protskuprac::hasInvoices() const { return Data1->isOpen() && Data1->rowCount() > 0; }

qint64 protskuprac::currentId() const
{
    // Gives 0 when the list is closed or has no current row.
    return Data1->isOpen() && Data1->hasRow() ? Data1->value(inv::ID).toInt() : 0;
}

void protskuprac::currentInvoiceChanged()
{
    // loadingItems_ is true for the whole reload and is restored on return, also on an exception.
    QScopedValueRollback<bool> quiet(loadingItems_, true);
    const qint64 id = currentId();
    // These are the personal items of the current invoice; the last one becomes current.
    Data5->setRecordSource(QStringLiteral("select * from ProtSkupRacuni3 where IDRac = ?"), {id});
    if (Data5->refresh()) {
        layoutPersonalItemGrid();
        if (Data5->rowCount() > 0)
            Data5->moveLast();
    }
    Data3->setRecordSource(QStringLiteral("select * from ProtSkupRacuni2 where IDRac = ?"), {id});
    if (Data3->refresh())
        layoutProstheticItemGrid();
    // An invoice with prosthetic items has its header locked when its Ispis flag is true and
    // unlocked otherwise; an invoice without items is always unlocked.
    if (Data3->isOpen() && Data3->rowCount() > 0) {
        Data3->moveLast();
        if (hasInvoices())
            setInvoiceFieldsLocked(Data1->value(inv::Ispis).toBool() ? 2 : 1);
    } else {
        setInvoiceFieldsLocked(1);
    }
}

void protskuprac::setInvoiceFieldsLocked(int mode)
{
    // Only mode 2 disables. The listed boxes and all three checkboxes change together; the point
    // values, the amounts and Text1[20] are left alone.
    const bool enabled = mode != 2;
    for (int i : {0, 1, 2, 3, 7, 8, 9, 6, 10, 11, 12, 19})
        Text1[i]->setEnabled(enabled);
    for (int i = 0; i <= 2; ++i)
        Check1[i]->setEnabled(enabled);
}

// Text1[0] stands for the whole set, since setInvoiceFieldsLocked enables and disables them
// together.
bool protskuprac::invoiceOpen() const { return Text1[0]->isEnabled(); }

void protskuprac::layoutInvoiceListGrid()
{
    layOut(DBGrid1, {{inv::Broj, 500, nullptr, false},
                     {inv::Pacijent, 2200, nullptr, false},
                     {inv::Datum, 800, nullptr, false},
                     {inv::IznosUkupno, 1000, "#,##0.00", false}});
}

void protskuprac::layoutPriceListGrid()
{
    // Some columns are named only by position, so they depend on the column order of ProtRadDTPN.
    layOut(DBGrid2, {{1, 600, nullptr, false},
                     {price::DTP, 600, nullptr, false},
                     {3, 300, nullptr, true},
                     {4, 3000, nullptr, false},
                     {5, 650, nullptr, false},
                     {price::CijenaDr, 700, "0.00", false},
                     {price::CijenaTehn, 900, "0.00", false}});
}

void protskuprac::layoutProstheticItemGrid()
{
    layOut(DBGrid3, {{pitem::Sifra, 600, nullptr, false}, {pitem::Kol, 400, nullptr, true}});
}

void protskuprac::layoutDtpListGrid()
{
    layOut(DBGrid4, {{1, 700, nullptr, false}, {2, 4000, nullptr, false}, {5, 800, "#,##0.00", false}});
}

void protskuprac::layoutPersonalItemGrid()
{
    layOut(DBGrid5, {{oitem::Datum, 800, nullptr, false},
                     {oitem::Sifra, 900, nullptr, false},
                     {oitem::Cijena, 600, "#,##0.00", false},
                     {oitem::Kol, 300, nullptr, true}});
}

void protskuprac::prombrac_Click()
{
    if (!hasInvoices())
        return;
    const qint64 id = currentId();
    core::RenumberQuestions questions{textOf(Data1->value(inv::Broj)), textOf(Data1->value(inv::God))};
    // A new number must be 1 to core::lastShortNumber and a year 1 to 9999; anything else reads as
    // no answer, and an empty year ends the questions.
    questions.readNumber = [](const QString& typed) -> std::optional<qint64> {
        const int n = typedWholeNumber(typed, core::lastShortNumber);
        return n == 0 ? std::nullopt : std::optional<qint64>(n);
    };
    questions.readYear = [](const QString& typed) { return typedWholeNumber(typed, 9999); };
    questions.emptyYearStops = true;
    const std::optional<core::NewNumber> answer = core::askNewNumber(questions);
    if (!answer)
        return;
    guarded(pelkoFile, [&] {
        // The current row's pending edits are saved first; if saving fails, nothing is renumbered.
        if (!Data1->updateRecord())
            return;
        const core::PracticeData& practice = core::state().practiceData;
        renumberInvoice(Data1->database(), id, *answer, practice.text(38), practice.text(39));
        {
            QScopedValueRollback<bool> quiet(rebinding_, true);
            // After a quiet refresh, the list moves to the invoice under its new number and year,
            // and then its items are loaded once.
            if (Data1->refresh()) {
                layoutInvoiceListGrid();
                Data1->findFirst(QStringLiteral("Broj = ? AND God = ?"), {answer->number, answer->year});
            }
        }
        currentInvoiceChanged();
    });
}

void protskuprac::deleteInvoice()
{
    guarded(pelkoFile, [this] {
        // A closed list or a failed save of pending edits ends the command.
        if (!Data1->isOpen() || !Data1->updateRecord())
            return;
        const QString patient = hasInvoices() ? textOf(Data1->value(inv::Pacijent)) : QString();
        const InvoiceKind kind = invoiceKind(patient, 10, 4);
        // Group invoices are refused here before any other test.
        if (kind == InvoiceKind::Group) {
            ui::msg(QStringLiteral("Skupni račun se ne briše na ovaj način!"));
            return;
        }
        // With no invoice, the kind was judged on an empty text, and the command ends here after
        // the group test.
        if (!hasInvoices())
            return;
        const QString number = textOf(Data1->value(inv::Broj));
        const QString question =
            kind == InvoiceKind::Personal
                ? QStringLiteral("Želite li izbrisati osobni račun broj %1 za pacijenta %2 %3?")
                      .arg(number, textOf(Data1->value(inv::PrezimePac)), textOf(Data1->value(inv::ImePac)))
                : QStringLiteral("Želite li izbrisati račun broj %1 za pacijenta %2?").arg(number, patient);
        if (!ui::confirm(question, QStringLiteral("Potvrda brisanja računa")))
            return;
        invoices::deleteInvoice(Data1->database(), currentId(), kind);
        {
            QScopedValueRollback<bool> quiet(rebinding_, true);
            // After a delete, the quiet refresh ends on the last invoice when any remain.
            if (Data1->refresh()) {
                layoutInvoiceListGrid();
                if (Data1->rowCount() > 0)
                    Data1->moveLast();
            }
        }
        currentInvoiceChanged();
    });
}

void protskuprac::openPatientData()
{
    if (!hasInvoices())
        return;
    // The patient's ID comes from the current invoice, and it must exist in Popis before the
    // register window opens on that row.
    const qint64 patientId = Data1->value(inv::IDPac).toInt();
    guarded(pelkoFile, [&] {
        if (Data1->database().scalar(QStringLiteral("SELECT count(*) FROM Popis WHERE ID = ?"), {patientId}).toInt() ==
            0) {
            ui::msg(QStringLiteral("Pacijent s ID = %1 ne postoji u registru pacijenata!").arg(patientId));
            return;
        }
        ui::Window* popis = ui::windowByName(QStringLiteral("popis"));
        if (!popis)
            return;
        if (auto* data = popis->findChild<ui::DataControl*>(QStringLiteral("Data1")))
            data->findFirst(QStringLiteral("ID = ?"), {patientId});
        core::state().chooserReturnCode = 5;
        popis->showWindow();
    });
}

void protskuprac::ladic_Click()
{
    // Nothing happens when the window is not found; otherwise it is shown and this window is
    // hidden.
    if (ui::Window* drawers = ui::windowByName(QStringLiteral("ladica"))) {
        drawers->showWindow();
        hideWindow();
    }
}

void protskuprac::infog_Click()
{
    if (ui::Window* info = ui::windowByName(QStringLiteral("infoglav"))) {
        info->showWindow();
        hideWindow();
    }
}

void protskuprac::openSignedInvoiceFolder()
{
    // The folder lies under the current directory and is created when missing; creating and
    // opening each get their own warning on failure.
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("Arhiva/Digpotpis"));
    if (!paths::ensureFolder(folder)) {
        ui::msg(QStringLiteral("Mapu %1 nije moguće napraviti.").arg(folder), {}, ui::Icon::Warning);
        return;
    }
    if (!ui::launcher().openDocument(folder))
        ui::msg(QStringLiteral("Mapu %1 nije moguće otvoriti.").arg(folder), {}, ui::Icon::Warning);
}

bool protskuprac::onKeyPreview(QKeyEvent* e)
{
    // Keys held with Ctrl or Alt are left to other handlers.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (e->key() == Qt::Key_F9) {
        openSignedInvoiceFolder();
        return true;
    }
    if (e->key() == Qt::Key_F12) {
        // The print button of the mode shown, as its caption promises.
        QPushButton* print = personalMode() ? Command21 : Command1;
        // F12 is consumed even when the button is hidden or disabled, so it never reaches any
        // other handler.
        if (print->isVisibleTo(this) && print->isEnabled())
            print->click();
        return true;
    }
    return false;
}

void protskuprac::back()
{
    // Changed PDF settings are restored before leaving; then the main window is shown and this one
    // is hidden.
    if (pdf995SettingsChanged)
        files::restorePdf995Settings();
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem")))
        main->showWindow();
    hideWindow();
}

void installInvoiceWindow()
{
    // The window is registered under the same name it gives itself in the constructor.
    ui::registerWindow<protskuprac>(QStringLiteral("protskuprac"));
}

}  // namespace invoices
