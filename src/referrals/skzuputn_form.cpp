// The controls of the e-referral window, under the names the other parts of the
// program and the tests know them by.
#include "core/state/sharedstate.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "referrals/referralcodes.h"
#include "referrals/referrallog.h"
#include "referrals/booking.h"
#include "referrals/ereferralprint.h"
#include "referrals/skzuputn.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace referrals {

namespace {

// Creates a caption label owned by the given parent; the captions are never kept in members, so
// nothing reaches them after building.
QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// A drop-down list about 300 pixels high.
void dropDownHeight(QComboBox* c)
{
    // Without this style hint some styles show the list as a menu and ignore the maximum visible
    // item count set below.
    c->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // A line is the font height plus 6 pixels of padding, e.g. a 14-pixel font gives 20, and 300 /
    // 20 shows 15 items; qMax keeps at least one item if a line is taller than 300 pixels.
    const int line = c->fontMetrics().height() + 6;
    c->setMaxVisibleItems(qMax(1, 300 / line));
}

}  // namespace

// Builds the whole window: the bold heading on top, then the referral entries on the left and the
// search box with the tabbed lists on the right. The slots and controls are connected only after
// every page exists, because the connections at the end use the grids that the page builders
// assign.
void skzuputn::buildForm()
{
    auto* root = new QVBoxLayout(this);
    // The window's menu bar sits above the heading in the root layout; buildMenus fills it.
    root->setMenuBar(menuBar());

    Label1_12 = ui::make<QLabel>(this, QStringLiteral("Label1(12)"));
    QFont headingFont = Label1_12->font();
    headingFont.setBold(true);
    // The heading is drawn 1.3 times the window font, e.g. 9 points becomes 11.7.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    Label1_12->setFont(headingFont);
    root->addWidget(Label1_12);

    auto* body = new QHBoxLayout;
    // Stretch 1 gives the body all the spare height, so the heading keeps its natural size.
    root->addLayout(body, 1);

    // The referral's entries.
    auto* form = new QGridLayout;
    // Stretch 0 here against stretch 1 for the lists keeps the entries at their natural width and
    // gives any extra width to the lists.
    body->addLayout(form, 0);
    // The ten boxes get indexed object names; the header's comments call them Text1(4), Text1(5)
    // and so on.
    for (int i = 0; i < 10; ++i) Text1[i] = ui::make<QLineEdit>(this, ui::indexedName(QStringLiteral("Text1"), i));
    auto* Command2_0 = ui::make<QPushButton>(this, QStringLiteral("Command2(0)"), QStringLiteral("Izbor djelatnosti"));
    auto* Command2_1 = ui::make<QPushButton>(this, QStringLiteral("Command2(1)"), QStringLiteral("Izbor ustanove"));
    // Each row's last widget is added with row++, so the next caption starts a new grid row; code
    // boxes use column 1 with a button in column 2, and text boxes span columns 1 and 2.
    int row = 0;
    form->addWidget(caption(this, QStringLiteral("Šifra djel.")), row, 0);
    form->addWidget(Text1[0], row, 1);
    form->addWidget(Command2_0, row++, 2);
    form->addWidget(caption(this, QStringLiteral("Djelatnost")), row, 0);
    form->addWidget(Text1[1], row++, 1, 1, 2);
    form->addWidget(caption(this, QStringLiteral("Šifra ustan.")), row, 0);
    form->addWidget(Text1[2], row, 1);
    form->addWidget(Command2_1, row++, 2);
    form->addWidget(caption(this, QStringLiteral("Naziv ustanove")), row, 0);
    form->addWidget(Text1[3], row++, 1, 1, 2);
    form->addWidget(caption(this, QStringLiteral("Dg. (MKB)")), row, 0);
    // Text1(4) takes only column 1; its typing goes to diagnosisChanged and its events pass
    // through this window's eventFilter (both set up below).
    form->addWidget(Text1[4], row++, 1);
    form->addWidget(caption(this, QStringLiteral("Dg. - tekstualni opis ")), row, 0);
    form->addWidget(Text1[5], row++, 1, 1, 2);
    form->addWidget(caption(this, QStringLiteral("Napomena (iz povijesti bolesti)")), row, 0);
    form->addWidget(Text1[6], row++, 1, 1, 2);
    form->addWidget(caption(this, QStringLiteral("Specijalist kojem se upućuje")), row, 0);
    form->addWidget(Text1[7], row++, 1);
    form->addWidget(caption(this, QStringLiteral("Specijalist koji preporučuje")), row, 0);
    form->addWidget(Text1[8], row++, 1);
    form->addWidget(caption(this, QStringLiteral("Molim traži se")), row, 0);
    // The request text is capped at 90 pixels high so the form does not push the lower rows down.
    Text3 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text3"));
    Text3->setMaximumHeight(90);
    form->addWidget(Text3, row++, 1, 1, 2);

    form->addWidget(caption(this, QStringLiteral("Vrsta uputnice")), row, 0);
    Combo2 = ui::make<ReferralCombo>(this, QStringLiteral("Combo2"));
    Combo2->addItems(referralKinds());
    // Index -1 starts the combo with no kind chosen instead of the first item; Combo3(0), Combo4
    // and Combo1(3) start the same way.
    Combo2->setCurrentIndex(-1);
    dropDownHeight(Combo2);
    form->addWidget(Combo2, row++, 1, 1, 2);

    auto* degreeFrame = new QGroupBox(
        QStringLiteral("Stupnjevi potrebe za zdravstvenom uslugom (više nije obvezno izabrati)"), this);
    auto* degreeForm = new QGridLayout(degreeFrame);
    // Combo3(1) gets no items here: choosing in Combo3(0) runs serviceKindChosen, and opening
    // Combo3(1) first runs degreeListOpening through the droppingDown signal.
    Combo3[0] = ui::make<ReferralCombo>(degreeFrame, QStringLiteral("Combo3(0)"));
    Combo3[0]->addItems(serviceKinds());
    Combo3[0]->setCurrentIndex(-1);
    Combo3[1] = ui::make<ReferralCombo>(degreeFrame, QStringLiteral("Combo3(1)"));
    // Long degree texts are shown whole in the open list instead of being cut with an ellipsis.
    Combo3[1]->view()->setTextElideMode(Qt::ElideNone);
    degreeForm->addWidget(caption(degreeFrame, QStringLiteral("Vrsta zdravstvene usluge")), 0, 0);
    degreeForm->addWidget(Combo3[0], 0, 1);
    degreeForm->addWidget(caption(degreeFrame, QStringLiteral("Stupanj potrebe")), 1, 0);
    degreeForm->addWidget(Combo3[1], 1, 1);
    form->addWidget(degreeFrame, row++, 0, 1, 3);

    form->addWidget(caption(this, QStringLiteral("Prioretizacijski kriteriji (nije obvezno izabrati)")), row, 0);
    Combo4 = ui::make<ReferralCombo>(this, QStringLiteral("Combo4"));
    Combo4->addItems(criterionNumbers());
    Combo4->setCurrentIndex(-1);
    dropDownHeight(Combo4);
    form->addWidget(Combo4, row, 1);
    // The link shows the text of criteriaDescription in a message box when clicked.
    auto* al3 = ui::make<ui::LinkLabel>(this, QStringLiteral("al3"), QStringLiteral("Opis šifri "));
    form->addWidget(al3, row++, 2);
    auto* criteriaRow = new QHBoxLayout;
    // Four sunken panels sit beside the criterion combo; each passes its events through this
    // window's eventFilter first.
    for (int i = 0; i < 4; ++i) {
        Label4[i] = ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label4"), i));
        Label4[i]->setFrameShape(QFrame::Panel);
        Label4[i]->setFrameShadow(QFrame::Sunken);
        Label4[i]->setMinimumWidth(70);
        Label4[i]->installEventFilter(this);
        criteriaRow->addWidget(Label4[i]);
    }
    form->addLayout(criteriaRow, row++, 1, 1, 2);

    // The registration group holds the kind of registration (Combo1(3)) and its number (Text10),
    // spanning all three columns.
    auto* registration = new QGroupBox(QStringLiteral("Prijava OR/PB"), this);
    auto* regForm = new QGridLayout(registration);
    Combo1_3 = ui::make<ReferralCombo>(registration, QStringLiteral("Combo1(3)"));
    Combo1_3->addItems(registrationKinds());
    Combo1_3->setCurrentIndex(-1);
    Text10 = ui::make<QLineEdit>(registration, QStringLiteral("Text10"));
    regForm->addWidget(caption(registration, QStringLiteral("Vrsta prijave")), 0, 0);
    regForm->addWidget(Combo1_3, 0, 1);
    regForm->addWidget(caption(registration, QStringLiteral("Broj evidencije/prijave")), 1, 0);
    regForm->addWidget(Text10, 1, 1);
    form->addWidget(registration, row++, 0, 1, 3);

    auto* care = new QGroupBox(QStringLiteral("Pacijent u skrbi"), this);
    auto* careRow = new QHBoxLayout(care);
    const char* careCaptions[] = {"Nespecificirano", "DA", "NE"};
    for (int i = 0; i < 3; ++i) {
        // 3 + i gives the names Option1(3) to Option1(5), the indexes that the header's member
        // comment uses.
        Option1[i] = ui::make<QRadioButton>(care, ui::indexedName(QStringLiteral("Option1"), 3 + i),
                                            QString::fromUtf8(careCaptions[i]));
        careRow->addWidget(Option1[i]);
    }
    // The middle button, "DA", starts checked; the three buttons share one parent, so they are
    // exclusive and exactly one is set from the start.
    Option1[1]->setChecked(true);
    form->addWidget(care, row++, 0, 1, 3);

    form->addWidget(caption(this, QStringLiteral("Serijski br. uputnice")), row, 0);
    form->addWidget(Text1[9], row++, 1);
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Pošalji na Cezih"));
    // The send button is the only control here that runs sendReferral.
    connect(Command1, &QPushButton::clicked, this, &skzuputn::sendReferral);
    form->addWidget(Command1, row, 1);
    auto* al2 = ui::make<ui::LinkLabel>(this, QStringLiteral("al2"), QStringLiteral("Upute"));
    form->addWidget(al2, row++, 2);
    // The stretch on the row after the last one keeps all rows packed at the top.
    form->setRowStretch(row, 1);

    // The lists.
    auto* lists = new QVBoxLayout;
    body->addLayout(lists, 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(caption(this, QStringLiteral("Pronađi ustanovu/djelatnost")));
    Text2 = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    // The search box's events go through eventFilter, and its text changes run searchChanged.
    Text2->installEventFilter(this);
    searchRow->addWidget(Text2, 1);
    lists->addLayout(searchRow);

    // The data controls belong to the window but are placed in no layout; the grids on the pages
    // show their rows.
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Data3 = new ui::DataControl(this, QStringLiteral("Data3"));
    Data6 = new ui::DataControl(this, QStringLiteral("Data6"));

    // The tabs must be added in the order of the Page enum (procedures 0, templates 1,
    // institutions 2, activities 3, messages 4, doctors 5), since showPage and pageChanged use
    // those numbers as tab indexes.
    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    SSTab1->addTab(buildProceduresPage(), QStringLiteral("Postupci i DTP"));
    SSTab1->addTab(buildTemplatesPage(), QStringLiteral("Predlošci"));
    auto* institutions = new QWidget(SSTab1);
    DBGrid1 = ui::make<ui::DataGrid>(institutions, QStringLiteral("DBGrid1"));
    (new QVBoxLayout(institutions))->addWidget(DBGrid1);
    SSTab1->addTab(institutions, QStringLiteral("Ustanove"));
    auto* activities = new QWidget(SSTab1);
    DBGrid2 = ui::make<ui::DataGrid>(activities, QStringLiteral("DBGrid2"));
    (new QVBoxLayout(activities))->addWidget(DBGrid2);
    SSTab1->addTab(activities, QStringLiteral("Djelatnosti"));
    SSTab1->addTab(buildMessagesPage(), QStringLiteral("Pregled poruka"));
    SSTab1->addTab(buildDoctorsPage(), QStringLiteral("Specijalisti"));
    lists->addWidget(SSTab1, 1);

    // The connection is made after the tabs are added: QTabWidget emits currentChanged when its
    // first tab is inserted, so pageChanged does not run while the window is still being built.
    connect(SSTab1, &QTabWidget::currentChanged, this, &skzuputn::pageChanged);
    // The buttons beside the code boxes only turn to the matching list; a double click on a grid
    // row then runs the pick.
    connect(Command2_0, &QPushButton::clicked, this, [this] { showPage(ActivitiesPage); });
    connect(Command2_1, &QPushButton::clicked, this, [this] { showPage(InstitutionsPage); });
    connect(DBGrid2, &ui::DataGrid::gridDoubleClicked, this, &skzuputn::pickActivity);
    connect(DBGrid1, &ui::DataGrid::gridDoubleClicked, this, &skzuputn::pickInstitution);
    connect(Text2, &QLineEdit::textChanged, this, &skzuputn::searchChanged);
    Text1[4]->installEventFilter(this);
    connect(Text1[4], &QLineEdit::textChanged, this, &skzuputn::diagnosisChanged);
    // activated fires only on a user's choice, so setting the index from code, as done above, does
    // not switch pages.
    connect(Combo2, &QComboBox::activated, this, [this] { showPage(ProceduresPage); });
    connect(Combo3[0], &QComboBox::activated, this, &skzuputn::serviceKindChosen);
    // ReferralCombo emits droppingDown before its list opens, so degreeListOpening runs first.
    connect(Combo3[1], &ReferralCombo::droppingDown, this, &skzuputn::degreeListOpening);
    connect(Combo4, &QComboBox::activated, this, &skzuputn::criterionChosen);
    connect(al2, &ui::LinkLabel::clicked, this, &skzuputn::openInstructions);
    // The lambda captures nothing; it only shows the criteria description.
    connect(al3, &ui::LinkLabel::clicked, this, [] { ui::msg(criteriaDescription()); });
}

// Builds the procedures page: on the left, the procedure or DTP list in DBGrid6 with its buttons;
// on the right, the slots of chosen procedures. It assigns DBGrid6, so it must run before anything
// uses that grid.
QWidget* skzuputn::buildProceduresPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    auto* buttons = new QHBoxLayout;
    // Both buttons fill the same grid, DBGrid6, one with procedures and one with DTP codes.
    auto* Command3_0 = ui::make<QPushButton>(page, QStringLiteral("Command3(0)"), QStringLiteral("Postupci"));
    auto* Command3_1 = ui::make<QPushButton>(page, QStringLiteral("Command3(1)"), QStringLiteral("DTP"));
    auto* Command13 = ui::make<QPushButton>(page, QStringLiteral("Command13"), QStringLiteral("Izbor postupka"));
    buttons->addWidget(Command3_0);
    buttons->addWidget(Command3_1);
    buttons->addStretch(1);
    buttons->addWidget(Command13);
    left->addLayout(buttons);
    DBGrid6 = ui::make<ui::DataGrid>(page, QStringLiteral("DBGrid6"));
    left->addWidget(DBGrid6, 1);

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    right->addWidget(caption(page, QStringLiteral("Izabrani postupci")));
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    // Only vertical scrolling is allowed; with widgetResizable the slot box follows the scroll
    // area's width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* slotsBox = new QWidget(scroll);
    auto* slotsGrid = new QGridLayout(slotsBox);
    slotsGrid->setVerticalSpacing(1);
    // slotCount (27) pairs: the sunken Label2 panel passes its events through eventFilter, and the
    // Label3 beside it sits in the stretching column 1.
    for (int i = 0; i < slotCount; ++i) {
        Label2[i] = ui::make<QLabel>(slotsBox, ui::indexedName(QStringLiteral("Label2"), i));
        Label3[i] = ui::make<QLabel>(slotsBox, ui::indexedName(QStringLiteral("Label3"), i));
        Label2[i]->setMinimumWidth(60);
        Label2[i]->setFrameShape(QFrame::Panel);
        Label2[i]->setFrameShadow(QFrame::Sunken);
        Label2[i]->installEventFilter(this);
        slotsGrid->addWidget(Label2[i], i, 0);
        slotsGrid->addWidget(Label3[i], i, 1);
    }
    slotsGrid->setColumnStretch(1, 1);
    scroll->setWidget(slotsBox);
    right->addWidget(scroll, 1);
    auto* Command12 = ui::make<QPushButton>(page, QStringLiteral("Command12"), QStringLiteral("Obriši izabr. postupke"));
    right->addWidget(Command12);

    connect(Command3_0, &QPushButton::clicked, this, &skzuputn::loadProcedures);
    connect(Command3_1, &QPushButton::clicked, this, &skzuputn::loadDtpCodes);
    connect(Command13, &QPushButton::clicked, this, &skzuputn::pickProcedure);
    // A double click on a row and the "Izbor postupka" button both run pickProcedure; a click on a
    // column header runs resortProcedures with that column.
    connect(DBGrid6, &ui::DataGrid::gridDoubleClicked, this, &skzuputn::pickProcedure);
    connect(DBGrid6, &ui::DataGrid::headClicked, this, &skzuputn::resortProcedures);
    // Command12 runs clearSlots to empty the chosen procedures.
    connect(Command12, &QPushButton::clicked, this, &skzuputn::clearSlots);
    return page;
}

