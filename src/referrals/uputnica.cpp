/*
 * Runs the window for filling in and printing paper referrals. The left form holds the referral
 * fields (Text1, combo1, Text3, the marks and the date check). The right tab widget holds three
 * grids bound to Data1–Data3 over Pelko.mdb: activities or institutions, procedures from one of
 * three tables, and saved templates. Picking a row copies its values into the form and raises a
 * count column in that row. The print paths read the form into PaperReferralEntries, hand the
 * values to print::handOver and, only after a successful print, log the referral. Edits and
 * deletes in the grids stay off until the matching Opcije item sets its flag.
 */
#include "referrals/uputnica.h"

#include "core/state/sharedstate.h"
#include "core/visitslots/visitslots.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "referrals/booking.h"
#include "referrals/laboratuputn.h"
#include "referrals/paperreferralprint.h"
#include "referrals/referralform.h"
#include "referrals/referrallog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace referrals {

namespace {

// Pelko.mdb backs all three grids and template saving; Lista.mdb is opened only by Trazidg for the
// MKB table.
const QString pelkoFile = QStringLiteral("Pelko.mdb");
const QString listaFile = QStringLiteral("Lista.mdb");
const QString allActivities = QStringLiteral("select * from Djelatnosti order by Broj desc");
const QString allInstitutions = QStringLiteral("select * from Ustanove order by Broj desc, NazivUstanove");
const QString allTemplates = QStringLiteral("select * from PredlozakUputnice order by Naziv");
// The procedure tables of the options "Najčešći postupci", "Lab. postupci" and "Svi postupci".
const char* const procedureTables[3] = {"PostupciCesti", "PostupciLab", "PostupciSvi"};
// Indexed like procedureTables, so loadProcedures and searchChanged tint the procedure grid by the
// checked option.
const QColor listBackgrounds[3] = {QColor(255, 255, 255), QColor(0xF0, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xE0)};
const QColor institutionBackground(0xF0, 0xF0, 0xFF);
const QColor navy(0x00, 0x00, 0x80);
const QColor red(0xFF, 0x00, 0x00);
// Where the caret goes after a pick: past the end of any request text.
constexpr int caretAfterPick = 250;

// Sets both background and text colour; setTextColour below changes only the text, so a search can
// turn the text red and keep the list's background.
void paint(ui::DataGrid* g, const QColor& background, const QColor& text)
{
    QPalette pal = g->palette();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Text, text);
    g->setPalette(pal);
}

void setTextColour(ui::DataGrid* g, const QColor& text)
{
    QPalette pal = g->palette();
    pal.setColor(QPalette::Text, text);
    g->setPalette(pal);
}

// Wraps the text from oldtext::likeLiteral in '*' on both sides, so a search for "kard" becomes
// "*kard*" and matches names containing it anywhere.
QString anywhere(const QString& text) { return u'*' + oldtext::likeLiteral(text) + u'*'; }

}  // namespace

// Builds widgets and menus only; the data controls get their database and queries later, in
// onLoad.
uputnica::uputnica() : ui::Window(QStringLiteral("uputnica"))
{
    setWindowTitle(QStringLiteral("Uputnice"));
    resize(1250, 820);
    buildForm();
    buildMenus();
}

