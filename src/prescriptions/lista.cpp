/*
 * A chooser window over Lista.mdb that shows either the drugs on prescription or all drugs. It
 * sorts by a clicked column and finds by brand name while text is typed. It copies the current row
 * into the Recepti or Lijekovi table of Pelko.mdb. Each filter or sort change rebuilds Data1's
 * record source, refreshes it and lays out the grid again. Database errors from these actions go
 * through guarded and show as warnings. Escape and Povratak hide it and show recept or prijem, as
 * core::state().chooserReturnCode selects.
 */
#include "prescriptions/lista.h"

#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "prescriptions/druglist.h"
#include "prescriptions/recept.h"
#include "startup/opcipodaci.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace prescriptions {

namespace {
// Drugs on prescription are the rows whose Indik begins with "R".
const QString onPrescription = QStringLiteral("SELECT * FROM LISTA WHERE left(Indik,1) = 'R'");
const QString defaultOrder = QStringLiteral(" order by R1, Zasticeno_ime_lijeka");
const QColor allDrugsBackground(255, 224, 240);

// A decimal comma is turned into a point first, so "12,50" counts as a number; Null never does.
bool isNumber(const db::Value& v)
{
    return !v.isNull() && oldtext::isNumeric(v.toString().replace(u',', u'.'));
}
}  // namespace

lista::lista() : ui::Window(QStringLiteral("lista"))
{
    setWindowTitle(QStringLiteral("LISTA LIJEKOVA"));
    resize(1150, 700);
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    // Index 0 starts checked, which matches the prescription-only source that onLoad sets.
    Option1 = ui::ControlArray<QRadioButton>(this, QStringLiteral("Option1"), 0, 1);
    Option1[0]->setText(QStringLiteral("Prikaz samo lijekova na recept"));
    Option1[1]->setText(QStringLiteral("Prikaz svih lijekova"));
    Option1[0]->setChecked(true);
    top->addWidget(Option1[0]);
    top->addWidget(Option1[1]);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("PRONAĐI"), this));
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setFixedWidth(260);
    // The filter gives the find box its double-click and Enter handling.
    Text1->installEventFilter(this);
    top->addWidget(Text1);
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    root->addWidget(DBGrid1, 1);

    QMenu* opc = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(opc, QStringLiteral("prlisprac"), QStringLiteral("Prebaci lijek za ispis računa")),
            &QAction::triggered, this, [this] { copyToInvoices(); });
    connect(ui::addMenuItem(opc, QStringLiteral("preblisprec"), QStringLiteral("Prebaci lijek za ispis recepta")),
            &QAction::triggered, this, [this] { copyToPrescriptions(); });
    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, [this] { this->back(); });

    // Every user action runs through guarded, so a database error becomes a message and the window
    // stays open.
    for (QRadioButton* o : Option1)
        connect(o, &QRadioButton::clicked, this, [this] { guarded([this] { filterChanged(); }); });
    connect(DBGrid1, &ui::DataGrid::headClicked, this, [this](int c) { guarded([this, c] { sortBy(c); }); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { guarded([this] { findFirst(); }); });
}

// Only db::Error is caught; any other exception goes on to the caller.
void lista::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void lista::onLoad()
{
    // The source is set and the grid is bound before the file check; when the file is missing,
    // only the refresh and the column layout are skipped.
    Data1->setDatabaseName(QStringLiteral("Lista.mdb"));
    Data1->setRecordSource(onPrescription + defaultOrder);
    DBGrid1->setDataControl(Data1);
    if (!QFileInfo::exists(QStringLiteral("Lista.mdb"))) {
        ui::msg(QStringLiteral("Baza Lista.mdb nije pronađena u mapi programa."), {}, ui::Icon::Warning);
        return;
    }
    guarded([this] { Data1->refresh(); });
    layoutDrugGrid();
}

void lista::onActivate()
{
    // The brand name is typed as soon as the list shows.
    Text1->setFocus();
}