// Builds the templates page: Command7 saves the chosen procedures as a template, and Command8 or a
// double click on a row runs loadTemplate.
QWidget* skzuputn::buildTemplatesPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    DBGrid3 = ui::make<ui::DataGrid>(page, QStringLiteral("DBGrid3"));
    layout->addWidget(DBGrid3, 1);
    auto* buttons = new QHBoxLayout;
    auto* Command7 = ui::make<QPushButton>(page, QStringLiteral("Command7"),
                                           QStringLiteral("Kreiraj predložak od izabranih postupaka"));
    auto* Command8 = ui::make<QPushButton>(page, QStringLiteral("Command8"), QStringLiteral("IZABERI PREDLOŽAK"));
    buttons->addWidget(Command7);
    buttons->addWidget(Command8);
    layout->addLayout(buttons);
    connect(Command7, &QPushButton::clicked, this, &skzuputn::saveTemplate);
    connect(Command8, &QPushButton::clicked, this, &skzuputn::loadTemplate);
    connect(DBGrid3, &ui::DataGrid::gridDoubleClicked, this, &skzuputn::loadTemplate);
    return page;
}

// Builds the specialists page: typing in Text4 runs doctorSearchChanged over List2, and the two
// buttons run takeDoctor with the index of the target box.
QWidget* skzuputn::buildDoctorsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(caption(page, QStringLiteral("Pronađi prezime specijalista")));
    Text4 = ui::make<QLineEdit>(page, QStringLiteral("Text4"));
    layout->addWidget(Text4);
    List2 = ui::make<QListWidget>(page, QStringLiteral("List2"));
    layout->addWidget(List2, 1);
    auto* Command4_0 = ui::make<QPushButton>(page, QStringLiteral("Command4(0)"),
                                             QStringLiteral("Upiši u polje - specijalist kojem se upućuje"));
    auto* Command4_1 = ui::make<QPushButton>(page, QStringLiteral("Command4(1)"),
                                             QStringLiteral("Upiši u polje - specijalist koji preporučuje"));
    layout->addWidget(Command4_0);
    layout->addWidget(Command4_1);
    connect(Text4, &QLineEdit::textChanged, this, &skzuputn::doctorSearchChanged);
    // 7 and 8 are the Text1 indexes laid out under "Specijalist kojem se upućuje" and "Specijalist
    // koji preporučuje", matching the button captions.
    connect(Command4_0, &QPushButton::clicked, this, [this] { takeDoctor(7); });
    connect(Command4_1, &QPushButton::clicked, this, [this] { takeDoctor(8); });
    return page;
}

