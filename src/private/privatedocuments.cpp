/*
 * Runs one kind of private document register, described by a DocumentKind. The document list sits
 * on the left (data2_). The middle holds creation, the date box, printing, the document's items
 * (data5_) and its institution, and tabs on the right hold the procedure, drug and institution
 * catalogues. While followingList_ is true, each move of data2_ reloads the items of the new
 * current document; code that moves data2_ itself clears the flag and then calls showItems once.
 * Adding or removing an item and rewriting the document amount share one transaction. privrac and
 * ponuda are the registered windows built on this class; privrac also answers the settings'
 * institutionsChanged hook.
 */
#include "private/privatedocuments.h"

#include "injuryinvoices/registerparts.h"

#include "core/numbering/renumberdialog.h"
#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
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
#include "private/documentprint.h"
#include "private/materijal.h"
#include "startup/livesettings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace priv {

using injuryinvoices::fitColumn;
using injuryinvoices::showOnly;

namespace {

// Dialog titles shared by the change and delete confirmations.
const QString changeTitle = QStringLiteral("Potvrda promjene računa");
const QString deleteTitle = QStringLiteral("Potvrda brisanja računa");

// Turns the kind's table names into text for the SQL built with arg().
QString tableName(const char* t) { return QString::fromLatin1(t); }




// The main window's current visit, read as displayed.
QString visitText(const QString& control)
{
    // Without a loaded main window, or a control of that name on it, the text is empty.
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    QWidget* box = main ? ui::find<QWidget>(main, control) : nullptr;
    // Reads the text property, so a label and an edit box are read alike.
    return box ? box->property("text").toString() : QString();
}

QString shownDate(const db::Value& v)
{
    // A value that does not read as a date is shown as stored.
    const QDate d = v.toDate();
    return d.isValid() ? fmt::shortDate(d) : v.toString();
}

}  // namespace

// The window name comes from the kind, so each kind registers and is found under its own name.
PrivateDocuments::PrivateDocuments(const DocumentKind& kind) : ui::Window(QString::fromLatin1(kind.windowName)), kind_(kind)
{
    setWindowTitle(QString::fromUtf8(kind.caption));
    resize(1340, 680);
    buildForm();
    buildMenus();
}

PrivateDocuments::~PrivateDocuments()
{
    // The grids and their data sources go before the connection they read through.
    for (ui::DataGrid* g : {DBGrid2, DBGrid3, DBGrid4, DBGrid5, DBGrid7}) delete g;
    // As in the material window, pelko_ is released only after this body, so it outlives the grids
    // and controls.
    for (ui::DataControl* d : {data2_, data3_, data4_, data5_, data7_}) delete d;
}

