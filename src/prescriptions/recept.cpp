// The prescriptions window as a whole: its data sources, first use, activation,
// tabs, keys and the back action.
#include "prescriptions/recept.h"

#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"
#include "platform/ui/timer.h"
#include "prescriptions/eprescription.h"
#include "prescriptions/recept_print.h"
#include "prescriptions/shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace prescriptions {

namespace {
const QString drugSource =
    QStringLiteral("select * from Recepti where R1 <> '99' order by R1, NazivLijeka, Doza, BrJed");
}

// buildForm must run before the connections below, since every control they name is created there.
// Handlers that read the database run inside guarded, so a db::Error shows as a warning and ends
// only that handler; the rest run unwrapped.
recept::recept() : ui::Window(QStringLiteral("recept"))
{
    buildForm();
    buildMenus();

    connect(msf, &ui::FlexGrid::rowColChanged, this, [this] { guarded([this] { drugGridRowChanged(); }); });
    connect(Data2, &ui::DataControl::repositioned, this, [this] { guarded([this] { packageFormMoved(); }); });
    connect(Text1[4], &QLineEdit::textChanged, this, [this] { rebuildQuantityLine(); });
    Command1.connectAll(&QPushButton::clicked, this, [this](int i, bool) { countButton(i); });
    connect(Command3, &QPushButton::clicked, this, [this] { repetitionsButton(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { guarded([this] { findDrug(); }); });
    Text2->installEventFilter(this);
    connect(Text4, &QLineEdit::textChanged, this, [this] { diagnosisChanged(); });
    connect(Label2, &QLineEdit::textChanged, this, &recept::patientChanged);
    connect(al1, &ui::LinkLabel::clicked, this, [this] { guarded([this] { showDrugInformation(); }); });
    text5->viewport()->installEventFilter(this);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { guarded([this, tab] { tabChanged(tab); }); });
    connect(Timer2, &ui::Timer::timeout, this, [this] { guarded([this] { refreshSentPrescriptions(); }); });
    connect(al2[1], &ui::LinkLabel::clicked, this, [this] { guarded([this] { refreshSentPrescriptions(); }); });
    connect(al3, &ui::LinkLabel::clicked, this, [this] { guarded([this] { acceptSameGroupDrug(); }); });
    // Row 0 is the heading, and selecting_ is set while code moves rows itself, so only a user's
    // move on a drug line widens the selection to columns 0 to 2.
    connect(msf2, &ui::FlexGrid::rowColChanged, this, [this] {
        if (!selecting_ && msf2->row() > 0) msf2->setColSel(2);
    });
    connect(msf3, &ui::FlexGrid::gridClicked, this, [this] { guarded([this] { takeGenericNameDrug(); }); });
    connect(Text1[5], &QLineEdit::textChanged, this, [this] { guarded([this] { specialistChanged(); }); });
    connect(List2, &QListWidget::itemClicked, this, [this] { specialistChosen(); });
    EPrescriptionSender::attach(*this);
    PaperPrints::connectMenus(this);
}

recept::~recept() = default;

// A double-click in the find box empties it, which runs findDrug through textChanged. A mouse
// release on the information panel hides it. Returning true keeps either event from going further;
// every other event goes to the base window.
bool recept::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Text2 && e->type() == QEvent::MouseButtonDblClick) {
        Text2->clear();
        return true;
    }
    if (watched == text5->viewport() && e->type() == QEvent::MouseButtonRelease) {
        text5->hide();
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

// Only db::Error is caught: its message appears with a warning icon and the rest of f is skipped.
// Any other exception passes on to the caller.
void recept::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

// All four data controls use Pelko.mdb, but only Data1 and Data2 get a record source here. The
// refresh is guarded, so a table that fails to open leaves the window usable, and sirina then
// skips Data1's layout because it is not open.
void recept::onLoad()
{
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data1->setRecordSource(drugSource);
    Data2->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data2->setRecordSource(QStringLiteral("OblikLijeka"));
    Data7->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data8->setDatabaseName(QStringLiteral("Pelko.mdb"));
    // The generic names of every drug: the grid reads the first screen at once and
    // the rest of the list when it is scrolled to or searched.
    Data8->setReadInPages(true);
    DBGrid1->setDataControl(Data1);
    DBGrid2->setDataControl(Data2);
    // The price and the co-payment are money, as the chosen drug's grid shows them.
    // Set before the rows are read, so that they are read once.
    for (int c : {6, 7}) msf->setColFormat(c, QStringLiteral("#,##0.00"));
    msf->setDataControl(Data1);
    msf2->setDataControl(Data7);
    msf3->setDataControl(Data8);
    guarded([this] {
        Data1->refresh();
        Data2->refresh();
    });
    // The menus to windows this program does not have yet stay hidden.
    const std::pair<const char*, const char*> targets[] = {{"lislij", "lista"},
                                                           {"medklasbol", "mkb"},
                                                           {"magistrl", "magrp"},
                                                           {"pregrealrep", "realiziranirecepti"}};
    // Of these items, menuItems_ holds only the ones made by item() in buildMenus. "pregrealrep"
    // is an Opcije item, so it is found among the child actions by object name. An item with no
    // action under either lookup is left alone.
    for (const auto& [item, window] : targets) {
        QAction* a = menuItems_.value(QLatin1String(item));
        if (!a) a = findChild<QAction*>(QLatin1String(item));
        if (a) a->setVisible(windowExists(QLatin1String(window)));
    }
    // Form_Initialize runs after the refresh, so the column layouts see the columns just read.
    Form_Initialize();
}

void recept::Form_Initialize()
{
    sirina();
    layoutDrugGrid();
    loadIndicationsAndLetters();
}

// Form_Initialize runs even when the refresh fails, and sirina then returns at once because Data1
// is not open.
void recept::refreshDrugs()
{
    guarded([this] { Data1->refresh(); });
    Form_Initialize();
}

// Both stores are emptied first, so a second run through Form_Initialize adds no duplicate
// letters. Without Lista.mdb the warning repeats on each run and both stay empty, so composing
// finds no indication text and no agency link.
void recept::loadIndicationsAndLetters()
{
    indicationTexts.clear();
    agencyLetters.clear();
    if (!QFileInfo::exists(QStringLiteral("Lista.mdb"))) {
        ui::msg(QStringLiteral("Baza Lista.mdb nije pronađena u mapi programa. Indikacije lijekova i upozorenja "
                               "Agencije za lijekove neće se prikazivati."),
                {}, ui::Icon::Warning);
        return;
    }
    // An indication row needs at least two columns and a non-null number. A letter row needs three
    // columns. Ordering the letters by code makes the composition take the first letter of a code.
    guarded([this] {
        db::Database lista(QStringLiteral("Lista.mdb"));
        for (const auto& r : lista.rows(QStringLiteral("SELECT * FROM Indikacije ORDER BY rowid")))
            if (r.size() > 1 && !r[0].isNull()) indicationTexts.insert(int(r[0].toDouble()), r[1].toString());
        for (const auto& r : lista.rows(QStringLiteral("SELECT * FROM HalmedPisma ORDER BY Sifra")))
            if (r.size() > 2) agencyLetters.push_back({r[0].toString(), r[1].toString(), r[2].toString()});
    });
}

// Each width, hiding and format is checked against the column count, so a table with fewer columns
// gets only what it has. For example, with 7 columns: columns 0, 3 and 4 are hidden, 1 and 2 get
// 3600, and 5 and 6 get 800 and the money format. Column 7 and everything after it are skipped.
void recept::sirina()
{
    if (!Data1->isOpen()) return;
    const int n = DBGrid1->columnCount();
    auto width = [&](int c, int twips) {
        if (c < n) DBGrid1->setColumnWidthTwips(c, twips);
    };
    auto hidden = [&](int c) {
        if (c < n) DBGrid1->setColumnVisible(c, false);
    };
    hidden(0);
    width(1, 3600);
    width(2, 3600);
    hidden(3);
    hidden(4);
    width(5, 800);
    width(6, 800);
    if (n > 6) {
        DBGrid1->setColumnFormat(5, QStringLiteral("#,##0.00"));
        DBGrid1->setColumnFormat(6, QStringLiteral("#,##0.00"));
    }
    width(7, 1200);
    width(15, 4180);
    for (int c = 8; c <= 14; ++c) hidden(c);
    for (int c = 16; c < n; ++c) hidden(c);
    // The package-form grid gets its layout only once it has at least two columns: a narrow locked
    // column 0 and a wide column 1, the field packageFormText reads.
    if (Data2->isOpen() && DBGrid2->columnCount() > 1) {
        DBGrid2->setColumnWidthTwips(0, 300);
        DBGrid2->setColumnWidthTwips(1, 2800);
        DBGrid2->setColumnLocked(0, true);
    }
    DBGrid1->setColumnHeading(1, QStringLiteral("Izabrani lijek:          Naziv"));
}

// drugGridReady is false during the layout, so msf_RowColChange composes nothing while widths and
// colours change. Columns past the 23 listed widths get 0, as do the listed zeros, including
// column 1, whose ID msf_RowColChange reads.
void recept::layoutDrugGrid()
{
    drugGridReady = false;
    const int widths[] = {380, 0, 3300, 3300, 660, 2000, 800, 800, 1200, 400, 600, 0,
                          0,   0, 0,    560,  0,   0,    0,   0,   560,  0,   0};
    for (int c = 0; c < msf->cols(); ++c)
        msf->setColWidthTwips(c, c < int(std::size(widths)) ? widths[c] : 0);
    msf->setUpdatesEnabled(false);
    colourRows(msf, 10, 19, 22);
    msf->setUpdatesEnabled(true);
    // Clearing composedRow_ lets the next row change compose again, even on the row that was
    // composed before the layout.
    composedRow_ = -1;
    drugGridReady = true;
}

// The grid's column count must exceed both rpCol and bojaCol, or any colouring is removed. Inside
// the callback a missing column reads as empty text. The background is set only when shortageCol
// is above 0 and holds text, so any other line keeps its own background.
void recept::colourRows(ui::FlexGrid* grid, int rpCol, int bojaCol, int shortageCol)
{
    if (grid->cols() <= std::max(rpCol, bojaCol)) {
        grid->setLineColours(nullptr);
        return;
    }
    // A line takes its colours when it is read: the grid reads only the lines shown.
    grid->setLineColours([rpCol, bojaCol, shortageCol](const std::vector<ui::FlexGridModel::Cell>& line, QColor& fore,
                                                       QColor& back) {
        const auto text = [&line](int c) { return c >= 0 && c < int(line.size()) ? line[size_t(c)].text : QString(); };
        fore = drugRowColour(text(rpCol), text(bojaCol));
        if (shortageCol > 0 && shortageCol < int(line.size()) && !line[size_t(shortageCol)].text.isEmpty())
            back = shortageBackground;
    });
}

// Each activation starts over: the find box is empty, the Prim. and Sek. boxes are off, and tab 0
// is shown. Emptying a box that held text runs findDrug, which also stops Timer2. Moving Data2 to
// its first form runs packageFormMoved, which recomposes only when that position differs from the
// last one composed.
void recept::onActivate()
{
    Text2->setFocus();
    Text2->clear();
    Check1[0]->setChecked(false);
    Check1[1]->setChecked(false);
    SSTab1->setCurrentIndex(0);
    guarded([this] {
        if (Data2->isOpen() && Data2->rowCount() > 0) Data2->moveFirst();
    });
}

// Tab 1 polls the sent prescriptions every 10 seconds and refreshes at once. Every other tab stops
// the poll. Tab 2 is rebuilt on each visit, while tab 3 is loaded only while genericListLoaded is
// false.
void recept::tabChanged(int tab)
{
    Text2->setFocus();
    if (tab == 0 && msf->row() > 0) msf->setColSel(2);
    if (tab == 1) {
        Timer2->setEnabled(true);
        refreshSentPrescriptions();
    } else {
        Timer2->setEnabled(false);
    }
    if (tab == 2) showSameGroupDrugs();
    if (tab == 3 && !genericListLoaded) loadGenericNameList();
}

// The first Escape only closes the information panel; a later one hides the specialist list and
// goes back. F12 and F9 run the print and heading menu items. These keys count as handled even
// when the item is missing, and any other key is not consumed.
bool recept::onKeyPreview(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        if (text5->isVisible()) {
            text5->hide();
            return true;
        }
        if (List2->isVisible()) List2->hide();
        back();
        return true;
    case Qt::Key_F12:
        if (QAction* a = menuItems_.value(QStringLiteral("ispi"))) a->trigger();
        return true;
    case Qt::Key_F9:
        if (QAction* a = menuItems_.value(QStringLiteral("zagl"))) a->trigger();
        return true;
    default:
        return false;
    }
}