void uputnica::buildForm()
{
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    auto* form = new QGridLayout;
    body->addLayout(form, 0);
    // The Text1 indices do not follow the screen order: 0 activity code, 1 activity name, 7
    // institution code, 3 institution name, 4 MKB code, 5 diagnosis text, 6 note, 2 therapy note.
    // entriesOf and the pick methods rely on this mapping.
    for (int i = 0; i < 8; ++i) Text1[i] = ui::make<QLineEdit>(this, ui::indexedName(QStringLiteral("Text1"), i));
    auto* Command2_0 = ui::make<QPushButton>(this, QStringLiteral("Command2(0)"), QStringLiteral("Izbor djelatnosti"));
    auto* Command2_1 =
        ui::make<QPushButton>(this, QStringLiteral("Command2(1)"), QStringLiteral("Izbor ustanove (nije obvezno)"));
    int row = 0;
    auto caption = [this](const QString& t) { return new QLabel(t, this); };
    form->addWidget(Command2_0, row, 0);
    form->addWidget(Text1[0], row++, 1);
    form->addWidget(caption(QStringLiteral("Djelatnost (upućuje se)")), row, 0);
    form->addWidget(Text1[1], row++, 1, 1, 2);
    form->addWidget(Command2_1, row, 0);
    form->addWidget(caption(QStringLiteral("Šifra ustanove")), row, 1);
    form->addWidget(Text1[7], row++, 2);
    form->addWidget(caption(QStringLiteral("Naziv ustanove")), row, 0);
    form->addWidget(Text1[3], row++, 1, 1, 2);
    form->addWidget(caption(QStringLiteral("Dg. (MKB)")), row, 0);
    form->addWidget(Text1[4], row++, 1);
    form->addWidget(caption(QStringLiteral("Dg. - tekstualni opis ")), row, 0);
    form->addWidget(Text1[5], row++, 1, 1, 2);
    form->addWidget(caption(QStringLiteral("Vrsta uputnice - izbor postupaka")), row, 0);
    combo1 = ui::make<QComboBox>(this, QStringLiteral("combo1"));
    combo1->addItems(paperReferralKinds());
    // Starts with no kind chosen; entriesOf then reports the kind as -1 because the combo text is
    // empty.
    combo1->setCurrentIndex(-1);
    form->addWidget(combo1, row++, 1, 1, 2);
    form->addWidget(caption(QStringLiteral("Molim traži se")), row, 0);
    Text3 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text3"));
    Text3->setMaximumHeight(110);
    // The filter goes on the viewport because that is where the text edit's mouse events arrive; a
    // double-click there clears the request.
    Text3->viewport()->installEventFilter(this);
    form->addWidget(Text3, row++, 1, 1, 2);
    auto* saveLink = ui::make<ui::LinkLabel>(this, QStringLiteral("al1"), QStringLiteral("Spremi kao predložak"));
    auto* templateLink = ui::make<ui::LinkLabel>(this, QStringLiteral("al2"), QStringLiteral("Izbor predloška"));
    form->addWidget(saveLink, row, 1);
    form->addWidget(templateLink, row++, 2);
    form->addWidget(caption(QStringLiteral("Napomena")), row, 0);
    form->addWidget(Text1[6], row++, 1, 1, 2);
    form->addWidget(caption(QStringLiteral("Napomena o terapiji")), row, 0);
    form->addWidget(Text1[2], row++, 1, 1, 2);
    auto* marks = new QGroupBox(this);
    auto* marksRow = new QHBoxLayout(marks);
    const char* markCaptions[3] = {"Bez oznake", "Prvi pregled", "Kontrolni pregled"};
    for (int i = 0; i < 3; ++i) {
        Option2[i] = ui::make<QRadioButton>(marks, ui::indexedName(QStringLiteral("Option2"), i),
                                            QString::fromUtf8(markCaptions[i]));
        marksRow->addWidget(Option2[i]);
    }
    Option2[0]->setChecked(true);
    form->addWidget(marks, row++, 0, 1, 3);
    Check1 = ui::make<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("Bez datuma"));
    form->addWidget(Check1, row, 0);
    // Hidden, but its text is read by both print paths as the patient id for the referral log.
    Label9 = ui::make<QLabel>(this, QStringLiteral("Label9"));
    Label9->hide();
    form->addWidget(Label9, row++, 1);
    auto* Command1 =
        ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("LABORATORIJSKA UPUTNICA"));
    form->addWidget(Command1, row++, 0, 1, 3);
    // Stretching the row after the last one keeps the form packed at the top.
    form->setRowStretch(row, 1);

    auto* lists = new QVBoxLayout;
    body->addLayout(lists, 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(caption(QStringLiteral("Pronađi")));
    Text2 = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    searchRow->addWidget(Text2, 1);
    auto* Command4 = ui::make<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("»"));
    Command4->setToolTip(QStringLiteral("Izbor označenog retka"));
    searchRow->addWidget(Command4);
    lists->addLayout(searchRow);

    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Data3 = new ui::DataControl(this, QStringLiteral("Data3"));
    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    auto* listPage = new QWidget(SSTab1);
    DBGrid1 = ui::make<ui::DataGrid>(listPage, QStringLiteral("DBGrid1"));
    (new QVBoxLayout(listPage))->addWidget(DBGrid1);
    SSTab1->addTab(listPage, QStringLiteral("Djelatnosti i ustanove"));
    auto* procedurePage = new QWidget(SSTab1);
    auto* procedureLayout = new QVBoxLayout(procedurePage);
    auto* options = new QHBoxLayout;
    const char* optionCaptions[3] = {"Najčešći postupci", "Lab. postupci", "Svi postupci"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = ui::make<QRadioButton>(procedurePage, ui::indexedName(QStringLiteral("Option1"), i),
                                            QString::fromUtf8(optionCaptions[i]));
        options->addWidget(Option1[i]);
        // Each option reloads the procedure grid from its own table, with the option's index
        // passed through to procedureTables and listBackgrounds.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { loadProcedures(i); });
    }
    Option1[0]->setChecked(true);
    procedureLayout->addLayout(options);
    DBGrid2 = ui::make<ui::DataGrid>(procedurePage, QStringLiteral("DBGrid2"));
    procedureLayout->addWidget(DBGrid2, 1);
    SSTab1->addTab(procedurePage, QStringLiteral("Postupci"));
    auto* templatePage = new QWidget(SSTab1);
    DBGrid3 = ui::make<ui::DataGrid>(templatePage, QStringLiteral("DBGrid3"));
    (new QVBoxLayout(templatePage))->addWidget(DBGrid3);
    SSTab1->addTab(templatePage, QStringLiteral("Predlošci"));
    lists->addWidget(SSTab1, 1);
    // Lets eventFilter catch the Delete key on each grid.
    for (ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid3}) g->installEventFilter(this);

    connect(Command2_0, &QPushButton::clicked, this, &uputnica::showActivities);
    connect(Command2_1, &QPushButton::clicked, this, &uputnica::showInstitutions);
    connect(Command4, &QPushButton::clicked, this, &uputnica::pick);
    connect(Command1, &QPushButton::clicked, this, [this] { ui::openFrom(this, ui::window<laboratuputn>()); });
    connect(DBGrid1, &ui::DataGrid::gridDoubleClicked, this, &uputnica::pickListRow);
    connect(DBGrid2, &ui::DataGrid::gridDoubleClicked, this, &uputnica::pickProcedure);
    connect(DBGrid3, &ui::DataGrid::gridDoubleClicked, this, &uputnica::pickTemplate);
    // activated fires on user choices only, so the setCurrentIndex calls in pickTemplate and
    // allowProcedureChanges do not reach kindChanged through this signal; they call it directly.
    connect(combo1, &QComboBox::activated, this, &uputnica::kindChanged);
    connect(Text2, &QLineEdit::textChanged, this, &uputnica::searchChanged);
    // Every edit of the MKB field runs diagnosisChanged, including the upper-casing that Trazidg
    // does itself.
    connect(Text1[4], &QLineEdit::textChanged, this, &uputnica::diagnosisChanged);
    connect(saveLink, &ui::LinkLabel::clicked, this, &uputnica::saveTemplate);
    connect(templateLink, &ui::LinkLabel::clicked, this, [this] { SSTab1->setCurrentIndex(TemplatesTab); });
}