void skzuputn::buildMenus()
{
    // The spaces around the captions pad the menu items to a wider clickable area.
    QAction* icd = menuBar()->addAction(QStringLiteral("    MKB    "));
    icd->setObjectName(QStringLiteral("medjklasbol"));
    connect(icd, &QAction::triggered, this, [] {
        // The shared chooserReturnCode is set to 8 before the browser window is shown; nothing is
        // shown if no window named "mkb" is registered.
        core::state().chooserReturnCode = 8;
        // The browser lies over this window, which stays shown under it.
        if (ui::Window* browser = ui::windowByName(QStringLiteral("mkb"))) browser->showWindow();
    });
    // Items whose windows come later; they show once those windows are there.
    const struct {
        // name becomes the action's object name, and the lookups below find the actions by it.
        const char* name;
        const char* caption;
    } later[] = {{"nalaziskz", "    Nalazi    "},
                 {"ispisuputn", "    Ispis    "},
                 {"enaruc", "    E-naručivanje    "}};
    // Every item starts hidden; this method then shows nalaziskz and enaruc, while ispisuputn
    // stays hidden here.
    for (const auto& item : later) {
        QAction* a = menuBar()->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setVisible(false);
    }
    // The national e-booking takes this window's diagnosis.
    QAction* booking = menuBar()->findChild<QAction*>(QStringLiteral("enaruc"));
    booking->setVisible(true);
    // The diagnosis is read from Text1(4) at click time, so the current entry is passed, not the
    // one present when the menu was built.
    connect(booking, &QAction::triggered, this, [this] { openEBooking(this, Text1[4]->text()); });
    QAction* findings = menuBar()->findChild<QAction*>(QStringLiteral("nalaziskz"));
    findings->setVisible(true);
    connect(findings, &QAction::triggered, this, [this] {
        // Opens the findings window from this one only when a window named "skznalaz" is
        // registered; otherwise the click does nothing.
        if (ui::Window* f = ui::windowByName(QStringLiteral("skznalaz"))) ui::openFrom(this, f);
    });
    // The print menu items come from buildPrintMenus, which is given this whole window.
    buildPrintMenus(*this);
    // The back item is added last, so it sits at the end of the menu bar after the print items.
    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &skzuputn::back);
}

}  // namespace referrals