// Text1[5] is emptied, so the specialist is not kept for the next opening. With opener code 6 the
// chart is shown; otherwise, or when the chart window does not exist, the main window is. The
// window hides even when neither exists.
void recept::back()
{
    Text1[5]->clear();
    ui::Window* target = nullptr;
    if (core::state().chooserReturnCode == 6) target = ui::windowByName(QStringLiteral("karton"));
    if (!target) target = ui::windowByName(QStringLiteral("prijem"));
    if (target) target->showWindow();
    hide();
}

// Setting Label2 runs patientChanged through its textChanged connection, so a new patient clears
// the marks before the diagnosis is set.
void recept::handOver(const QString& patientId, const QString& diagnosis)
{
    Label2->setText(patientId);
    Text4->setText(diagnosis);
}

QString recept::patientId() const { return Label2->text(); }

// For example, patient A then B clears Text9, the four combos and Text10, while A then A keeps
// them. The first patient after start clears nothing, because lastPatient_ is still empty.
void recept::patientChanged(const QString& id)
{
    // The marks of a prescription belong to its patient: an injury report number or
    // an urgency never passes to the next patient.
    if (id.isEmpty()) return;
    if (!lastPatient_.isEmpty() && id != lastPatient_) {
        Text9->clear();
        for (QComboBox* c : Combo1) c->setCurrentIndex(0);
        Text10->clear();
    }
    lastPatient_ = id;
}

QColor recept::listMarkerColour() const { return Shape1->fillColor(); }

DrugList recept::chosenDrugList() const { return listOfColour(Shape1->fillColor()); }

// A new EPrescriptionSender is made on this window for every refresh, whether it comes from the
// tab, the link or Timer2.
void recept::refreshSentPrescriptions() { EPrescriptionSender(*this).refreshSentPrescriptions(); }

}  // namespace prescriptions