void uputnica::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The same print is reachable by F11 through onKeyPreview.
    QAction* printItem = bar->addAction(QStringLiteral("    Ispis (F11)    "));
    printItem->setObjectName(QStringLiteral("ispis"));
    connect(printItem, &QAction::triggered, this, &uputnica::printForm);
    QMenu* white = ui::addMenu(bar, QStringLiteral("bijela"), QStringLiteral("    Bijela uputnica    "));
    connect(ui::addMenuItem(white, QStringLiteral("bijelaskz"), QStringLiteral("Ispis bijele SKZ uputnice")),
            &QAction::triggered, this, [this] { printWhite(false); });
    connect(ui::addMenuItem(white, QStringLiteral("bijelalab"), QStringLiteral("Ispis bijele lab. uputnice")),
            &QAction::triggered, this, [this] { printWhite(true); });
    QAction* booking = bar->addAction(QStringLiteral("    E - naručivanje    "));
    booking->setObjectName(QStringLiteral("enaruc"));
    // The e-booking window receives the MKB code currently in the diagnosis field.
    connect(booking, &QAction::triggered, this, [this] { openEBooking(this, Text1[4]->text()); });
    QMenu* options = ui::addMenu(bar, QStringLiteral("opcije"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(options, QStringLiteral("promjenapostupaka"), QStringLiteral("Omogući promjenu postupaka")),
            &QAction::triggered, this, &uputnica::allowProcedureChanges);
    connect(ui::addMenuItem(options, QStringLiteral("promjenadjelatnosti"),
                            QStringLiteral("Omogući promjenu djelatnosti i ustanova")),
            &QAction::triggered, this, &uputnica::allowListChanges);
    connect(ui::addMenuItem(options, QStringLiteral("promjenapredlozaka"), QStringLiteral("Omogući promjenu predložaka")),
            &QAction::triggered, this, &uputnica::allowTemplateChanges);
    QAction* back = bar->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &uputnica::back);
}