void PrivateDocuments::buildForm()
{
    auto* root = new QHBoxLayout(this);
    root->setMenuBar(menuBar());

    data2_ = new ui::DataControl(this, QStringLiteral("Data2"));
    data3_ = new ui::DataControl(this, QStringLiteral("Data3"));
    data4_ = new ui::DataControl(this, QStringLiteral("Data4"));
    data5_ = new ui::DataControl(this, QStringLiteral("Data5"));
    data7_ = new ui::DataControl(this, QStringLiteral("Data7"));

    // Left: the document list.
    auto* left = new QVBoxLayout;
    // Stretch factors 5:4:4 for the list, the middle column and the catalogue tabs.
    root->addLayout(left, 5);
    DBGrid2 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid2"));
    left->addWidget(DBGrid2, 1);
    al3 = ui::make<ui::LinkLabel>(this, QStringLiteral("al3"));
    al3->setText(QStringLiteral("Izbriši označeni račun"));
    left->addWidget(al3);

    // Middle: creation, the date box, printing, the items and the institution.
    auto* middle = new QVBoxLayout;
    root->addLayout(middle, 4);
    Command3 = ui::make<QPushButton>(this, QStringLiteral("Command3"), QString::fromUtf8(kind_.createCaption));
    middle->addWidget(Command3);
    Label2 = ui::ControlArray<QLabel>(this, QStringLiteral("Label2"), 0, 1);
    Label2[0]->setText(QStringLiteral("Datum obračuna ili stavke:"));
    // Ten characters hold a date in dd.mm.yyyy form.
    text1_ = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    text1_->setMaxLength(10);
    text1_->setMaximumWidth(90);
    Label2[0]->setBuddy(text1_);
    // Bound to the document's ID, so it always shows the key of the current document.
    label1_ = ui::make<QLabel>(this, QStringLiteral("Label1"));
    label1_->setMinimumWidth(50);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(Label2[0]);
    dateRow->addWidget(text1_);
    dateRow->addWidget(label1_);
    dateRow->addStretch(1);
    middle->addLayout(dateRow);
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QString::fromUtf8(kind_.printCaption));
    middle->addWidget(Command1);
    Label2[1]->setText(QStringLiteral("Stavke računa"));
    middle->addWidget(Label2[1]);
    auto* itemsRow = new QHBoxLayout;
    DBGrid5 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid5"));
    itemsRow->addWidget(DBGrid5, 1);
    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"));
    Command2->setIcon(injuryinvoices::addItemPicture());
    Command2->setIconSize(QSize(28, 28));
    Command2->setToolTip(QStringLiteral("Dodaj označeni postupak, lijek ili ustanovu u račun"));
    itemsRow->addWidget(Command2, 0, Qt::AlignTop);
    middle->addLayout(itemsRow, 1);
    al1 = ui::make<ui::LinkLabel>(this, QStringLiteral("al1"));
    al1->setText(QStringLiteral("Izbriši označenu stavku računa"));
    middle->addWidget(al1);
    // Bound to the document's Ustanova column; the event filter clears it on a double click.
    text2_ = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    text2_->setToolTip(QStringLiteral("Ustanova kojoj je račun upućen (dvostruki klik briše)"));
    middle->addWidget(text2_);
    al7 = ui::ControlArray<ui::LinkLabel>(this, QStringLiteral("al7"), 0, 1);
    al7[0]->setText(QStringLiteral("Izbor ustanove u računu"));
    al7[1]->setText(QStringLiteral("Brisanje ustanove iz računa"));
    auto* institutionLinks = new QHBoxLayout;
    institutionLinks->addWidget(al7[0]);
    institutionLinks->addStretch(1);
    institutionLinks->addWidget(al7[1]);
    middle->addLayout(institutionLinks);

    // Right: the catalogues and the institutions.
    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    // Tab order matters: addItem treats index 0 as procedures, index 1 as drugs and index 2 as
    // institutions.
    DBGrid3 = ui::make<ui::DataGrid>(SSTab1, QStringLiteral("DBGrid3"));
    DBGrid4 = ui::make<ui::DataGrid>(SSTab1, QStringLiteral("DBGrid4"));
    DBGrid7 = ui::make<ui::DataGrid>(SSTab1, QStringLiteral("DBGrid7"));
    SSTab1->addTab(DBGrid3, QStringLiteral("Postupci"));
    SSTab1->addTab(DBGrid4, QStringLiteral("Lijekovi"));
    SSTab1->addTab(DBGrid7, QStringLiteral("Ustanove"));
    root->addWidget(SSTab1, 4);

    DBGrid2->setDataControl(data2_);
    DBGrid5->setDataControl(data5_);
    DBGrid3->setDataControl(data3_);
    DBGrid4->setDataControl(data4_);
    DBGrid7->setDataControl(data7_);
    for (ui::DataGrid* g : {DBGrid2, DBGrid5, DBGrid3, DBGrid4, DBGrid7}) {
        g->setAllowUpdate(false);
        g->setAllowAddNew(false);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    data2_->bind(label1_, QStringLiteral("ID"));
    data2_->bind(text2_, QStringLiteral("Ustanova"));

    connect(Command3, &QPushButton::clicked, this, [this] { guarded([this] { newDocument(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { guarded([this] { addItem(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { guarded([this] { printDocument(); }); });
    connect(al1, &ui::LinkLabel::clicked, this, [this] { guarded([this] { removeItem(); }); });
    connect(al3, &ui::LinkLabel::clicked, this, [this] { guarded([this] { deleteDocument(); }); });
    connect(al7[0], &ui::LinkLabel::clicked, this, [this] { showInstitutions(); });
    connect(al7[1], &ui::LinkLabel::clicked, this, [this] { guarded([this] { clearInstitution(); }); });
    // A double click on any catalogue tab adds its row to the current document, the same as
    // Command2.
    for (ui::DataGrid* g : {DBGrid3, DBGrid4, DBGrid7})
        connect(g, &ui::DataGrid::gridDoubleClicked, this, [this] { guarded([this] { addItem(); }); });
    text2_->installEventFilter(this);
    connect(data2_, &ui::DataControl::repositioned, this, [this] {
        if (followingList_) guarded([this] { showItems(); });
    });
    // Leaving the date box checks it; the text stays as typed.
    connect(text1_, &QLineEdit::editingFinished, this, [this] {
        // Leaving an unchanged box shows no message; resetting the flag stops a second exit from
        // repeating the warning.
        if (!text1_->isModified()) return;
        text1_->setModified(false);
        if (!boxDate(text1_->text()).isValid()) ui::msg(badDateText);
    });

    setTabOrder(Command3, text1_);
    setTabOrder(text1_, Command1);
    setTabOrder(Command1, DBGrid5);
    setTabOrder(DBGrid5, Command2);
    setTabOrder(Command2, text2_);
    setTabOrder(text2_, SSTab1);
}

void PrivateDocuments::buildMenus()
{
    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    QAction* renumberItem = ui::addMenuItem(options, QStringLiteral("prombrac"), QStringLiteral("Promjena broja računa"));
    connect(renumberItem, &QAction::triggered, this, [this] { guarded([this] { renumber(); }); });
    // The monthly list item exists only for kinds that have one.
    if (kind_.monthlyList) {
        QAction* list = ui::addMenuItem(options, QStringLiteral("priksvihracumj"),
                                        QStringLiteral("Prikaz izdatih računa po mjesecu"));
        connect(list, &QAction::triggered, this, [this] { guarded([this] { monthlyList(); }); });
    }
    QAction* backItem = menuBar()->addAction(QStringLiteral("    Povratak    "));
    backItem->setObjectName(QStringLiteral("povr"));
    connect(backItem, &QAction::triggered, this, [this] { back(); });
}

void PrivateDocuments::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka: ") + e.message(), {}, ui::Icon::Warning);
    }
}

void PrivateDocuments::onLoad()
{
    // As in the material window, the date box gets today before the sources are opened.
    text1_->setText(fmt::visitDate(pclock::today()));
    guarded([this] { openSources(); });
}

void PrivateDocuments::openSources()
{
    // If this throws, pelko_ stays null and the actions that check it do nothing.
    pelko_ = std::make_unique<db::Database>(QStringLiteral("Pelko.mdb"));
    for (ui::DataControl* d : {data2_, data3_, data4_, data5_, data7_}) d->setConnection(pelko_.get());
    data3_->setRecordSource(QStringLiteral("select ID, Sifra, Naziv, Cijena from PrivatniPostupci"));
    data4_->setRecordSource(QStringLiteral("Lijekovi"));
    data7_->setRecordSource(QStringLiteral("UstanoveRacuni"));
    // Catalogues are loaded and laid out first; their grids do not depend on the document list.
    for (ui::DataControl* d : {data3_, data4_, data7_}) d->refresh();
    layoutProcedureGrid();
    sir4();
    sir7();
    // The first fill of the list must not start showItems halfway through setup. onActivate then
    // shows the items of the last document.
    followingList_ = false;
    // Sorted by year, then number, so the last row is the highest number of the latest year.
    data2_->setRecordSource(QStringLiteral("select * from %1 order by God, Broj").arg(tableName(kind_.documentTable)));
    data2_->refresh();
    followingList_ = true;
}

db::Value PrivateDocuments::currentKey() const
{
    // Null when the list is closed or empty.
    return data2_->isOpen() && data2_->hasRow() ? data2_->value(doc::Id) : db::Value();
}

void PrivateDocuments::onActivate()
{
    guarded([this] {
        if (!data2_->isOpen()) return;
        // Moving to the newest document is done quietly, and the items are then loaded once
        // instead of by the signal.
        followingList_ = false;
        if (data2_->hasRow()) data2_->moveLast();
        followingList_ = true;
        layoutDocumentGrid();
        showItems();
    });
}

void PrivateDocuments::showItems()
{
    if (!data2_->isOpen()) return;
    // A list without a current document shows no items.
    const db::Value key = currentKey();
    // Only the current document's items are loaded; a null key is sent as 0.
    data5_->setRecordSource(QStringLiteral("select * from %1 where IDRac = ?").arg(tableName(kind_.itemTable)),
                            {key.isNull() ? db::Value(0) : key});
    data5_->refresh();
    // Layout runs after the refresh because the grid has its columns only then.
    layoutItemGrid();
    if (data5_->hasRow()) data5_->moveLast();
}

void PrivateDocuments::reloadDocuments(const QString& criterion, const db::Params& params)
{
    // While reloading, the list is repositioned without loading items, and the items are loaded
    // once at the end. newDocument passes "ID = ?" with the new key; renumber passes the new
    // number and year.
    followingList_ = false;
    data2_->refresh();
    if (criterion.isEmpty()) {
        if (data2_->hasRow()) data2_->moveLast();
    } else {
        data2_->findFirst(criterion, params);
    }
    followingList_ = true;
    layoutDocumentGrid();
    showItems();
}

// ---- grid layouts ----

void PrivateDocuments::layoutDocumentGrid()
{
    if (!data2_->isOpen()) return;
    // Of the document row only number, date, patient, diagnosis and amount are shown.
    showOnly(DBGrid2, {doc::Number, doc::Date, doc::PatientName, doc::Diagnosis, doc::Amount});
    fitColumn(DBGrid2, doc::Number, 500, QStringLiteral("0000"));
    fitColumn(DBGrid2, doc::Date, 750, QStringLiteral("00.00.0000"));
    fitColumn(DBGrid2, doc::PatientName, 2580);
    fitColumn(DBGrid2, doc::Diagnosis, 500, QStringLiteral("K02.1"));
    fitColumn(DBGrid2, doc::Amount, 800, QStringLiteral("00.000,00"));
    DBGrid2->setColumnFormat(doc::Amount, QStringLiteral("#,##0.00"));
    DBGrid2->setColumnAlignment(doc::Number, Qt::AlignCenter);
}

void PrivateDocuments::layoutItemGrid()
{
    if (!data5_->isOpen()) return;
    showOnly(DBGrid5, {item::Date, item::Code, item::Price, item::Quantity});
    fitColumn(DBGrid5, item::Date, 800, QStringLiteral("00.00.0000"));
    fitColumn(DBGrid5, item::Code, 1100, QStringLiteral("000000"));
    fitColumn(DBGrid5, item::Price, 600, QStringLiteral("0.000,00"));
    fitColumn(DBGrid5, item::Quantity, 300, QStringLiteral("000"));
    DBGrid5->setColumnFormat(item::Price, QStringLiteral("#,##0.00"));
    DBGrid5->setColumnAlignment(item::Quantity, Qt::AlignCenter);
}

void PrivateDocuments::layoutProcedureGrid()
{
    if (!data3_->isOpen()) return;
    // Columns 1 to 3 of the procedure query are Sifra, Naziv and Cijena; their widths come from
    // the kind.
    showOnly(DBGrid3, {1, 2, 3});
    fitColumn(DBGrid3, 1, kind_.procedureWidths[0], QStringLiteral("P00000"));
    fitColumn(DBGrid3, 2, kind_.procedureWidths[1]);
    fitColumn(DBGrid3, 3, kind_.procedureWidths[2], QStringLiteral("0.000,00"));
    DBGrid3->setColumnFormat(3, QStringLiteral("#,##0.00"));
}

void PrivateDocuments::sir4()
{
    if (data4_->isOpen()) injuryinvoices::layoutDrugGrid(DBGrid4);
}

void PrivateDocuments::sir7()
{
    if (!data7_->isOpen()) return;
    // Only the institution name column is shown.
    showOnly(DBGrid7, {1});
    fitColumn(DBGrid7, 1, 5350);
}

// ---- keys and gestures ----

bool PrivateDocuments::onKeyPreview(QKeyEvent* e)
{
    // Combinations with Ctrl or Alt are left to other handlers; a handled key returns true so it
    // goes no further.
    if (e->type() != QEvent::KeyPress || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        back();
        return true;
    case Qt::Key_F1:
        guarded([this] { newDocument(); });
        return true;
    case Qt::Key_F12:
        guarded([this] { printDocument(); });
        return true;
    default:
        return false;
    }
}

bool PrivateDocuments::eventFilter(QObject* watched, QEvent* e)
{
    // A double click on the institution box clears the document's institution and is consumed;
    // every other event goes to the base class.
    if (watched == text2_ && e->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { clearInstitution(); });
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

// ---- actions ----

bool PrivateDocuments::currentIsPrinted() const
{
    // The printed flag is stored as a number and only the value 1 counts as printed.
    return data2_->isOpen() && data2_->hasRow() && data2_->value(doc::Printed).toDouble() == 1;
}

void PrivateDocuments::newDocument()
{
    if (!pelko_) return;  // the window's sources could not be opened (the user was told)
    // An invalid date stops creation before the current row is saved or anything is written.
    const QDate date = boxDate(text1_->text());
    if (!date.isValid()) {
        ui::msg(badDateText);
        return;
    }
    // Edits typed into the document that was current are kept.
    if (data2_->hasRow() && !data2_->updateRecord()) return;

    NewDocument d;
    d.prefix = core::state().practiceData.text(kind_.prefixSlot);
    // The patient's data is read from the main window's visit controls as displayed; the key is
    // parsed from its label's text.
    d.patientId = qint64(oldtext::val(visitText(QStringLiteral("Label2(3)"))));
    d.date = date;
    d.patientName = visitText(QStringLiteral("Label2(0)")) + QLatin1Char(' ') + visitText(QStringLiteral("Label2(1)"));
    d.birthDate = visitText(QStringLiteral("Label2(2)"));
    d.diagnosis = visitText(QStringLiteral("Text6"));
    // The business year is the clock's, whatever the date box holds.
    d.year = pclock::today().year();
    // addDocument returns 0 when the year has no free number left, and nothing is shown as created
    // then.
    const qint64 id = addDocument(*pelko_, kind_, d);
    if (id == 0) {
        ui::msg(QStringLiteral("Nema slobodnog broja računa u ovoj godini!"));
        return;
    }
    // Reloads the list and moves onto the new document by its key.
    reloadDocuments(QStringLiteral("ID = ?"), {id});
}

void PrivateDocuments::addItem()
{
    // An empty register has no document to add to.
    if (!pelko_ || !data2_->hasRow()) return;
    // Changing a printed document needs an extra confirmation, for institutions and items alike.
    if (currentIsPrinted() &&
        !ui::confirm(QStringLiteral("Ovaj račun je već isprintan, jeste li sigurni da ga želite promijeniti?"), changeTitle))
        return;
    // The institution tab needs no date: the name in column 1 is copied into the document and
    // saved at once.
    if (SSTab1->currentIndex() == 2) {
        if (!data7_->hasRow()) return;
        data2_->setValue(doc::Institution, data7_->value(1));
        data2_->updateRecord();
        return;
    }
    const QDate date = boxDate(text1_->text());
    if (!date.isValid()) {
        ui::msg(badDateText);
        return;
    }
    QString code;
    double price = 0;
    if (SSTab1->currentIndex() == 0) {
        if (!data3_->hasRow()) return;
        // Procedures give code and price from columns 1 and 3; drugs from columns 2 and 5 of
        // Lijekovi.
        code = data3_->value(1).toString();
        price = data3_->value(3).toDouble();
    } else {
        if (!data4_->hasRow()) return;
        code = data4_->value(2).toString();
        price = data4_->value(5).toDouble();
    }

    // Read before the transaction starts; it is the key the new item row is tied to.
    const db::Value document = currentKey();
    // The item and the new amount are one commit.
    db::Transaction tx(*pelko_);
    // data5_ holds only the current document's items, so the search stays within the document.
    // With mergesByDate, a code added on 12.03 and again on 13.03 gives two rows of quantity 1;
    // without it, one row of quantity 2.
    const bool found = kind_.mergesByDate ? data5_->findFirst(QStringLiteral("Sifra = ? AND Datum = ?"), {code, date})
                                          : data5_->findFirst(QStringLiteral("Sifra = ?"), {code});
    if (found) {
        data5_->setValue(item::Quantity, data5_->value(item::Quantity).toDouble() + 1);
        if (!data5_->updateRecord()) return;
    } else {
        if (!data5_->addNew()) return;
        data5_->setValue(item::DocumentId, document);
        data5_->setValue(item::Date, date);
        data5_->setValue(item::Code, code);
        data5_->setValue(item::Price, price);
        data5_->setValue(item::Quantity, 1);
        if (!data5_->updateRecord()) return;
        data5_->moveLast();
    }
    // Runs inside the same transaction, so the amount is computed with the item write already in
    // place.
    recomputeDocumentTotal();
    tx.commit();
}

void PrivateDocuments::recomputeDocumentTotal()
{
    // Without a current document there is no amount to rewrite.
    if (!data2_->hasRow()) return;
    // The amount comes from documentTotal for the current key and is written straight into the
    // document row.
    data2_->setValue(doc::Amount, documentTotal(*pelko_, kind_, currentKey()));
    data2_->updateRecord();
}

void PrivateDocuments::removeItem()
{
    // A row without a code is not treated as an item and is left alone.
    if (!data5_->isOpen() || !data5_->hasRow() || data5_->value(item::Code).toString().isEmpty()) return;
    if (currentIsPrinted() &&
        !ui::confirm(QStringLiteral("Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?"), changeTitle))
        return;
    const QString question = QStringLiteral("Želite li izbrisati stavku ") + data5_->value(item::Code).toString() +
                             QStringLiteral(" iz računa br. ") + label1_->text() + QStringLiteral(" za pacijenta ") +
                             data2_->value(doc::PatientName).toString();
    if (!ui::confirm(question, deleteTitle)) return;
    // The delete and the new amount are one commit, as in addItem.
    db::Transaction tx(*pelko_);
    if (!data5_->deleteCurrent()) return;
    // Stays on the last item if any are left.
    if (data5_->rowCount() > 0) data5_->moveLast();
    recomputeDocumentTotal();
    tx.commit();
}

void PrivateDocuments::deleteDocument()
{
    // An empty list has nothing to delete.
    if (!pelko_ || !data2_->hasRow()) return;
    const QString question = QStringLiteral("Želite li izbrisati račun br. ") + data2_->value(doc::Number).toString() +
                             QStringLiteral(" od ") + shownDate(data2_->value(doc::Date)) +
                             QStringLiteral(" za pacijenta ") + data2_->value(doc::PatientName).toString();
    if (!ui::confirm(question, deleteTitle)) return;
    const db::Value id = currentKey();
    {
        db::Transaction tx(*pelko_);
        // The items go before the document, inside one transaction.
        pelko_->exec(QStringLiteral("DELETE FROM %1 WHERE IDRac = ?").arg(tableName(kind_.itemTable)), {id});
        pelko_->exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tableName(kind_.documentTable)), {id});
        tx.commit();
    }
    // Pending row state of both controls is dropped, because its rows are gone; the list then
    // moves to its last document.
    data2_->cancelChanges();
    data5_->cancelChanges();
    reloadDocuments({}, {});
}

void PrivateDocuments::showInstitutions() { SSTab1->setCurrentIndex(2); }

void PrivateDocuments::clearInstitution()
{
    if (!data2_->isOpen() || !data2_->hasRow()) return;
    // An empty string is stored, not NULL.
    data2_->setValue(doc::Institution, QString());
    data2_->updateRecord();
}

void PrivateDocuments::renumber()
{
    // An empty register has nothing to renumber.
    if (!pelko_ || !data2_->hasRow()) return;
    // An empty number box gives 0, which a year without a document 0 takes.
    core::RenumberQuestions questions{data2_->value(doc::Number).toString(), data2_->value(doc::Year).toString()};
    questions.readNumber = [](const QString& typed) -> std::optional<qint64> { return typedDocumentNumber(typed); };
    questions.emptyNumberStops = false;
    questions.readYear = injuryinvoices::typedBusinessYear;
    const std::optional<core::NewNumber> answer = core::askNewNumber(questions);
    if (!answer) return;
    // The current row is written back first; if that fails, no renumbering takes place.
    if (!data2_->updateRecord()) return;
    core::renumberAndTell(*pelko_, core::NumberSequence{tableName(kind_.documentTable)}, currentKey(), *answer);
    // Finds the renumbered document again by its new number and year.
    reloadDocuments(QStringLiteral("Broj = ? AND God = ?"), {answer->number, answer->year});
}

void PrivateDocuments::monthlyList()
{
    if (!pelko_) return;
    const QString answer = ui::inputBox(QStringLiteral("Za koji mjesec želite kreirati popis izdatih privatnih računa?"),
                                        QStringLiteral("Upišite mjesec!"),
                                        fmt::formatDate(pclock::today().addDays(-15), u"MM.yyyy"));
    if (answer.isEmpty()) return;
    // Exactly two digits, a point and four digits: "03.2024" passes, "3.2024" does not.
    if (!oldtext::like(answer, QStringLiteral("##.####"), oldtext::LikeCase::Exact)) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"));
        return;
    }
    const core::PracticeData& p = core::state().practiceData;
    PracticeLines practice;
    practice.name = p.text(core::PracticeData::PracticeName);
    practice.doctor = p.text(core::PracticeData::DoctorFirstName) + QLatin1Char(' ') +
                      p.text(core::PracticeData::DoctorSurname);
    practice.address = p.text(core::PracticeData::PracticeAddress);
    practice.telephone = p.text(core::PracticeData::Telephone);
    practice.giro = p.text(core::PracticeData::Giro);
    practice.oib = p.text(core::PracticeData::Oib);
    const QStringList lines = monthlyListLines(*pelko_, answer, practice);
    // An empty result means no documents in that month, and no report is opened.
    if (lines.isEmpty()) {
        ui::msg(QStringLiteral("Nema evidentiranih privatnih računa za ") + answer);
        return;
    }
    core::showTempReport(lines);
}

void PrivateDocuments::printDocument()
{
    if (!pelko_) return;
    printCurrentDocument(*this);
    // After printing, the items grid moves to its last item.
    if (data5_->isOpen() && data5_->hasRow()) data5_->moveLast();
}

void PrivateDocuments::back()
{
    guarded([this] {
        // Writes back the current document, for example an institution typed into the box, before
        // the window is hidden; Esc comes here too.
        if (data2_->isOpen()) data2_->updateRecord();
    });
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

// ---- the two windows ----

privrac::privrac() : PrivateDocuments(invoiceKind())
{
    // The practice-data window refreshes the institution list when it is left.
    startup::settingsHooks().institutionsChanged = [] {
        // Acts only while a privrac window is loaded; otherwise the hook does nothing.
        if (auto* w = ui::loadedWindow<privrac>()) {
            if (w->Data7()->isOpen()) w->Data7()->refresh();
            w->sir7();
        }
    };
}

privrac::~privrac()
{
    // The hook is cleared with the window that set it.
    startup::settingsHooks().institutionsChanged = nullptr;
}

void installPrivateWindows()
{
    ui::registerWindow<privrac>(QStringLiteral("privrac"));
    ui::registerWindow<ponuda>(QStringLiteral("ponuda"));
    // The material window is registered with the private document windows.
    installMaterialWindow();
}

}  // namespace priv