void lista::layoutDrugGrid()
{
    // Widths are in twips. Column 5 keeps its default width, and any column beyond the grid's
    // count is skipped.
    const std::pair<int, int> widths[] = {{0, 1770}, {1, 1230}, {2, 500}, {3, 500}, {4, 1800},
                                          {6, 700},  {7, 700},  {8, 1200}, {9, 500}, {10, 800}};
    for (const auto& [c, w] : widths)
        if (c < DBGrid1->columnCount()) DBGrid1->setColumnWidthTwips(c, w);
    // The prices and the co-payment are money, shown as every grid of the program shows it.
    for (int c : {6, 7, 14})
        if (c < DBGrid1->columnCount()) DBGrid1->setColumnFormat(c, QStringLiteral("#,##0.00"));
}

bool lista::prescriptionOnly() const { return Option1[0]->isChecked(); }

void lista::filterChanged()
{
    QPalette p = DBGrid1->palette();
    // A pink background marks the view of all drugs.
    p.setColor(QPalette::Base, prescriptionOnly() ? QColor(Qt::white) : allDrugsBackground);
    DBGrid1->setPalette(p);
    // Changing the filter drops any column sort and goes back to the default order.
    Data1->setRecordSource((prescriptionOnly() ? onPrescription : QStringLiteral("SELECT * FROM LISTA")) +
                           defaultOrder);
    Data1->refresh();
    layoutDrugGrid();
}

void lista::sortBy(int column)
{
    if (!Data1->isOpen() || column < 0 || column >= Data1->fieldCount()) return;
    const QString field = Data1->fieldName(column);
    // Dopl sorts descending with the brand name as tie-break; every other field sorts ascending on
    // itself alone.
    const QString suffix = field == u"Dopl" ? QStringLiteral(" desc, Zasticeno_ime_lijeka asc") : QString();
    const QString base = prescriptionOnly() ? onPrescription + QStringLiteral(" order by ")
                                            : QStringLiteral("SELECT * FROM lista order by ");
    Data1->setRecordSource(base + db::quoteName(field) + suffix);
    Data1->refresh();
    layoutDrugGrid();
}

void lista::findFirst()
{
    // When a bracket is left open, nothing is searched and the current row stays.
    if (!Data1->isOpen() || !isValidPattern(Text1->text())) return;
    const BeginsWith find = beginsWithCriterion(QStringLiteral("Zasticeno_ime_lijeka"), Text1->text());
    Data1->findFirst(find.criterion, find.params);
}

void lista::findNext()
{
    if (!Data1->isOpen() || !Data1->hasRow() || !isValidPattern(Text1->text())) return;
    const BeginsWith find = beginsWithCriterion(QStringLiteral("Zasticeno_ime_lijeka"), Text1->text());
    const QString& criterion = find.criterion;
    const db::Params& p = find.params;
    if (Data1->findNext(criterion, p)) return;
    // Round again from the first row; the first row itself is not tested.
    const int at = Data1->position();
    Data1->moveFirst();
    if (!Data1->findNext(criterion, p)) Data1->setPosition(at);
}

bool lista::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Text1) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // Clearing fires textChanged, so findFirst runs with an empty text, which matches the
            // first row.
            Text1->clear();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                guarded([this] { findNext(); });
                return true;
            }
        }
    }
    return ui::Window::eventFilter(watched, e);
}

bool lista::onKeyPreview(QKeyEvent* e)
{
    // Escape is consumed here and does the same as Povratak.
    if (e->key() == Qt::Key_Escape) {
        back();
        return true;
    }
    return false;
}

void lista::back()
{
    // Code 2 returns to recept; any other code returns to prijem.
    ui::Window* target = ui::windowByName(core::state().chooserReturnCode == 2 ? QStringLiteral("recept")
                                                                               : QStringLiteral("prijem"));
    if (target) target->showWindow();
    hide();
}