// Database names are set before the grids are bound and before any query runs. The column layout
// of the lower grids is applied only after both have been filled.
void uputnica::onLoad()
{
    Data1->setDatabaseName(pelkoFile);
    Data2->setDatabaseName(pelkoFile);
    Data3->setDatabaseName(pelkoFile);
    DBGrid1->setDataControl(Data1);
    DBGrid2->setDataControl(Data2);
    DBGrid3->setDataControl(Data3);
    for (ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid3}) g->setAllowUpdate(false);
    loadProcedures(0);
    requery(Data3, allTemplates);
    layoutLowerGrids();
}

// Each activation switches the list back to activities and resets the mark and the date check. It
// leaves the text fields as they were; bris clears those.
void uputnica::onActivate()
{
    showActivities();
    Option2[0]->setChecked(true);
    Check1->setChecked(false);
}

// Returning true consumes F11, so it reaches nothing else.
bool uputnica::onKeyPreview(QKeyEvent* e)
{
    if (e->type() == QEvent::KeyPress && e->key() == Qt::Key_F11) {
        printForm();
        return true;
    }
    return false;
}

bool uputnica::eventFilter(QObject* watched, QEvent* e)
{
    // A double-click anywhere in the request text empties it at once, with no confirmation.
    if (e->type() == QEvent::MouseButtonDblClick && watched == Text3->viewport()) {
        Text3->clear();
        return true;
    }
    // Delete removes a row only in a grid whose unlock flag is set; otherwise the event falls
    // through to the base filter and the grid handles it normally.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        if (watched == DBGrid1 && listsEditable_) {
            deleteRow(DBGrid1, Data1);
            return true;
        }
        if (watched == DBGrid2 && proceduresEditable_) {
            deleteRow(DBGrid2, Data2);
            return true;
        }
        if (watched == DBGrid3 && templatesEditable_) {
            deleteRow(DBGrid3, Data3);
            return true;
        }
    }
    return ui::Window::eventFilter(watched, e);
}

// Goes back to "karton" when the shared chooser return code is 6 and that window exists, otherwise
// to "prijem". The window hides itself even when neither target is found.
void uputnica::back()
{
    ui::Window* target = nullptr;
    if (core::state().chooserReturnCode == 6) target = ui::windowByName(QStringLiteral("karton"));
    if (!target) target = ui::windowByName(QStringLiteral("prijem"));
    if (target) target->showWindow();
    hideWindow();
}

// ---- the referral ----

void uputnica::bris()
{
    // Clears fields 0–6 and the request. The institution code in Text1[7], the kind combo, the
    // marks and the date check stay as they are.
    for (int i = 0; i <= 6; ++i) Text1[i]->clear();
    Text3->clear();
}

void uputnica::diagnosisChanged(const QString& text)
{
    // lookingUp_ is set while Trazidg rewrites the field, so the textChanged raised by its own
    // setText does not start a second lookup.
    if (lookingUp_) return;
    // Only text that matches "?##.#" or "?##" triggers a lookup; partial codes typed on the way
    // there are ignored.
    if (!oldtext::like(text, u"?##.#") && !oldtext::like(text, u"?##")) return;
    Trazidg();
}

void uputnica::Trazidg()
{
    lookingUp_ = true;
    const QString code = Text1[4]->text().toUpper();
    // setText runs only when upper-casing changed the text, which avoids a needless extra
    // textChanged; the caret is then moved back to the end.
    if (code != Text1[4]->text()) Text1[4]->setText(code);
    Text1[4]->setCursorPosition(int(code.size()));
    lookingUp_ = false;
    try {
        db::Database lista(listaFile);
        // Takes at most one row, matched on the upper-cased code. With no row, the description is
        // cleared. When the row's third column is missing or null, the description is left as
        // typed.
        const auto rows = lista.rows(QStringLiteral("select * from MKB where Sifra = ? limit 1"), {code});
        if (rows.empty())
            Text1[5]->clear();
        else if (rows.front().size() > 2 && !rows.front().at(2).isNull())
            Text1[5]->setText(rows.front().at(2).toString());
    } catch (const db::Error&) {
        // Told once a run: the lookup runs at every complete code typed.
        if (listaWarned_) return;
        listaWarned_ = true;
        ui::msg(QStringLiteral("Baza Lista.mdb nije dostupna: opis dijagnoze nije moguće potražiti. Opis možete "
                               "upisati sami."),
                {}, ui::Icon::Warning);
    }
}

void uputnica::appendRequest(const QString& text)
{
    // Joins picks with ", ": a request "KKS" followed by a pick of "CRP" becomes "KKS, CRP".
    const QString request = Text3->toPlainText();
    Text3->setPlainText(request.isEmpty() ? text : request + QStringLiteral(", ") + text);
    QTextCursor c = Text3->textCursor();
    // The caret position is clamped to the text length, so a 40-character request puts the caret
    // at 40.
    c.setPosition(qMin(caretAfterPick, int(Text3->toPlainText().size())));
    Text3->setTextCursor(c);
}

// ---- lists ----

bool uputnica::requery(ui::DataControl* data, const QString& source, const db::Params& params)
{
    // Database errors are shown as a warning and give false; true comes only from a successful
    // refresh. The callers shown here ignore the result.
    try {
        data->setRecordSource(source, params);
        return data->refresh();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Popis nije moguće učitati iz baze Pelko.mdb.\n\n") + e.message(), {}, ui::Icon::Warning);
    }
    return false;
}

bool uputnica::activitiesShown() const
{
    // Recognises the activity list by its second field being "Djelatnost". searchChanged tests the
    // first field, "SifraDjelatnosti", for the same purpose.
    return Data1->isOpen() && Data1->fieldCount() > 1 && Data1->fieldName(1) == QLatin1String("Djelatnost");
}

void uputnica::layoutListGrid(bool activities)
{
    // Widths are in twips. Activities show the code column at 1150 and the name at 7350.
    // Institutions hide column 0 and give those widths to columns 1 and 2.
    if (activities) {
        DBGrid1->setColumnVisible(0, true);
        DBGrid1->setColumnWidthTwips(0, 1150);
        DBGrid1->setColumnWidthTwips(1, 7350);
        paint(DBGrid1, Qt::white, navy);
    } else {
        DBGrid1->setColumnVisible(0, false);
        DBGrid1->setColumnWidthTwips(1, 1150);
        DBGrid1->setColumnWidthTwips(2, 7350);
        paint(DBGrid1, institutionBackground, navy);
    }
}

void uputnica::layoutLowerGrids()
{
    // Column 3 of the template grid holds the kind index that pickTemplate reads; it is hidden
    // rather than dropped.
    DBGrid2->setColumnVisible(0, false);
    DBGrid2->setColumnWidthTwips(1, 4750);
    DBGrid2->setColumnWidthTwips(2, 400);
    DBGrid3->setColumnVisible(0, false);
    DBGrid3->setColumnWidthTwips(1, 1500);
    DBGrid3->setColumnWidthTwips(2, 7000);
    DBGrid3->setColumnVisible(3, false);
}

void uputnica::showActivities()
{
    requery(Data1, allActivities);
    layoutListGrid(true);
    // The edit permissions are applied again after each requery, so an unlock made earlier stays
    // in force when the list is reloaded.
    DBGrid1->setAllowUpdate(listsEditable_);
    DBGrid1->setAllowAddNew(listsEditable_);
    SSTab1->setCurrentIndex(ListTab);
}