void lista::copyToPrescriptions()
{
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    // A field index past the row's width reads as Null, not as an error.
    const auto col = [this](int i) { return i < Data1->fieldCount() ? Data1->value(i) : db::Value(); };
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        const auto names = pelko.columns(QStringLiteral("Recepti"));
        auto name = [&](int pos) { return db::quoteName(names.at(size_t(pos)).name); };
        db::Transaction tx(pelko);
        // Recepti rows are matched by Sifra from column 8; when there are several, the one with
        // the lowest ID is updated.
        const db::Value id =
            pelko.scalar(QStringLiteral("SELECT ID FROM Recepti WHERE Sifra = ? ORDER BY ID LIMIT 1"), {col(8)});
        // Fields 1, 2, 5, 6, 7, 9 and 10; the price and co-payment only when they are numbers.
        QStringList fields{name(1), name(2)};
        db::Params values{col(0), col(4)};
        if (isNumber(col(7))) {
            fields << name(5);
            values.push_back(col(7));
        }
        if (isNumber(col(14))) {
            fields << name(6);
            values.push_back(col(14));
        }
        // A value that is not a number leaves its field out, so an update keeps the stored price
        // or co-payment.
        fields << name(7) << name(9) << name(10);
        values.push_back(col(8));
        values.push_back(col(2));
        values.push_back(col(16));
        if (id.isNull()) {
            // A new row is shown in the prescriptions window: R1 holds the empty text.
            pelko.exec(QStringLiteral("INSERT INTO Recepti (%1, R1) VALUES (%2, '')")
                           .arg(fields.join(u','), QStringList(fields.size(), QStringLiteral("?")).join(u',')),
                       values);
        } else {
            QStringList set;
            for (const QString& f : fields) set << f + QStringLiteral(" = ?");
            // The id goes last, where it binds the WHERE marker that follows the SET markers.
            values.push_back(id);
            pelko.exec(QStringLiteral("UPDATE Recepti SET %1 WHERE ID = ?").arg(set.join(u',')), values);
        }
        tx.commit();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Lijek nije prebačen: ") + e.message(), {}, ui::Icon::Warning);
        return;
    }
    // The prescriptions window reloads its drugs only if it is already loaded.
    if (auto* rx = ui::loadedWindow<recept>()) rx->refreshDrugs();
    ui::msg(QStringLiteral("Lijek je uspješno prebačen!"));
}

void lista::copyToInvoices()
{
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    const auto col = [this](int i) { return i < Data1->fieldCount() ? Data1->value(i) : db::Value(); };
    bool added = false;
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        const auto names = pelko.columns(QStringLiteral("Lijekovi"));
        auto name = [&](int pos) { return db::quoteName(names.at(size_t(pos)).name); };
        db::Transaction tx(pelko);
        // Nothing is added when Lijekovi already has the Sifra; the existing row is not updated,
        // and the closing message still shows.
        if (pelko.scalar(QStringLiteral("SELECT count(*) FROM Lijekovi WHERE Sifra = ?"), {col(8)}).toInt() == 0) {
            // Lijekovi's columns 1, 2, 4 and 5 take the list's columns 0, 8, 4 and 6.
            pelko.exec(QStringLiteral("INSERT INTO Lijekovi (%1, %2, %3, %4) VALUES (?, ?, ?, ?)")
                           .arg(name(1), name(2), name(4), name(5)),
                       {col(0), col(8), col(4), col(6)});
            added = true;
        }
        tx.commit();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Lijek nije prebačen: ") + e.message(), {}, ui::Icon::Warning);
        return;
    }
    if (added) {
        // The windows that show the price list read it again, in this order; one not
        // opened yet reads it when it opens.
        if (ui::Window* w = ui::loadedWindow(QStringLiteral("opcipodaci"))) {
            // When the window is an opcipodaci, it is called directly. Any other window is reached
            // through its Data6 and by the method name, which does nothing unless it has an
            // invokable Form_Initialize.
            if (auto* settings = dynamic_cast<startup::opcipodaci*>(w)) {
                guarded([settings] { settings->Data6()->refresh(); });
                settings->Form_Initialize();
            } else {
                if (auto* d = w->findChild<ui::DataControl*>(QStringLiteral("Data6"))) guarded([d] { d->refresh(); });
                QMetaObject::invokeMethod(w, "Form_Initialize");
            }
        }
        // Each invoice window is created (hidden) when it does not exist yet.
        for (const char* name : {"osrac", "privrac", "ozljnaradu"}) {
            ui::Window* w = ui::windowByName(QLatin1String(name));
            if (!w) continue;
            if (auto* d = w->findChild<ui::DataControl*>(QStringLiteral("Data4"))) guarded([d] { d->refresh(); });
            // sir4 is called by name through the meta-object system, and a window without it is
            // left as it is.
            QMetaObject::invokeMethod(w, "sir4");
        }
    }
    ui::msg(QStringLiteral("Lijek je prebačen!"));
}

}  // namespace prescriptions