void uputnica::showInstitutions()
{
    requery(Data1, allInstitutions);
    layoutListGrid(false);
    DBGrid1->setAllowUpdate(listsEditable_);
    DBGrid1->setAllowAddNew(listsEditable_);
    SSTab1->setCurrentIndex(ListTab);
}

int uputnica::procedureOption() const
{
    // Falls back to option 0 when no radio button is checked.
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked()) return i;
    return 0;
}

QString uputnica::procedureTable() const { return QString::fromLatin1(procedureTables[procedureOption()]); }

void uputnica::loadProcedures(int option)
{
    // Checking the button here keeps the radio buttons in step when the load comes from code
    // (onLoad, kindChanged) rather than from a click.
    Option1[option]->setChecked(true);
    // The table name comes only from the fixed procedureTables array; user search text reaches
    // queries only as a bound parameter.
    requery(Data2, QStringLiteral("select * from %1 order by Broj Desc").arg(QString::fromLatin1(procedureTables[option])));
    paint(DBGrid2, listBackgrounds[option], navy);
    DBGrid2->setAllowUpdate(proceduresEditable_);
    DBGrid2->setAllowAddNew(proceduresEditable_);
    layoutLowerGrids();
}

void uputnica::kindChanged()
{
    // Any change of kind resets the procedure list to the first option and brings the procedures
    // tab forward. The chosen kind does not select a table here.
    loadProcedures(0);
    SSTab1->setCurrentIndex(ProceduresTab);
}

void uputnica::searchChanged(const QString& text)
{
    switch (SSTab1->currentIndex()) {
    case ListTab: {
        // Uses whichever list is open, so once institutions are filtered, later searches keep
        // filtering institutions.
        const bool activities =
            Data1->isOpen() && Data1->fieldCount() > 0 && Data1->fieldName(0) == QLatin1String("SifraDjelatnosti");
        if (activities)
            requery(Data1, QStringLiteral("select * from Djelatnosti where Djelatnost like ? order by Broj desc"),
                    {anywhere(text)});
        else
            requery(Data1, QStringLiteral("select * from Ustanove where NazivUstanove like ? order by Broj desc"),
                    {anywhere(text)});
        layoutListGrid(activities);
        // Red text marks a filtered list; layoutListGrid repaints it navy when showActivities or
        // showInstitutions reload the full list.
        setTextColour(DBGrid1, red);
        break;
    }
    case ProceduresTab: {
        const int option = procedureOption();
        requery(Data2,
                QStringLiteral("select * from %1 where Postupak like ? order by Broj desc")
                    .arg(QString::fromLatin1(procedureTables[option])),
                {anywhere(text)});
        paint(DBGrid2, listBackgrounds[option], red);
        layoutLowerGrids();
        break;
    }
    case TemplatesTab:
        // Templates are not filtered. findFirst with "text*" moves to the first name starting with
        // the typed text.
        if (Data3->isOpen())
            Data3->findFirst(QStringLiteral("Naziv like ?"), {oldtext::likeLiteral(text) + u'*'});
        break;
    default:
        break;
    }
}

// ---- picks ----

bool uputnica::raisePickCount(ui::DataControl* data, int column)
{
    // Adds one to the column's value and writes the record; a null value converts to 0, so the
    // first pick stores 1. On a database error the message is shown and false is returned.
    try {
        data->setValue(column, data->value(column).toInt() + 1);
        return data->updateRecord();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
    return false;
}

void uputnica::pick()
{
    // Any tab other than the list tab routes to pickProcedure.
    if (SSTab1->currentIndex() == ListTab)
        pickListRow();
    else
        pickProcedure();
}

void uputnica::pickListRow()
{
    // Nothing is picked without a current row or while a new row is being added, so a half-entered
    // row is never copied or counted.
    if (!Data1->isOpen() || !Data1->hasRow() || Data1->addingNew()) return;
    if (activitiesShown()) {
        Text1[0]->setText(Data1->value(0).toString());
        Text1[1]->setText(Data1->value(1).toString());
        raisePickCount(Data1, 2);
    } else if (Data1->fieldCount() > 8) {
        Text1[7]->setText(Data1->value(1).toString());
        Text1[3]->setText(Data1->value(2).toString());
        raisePickCount(Data1, 8);
    }
}

void uputnica::pickProcedure()
{
    if (!Data2->isOpen() || !Data2->hasRow() || Data2->addingNew()) return;
    appendRequest(Data2->value(1).toString());
    raisePickCount(Data2, 2);
}

void uputnica::pickTemplate()
{
    if (!Data3->isOpen() || !Data3->hasRow() || Data3->addingNew()) return;
    appendRequest(Data3->value(2).toString());
    const int kind = Data3->value(3).toInt();
    // A stored kind outside the combo's range, such as the -1 saved when no kind was chosen,
    // leaves the combo with no selection.
    combo1->setCurrentIndex(kind >= 0 && kind < combo1->count() ? kind : -1);
    // Called directly because setCurrentIndex does not emit activated; this resets the procedure
    // list and shows that tab.
    kindChanged();
}

// ---- templates and unlocks ----

void uputnica::saveTemplate()
{
    const QString procedures = Text3->toPlainText();
    if (procedures.isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite postupke!"));
        return;
    }
    const QString name = ui::inputBox(QStringLiteral("Želite li spremiti kao predložak \n\n") + procedures +
                                          QStringLiteral("\n\nupišite naziv predloška!"),
                                      QStringLiteral("Spremanje predloška"));
    // An empty name stops the save without a message.
    if (name.isEmpty()) return;
    try {
        db::Database pelko(pelkoFile);
        // Stores -1 when no kind is chosen, matching what pickTemplate treats as "no selection".
        pelko.exec(QStringLiteral("INSERT INTO PredlozakUputnice (Naziv, TekstPostupaka, IndeksVrste) VALUES (?, ?, ?)"),
                   {name, procedures, combo1->currentIndex() < 0 ? -1 : combo1->currentIndex()});
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Predložak nije spremljen.\n\n") + e.message(), {}, ui::Icon::Warning);
        return;
    }
    ui::msg(QStringLiteral("Predložak ") + name + QStringLiteral(" je spremljen!"));
    // Reloads the template list so the new template appears, then reapplies the column layout that
    // the reload needs.
    requery(Data3, allTemplates);
    layoutLowerGrids();
}

void uputnica::allowProcedureChanges()
{
    proceduresEditable_ = true;
    // Selects the first kind so kindChanged reloads the procedures with the new edit permission
    // and shows them.
    combo1->setCurrentIndex(0);
    kindChanged();
}

void uputnica::allowListChanges()
{
    listsEditable_ = true;
    showActivities();
}

void uputnica::allowTemplateChanges()
{
    // Templates are edited in place and deleted; new ones come only from
    // "Spremi kao predložak".
    templatesEditable_ = true;
    // Enables updates only, not AllowAddNew, so this grid cannot add rows.
    DBGrid3->setAllowUpdate(true);
    SSTab1->setCurrentIndex(TemplatesTab);
}

void uputnica::deleteRow(ui::DataGrid* grid, ui::DataControl* data)
{
    // Asks for confirmation first; when the delete fails, the error is shown and the row stays.
    if (!data->isOpen() || !data->hasRow() || data->addingNew()) return;
    if (!ui::confirm(QStringLiteral("Želite li obrisati označeni redak?"), QStringLiteral("Brisanje")))
        return;
    try {
        data->deleteCurrent();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
    Q_UNUSED(grid);
}

// ---- prints ----

namespace {

// Reads the form through the Text1 index mapping set up in buildForm. The kind is -1 when the
// combo shows no text, and the examination mark is 0, 1 or 2 after whichever of the three radio
// buttons is checked.
PaperReferralEntries entriesOf(QLineEdit* const* text1, QPlainTextEdit* text3, QComboBox* kind,
                               QRadioButton* const* marks, QCheckBox* withoutDate)
{
    PaperReferralEntries e;
    e.activityCode = text1[0]->text();
    e.activityName = text1[1]->text();
    e.institutionName = text1[3]->text();
    e.diagnosis = text1[4]->text();
    e.diagnosisText = text1[5]->text();
    e.request = text3->toPlainText();
    e.note = text1[6]->text();
    e.therapyNote = text1[2]->text();
    e.kind = kind->currentText().isEmpty() ? -1 : kind->currentIndex();
    e.examination = marks[1]->isChecked() ? 1 : marks[2]->isChecked() ? 2 : 0;
    e.withoutDate = withoutDate->isChecked();
    return e;
}

// The log row of a printed paper referral.
bool logPrinted(const PaperReferralEntries& e, const QString& patientLabel)
{
    ReferralLogFields f;
    // The patient id is whatever oldtext::val reads from Label9's text.
    f.patientId = qint64(oldtext::val(patientLabel));
    f.day = pclock::today();
    f.activityCode = e.activityCode;
    f.activityName = e.activityName;
    f.institutionName = e.institutionName;
    f.diagnosis = e.diagnosis;
    f.diagnosisText = e.diagnosisText;
    f.requested = e.request;
    f.kind = paperKindNumber(e.kind);
    f.note = e.note;
    f.therapyNote = e.therapyNote;
    try {
        logPaperReferral(f);
        return true;
    } catch (const db::Error& err) {
        // Shown after a print that succeeded, so the message says the referral was printed but not
        // logged; the false result is ignored by both callers.
        ui::msg(QStringLiteral("Uputnica je ispisana, ali nije upisana u evidenciju uputnica.\n\n") + err.message(),
                QStringLiteral("Greška"), ui::Icon::Warning);
    }
    return false;
}

}  // namespace

void uputnica::printForm()
{
    const PaperReferralEntries e = entriesOf(Text1, Text3, combo1, Option2, Check1);
    // Printing requires an activity code matching "#######" and an MKB code; each failed check
    // shows a message and stops before anything is handed over.
    if (e.activityCode.isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite djelatnost!"));
        return;
    }
    if (!oldtext::like(e.activityCode, u"#######")) {
        ui::msg(QStringLiteral("Neispravna šifra djelatnost!"));
        return;
    }
    if (e.diagnosis.isEmpty()) {
        ui::msg(QStringLiteral("Molim upišite MKB dijagnozu!"));
        return;
    }
    const core::SharedState& s = core::state();
    print::HandOver& h = print::handOver();
    h.printDocumentName = QStringLiteral("Up");
    h.printOrientation = 1;
    // The number of note lines is worked out from the note text before the values are filled, and
    // passed in with them.
    h.printValues = formReferralValues(e, s.patientData, s.practiceData, pclock::today(), noteLinesOnPrinter(e.note));
    // A failed or cancelled print returns here, so no counter, log row or procedure is recorded.
    if (!printReferralForm()) return;
    // Only a page that reached the printer counts on the visit, in the log and as
    // the visit's procedure.
    raiseVisitReferralCounter(e.kind == 1);
    logPrinted(e, Label9->text());
    // The visit procedure depends on the first character of the activity code: a code starting
    // with '1' records DM023, any other code records DM022.
    core::addVisitProcedure(e.activityCode.startsWith(u'1') ? QStringLiteral("DM023") : QStringLiteral("DM022"),
                            e.diagnosis, QString());
}

// Unlike printForm, this path checks no fields and adds no visit counter or procedure; a
// successful print is only logged.
void uputnica::printWhite(bool laboratory)
{
    const PaperReferralEntries e = entriesOf(Text1, Text3, combo1, Option2, Check1);
    const core::SharedState& s = core::state();
    print::HandOver& h = print::handOver();
    h.printDocumentName = laboratory ? QStringLiteral("UpLab") : QStringLiteral("UpBijela");
    h.printOrientation = 1;
    h.printValues = fillWhiteReferralValues(e, s.patientData, s.practiceData, pclock::today());
    if (!printReferralForm()) return;
    logPrinted(e, Label9->text());
}

// Registers both windows under the names used to find them, such as the lab referral opened by the
// Command1 button.
void installPaperReferralWindows()
{
    ui::registerWindow<uputnica>(QStringLiteral("uputnica"));
    ui::registerWindow<laboratuputn>(QStringLiteral("laboratuputn"));
}

}  // namespace referrals
