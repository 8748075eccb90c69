// The controls of the main window, their names, places and bindings.
#include "core/state/sharedstate.h"
#include "reception/prijem.h"
#include "reception/menutree.h"
#include "reception/prijem_links.h"
#include "reception/prijem_oldmodel.h"
#include "reception/schema.h"
#include "platform/ui/registry.h"
#include "startup/localsettings.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace reception {

namespace {
// Colours and weights are set by palette and font: a style sheet would give each
// label a style of its own to build and polish when the window opens.
void setTextColour(QWidget* w, const QColor& c)
{
    // Copies the widget's palette, so only the WindowText role changes and the other roles are
    // kept. WindowText is the role a QLabel draws its text with.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// Copies the widget's current font, so only the weight changes and the inherited family and size
// are kept.
void setBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// A grey caption label owned by parent; used for every fixed caption in the window's panels.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    setTextColour(l, QColor(0x40, 0x40, 0x40));
    return l;
}

// The framed box that each group of controls in the window is laid out in.
QFrame* panel(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

}  // namespace

// Pads the slot number to two digits: k = 3 gives "D03" and k = 15 gives "D15"; quantityField
// gives "Kd03" in the same way.
QString prijem::codeField(int k) { return QStringLiteral("D%1").arg(k, 2, 10, QChar('0')); }
QString prijem::quantityField(int k) { return QStringLiteral("Kd%1").arg(k, 2, 10, QChar('0')); }
// Slots 0 to 9 use the K group and slots 10 to 15 use the P group, counted from 0: k = 4 gives
// "K4P" and k = 12 gives "P2P". toothField follows the same split without the final P, so k = 12
// gives "P2".
QString prijem::diagnosisField(int k)
{
    return k < 10 ? QStringLiteral("K%1P").arg(k) : QStringLiteral("P%1P").arg(k - 10);
}
QString prijem::toothField(int k) { return k < 10 ? QStringLiteral("K%1").arg(k) : QStringLiteral("P%1").arg(k - 10); }

// Builds the window from top to bottom: the status line, a top row (visit panel, navigation panel,
// action links), the sync notice, a middle row (DTP slots and the visit grid), the old-model area
// and the foot. The signals are connected at the end. bindFields uses the controls created here,
// so it can only run after this.
void prijem::buildForm()
{
    setWindowTitle(QStringLiteral("Pelko"));
    {
        QFont f = font();
        // Set on the window itself, so every child control that does not set its own font inherits
        // this style strategy.
        f.setStyleStrategy(QFont::PreferNoShaping);
        setFont(f);
    }
    // The window's data control on table Pelko of Pelko.mdb. The controls are tied to its columns
    // in bindFields, and its signals drive the DTP names and visit changes below.
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data1->setRecordSource(QStringLiteral("Pelko"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    buildStatusLine(root);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    // The patient and the visit.
    QFrame* visitPanel = panel(this);
    auto* v = new QGridLayout(visitPanel);
    // The index range is inclusive: Label2 has elements 0 to 3 (surname, name, birth date, ID),
    // all four bound in bindFields.
    Label2 = ui::ControlArray<CaptionBox>(visitPanel, QStringLiteral("Label2"), 0, 3);
    Label1_15 = ui::make<QLabel>(visitPanel, QStringLiteral("Label1(15)"));
    Text4 = ui::ControlArray<QLineEdit>(visitPanel, QStringLiteral("Text4"), 0, 1);
    Text6 = ui::make<QLineEdit>(visitPanel, QStringLiteral("Text6"));
    Text8 = ui::ControlArray<QLineEdit>(visitPanel, QStringLiteral("Text8"), 0, 1);
    // Text8[0] is bound to Oslobodjen and Text8[1] to Dopunsko.
    Text8[0]->setToolTip(QStringLiteral("Upisati šifru oslobađanja"));
    Text8[1]->setToolTip(QStringLiteral("Upisati broj dopunskog"));
    Text5 = ui::ControlArray<QLineEdit>(visitPanel, QStringLiteral("Text5"), 0, 3);
    Check1 = ui::make<QCheckBox>(visitPanel, QStringLiteral("Check1"), QStringLiteral("Privatni pacijent"));
    Check1->setToolTip(QStringLiteral("Ne prikazuje se u izvješću"));
    Check2 = ui::make<QCheckBox>(visitPanel, QStringLiteral("Check2"), QStringLiteral("Posjeta zaključena"));
    // The surname, name and visit number are shown 1.3 times the normal size and bold; for
    // example, 10 points becomes 13.
    QFont big = Label2[0]->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    Label2[0]->setFont(big);
    Label2[1]->setFont(big);
    Label1_15->setFont(big);
    v->addWidget(caption(QStringLiteral("Posjeta br."), visitPanel), 0, 0);
    v->addWidget(Label1_15, 0, 1);
    v->addWidget(caption(QStringLiteral("Datum"), visitPanel), 0, 2);
    v->addWidget(Text4[0], 0, 3);
    v->addWidget(caption(QStringLiteral("Vrijeme"), visitPanel), 0, 4);
    v->addWidget(Text4[1], 0, 5);
    v->addWidget(caption(QStringLiteral("Prezime"), visitPanel), 1, 0);
    v->addWidget(Label2[0], 1, 1, 1, 3);
    v->addWidget(caption(QStringLiteral("Ime"), visitPanel), 1, 4);
    v->addWidget(Label2[1], 1, 5);
    v->addWidget(caption(QStringLiteral("Datum rođenja"), visitPanel), 2, 0);
    v->addWidget(Label2[2], 2, 1);
    v->addWidget(caption(QStringLiteral("ID"), visitPanel), 2, 2);
    v->addWidget(Label2[3], 2, 3);
    v->addWidget(Text6, 3, 1);
    v->addWidget(caption(QStringLiteral("Oslob."), visitPanel), 3, 2);
    v->addWidget(Text8[0], 3, 3);
    v->addWidget(caption(QStringLiteral("Dopunsko"), visitPanel), 3, 4);
    v->addWidget(Text8[1], 3, 5);
    // These captions are for display only; the column names bound at the bind step have no blanks
    // (UpSKZ, UpBol). The action links 4, 5, 6 and 13 raise these four boxes.
    const char* counters[] = {"Rp", "Rpc", "Up SKZ", "Up Bol"};
    auto* counterRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        counterRow->addWidget(caption(QString::fromUtf8(counters[i]), visitPanel));
        Text5[i]->setMaximumWidth(40);
        counterRow->addWidget(Text5[i]);
    }
    counterRow->addStretch();
    counterRow->addWidget(Check1);
    counterRow->addWidget(Check2);
    // The close button goes in the same row, after the two check boxes.
    buildCloseButton(counterRow);
    // The counter row spans all six grid columns under the visit fields.
    v->addLayout(counterRow, 4, 0, 1, 6);
    // The stretch factor of 3 gives the visit panel three parts of the width; the navigation panel
    // and the action links panel each get one.
    top->addWidget(visitPanel, 3);

    // Moving through the register and finding.
    QFrame* navPanel = panel(this);
    auto* n = new QGridLayout(navPanel);
    Command1 = ui::ControlArray<QPushButton>(navPanel, QStringLiteral("Command1"), 0, 1);
    Command1[0]->setText(QStringLiteral("NATRAG"));
    Command1[1]->setText(QStringLiteral("NAPRIJED"));
    // These share the al2 name with the action links, so their indices 7 and 8 must not be used by
    // any other al2 link.
    auto* al27 = ui::make<ui::LinkLabel>(navPanel, QStringLiteral("al2(7)"), QStringLiteral("F7 = 20 × natrag"));
    auto* al28 = ui::make<ui::LinkLabel>(navPanel, QStringLiteral("al2(8)"), QStringLiteral("F8 = 20 × naprijed"));
    // Text3 is the patient card box: a double click opens the patient chooser and it gets a colour
    // on focus (see PrijemLinks). Text7 searches visits by surname.
    Text3 = ui::make<QLineEdit>(navPanel, QStringLiteral("Text3"));
    Text7 = ui::make<QLineEdit>(navPanel, QStringLiteral("Text7"));
    Text7->setToolTip(QStringLiteral("Početak prezimena; Enter traži dalje"));
    n->addWidget(Command1[0], 0, 0);
    n->addWidget(Command1[1], 0, 1);
    n->addWidget(al27, 1, 0);
    n->addWidget(al28, 1, 1);
    n->addWidget(caption(QStringLiteral("Pacijent (kartica)"), navPanel), 2, 0, 1, 2);
    n->addWidget(Text3, 3, 0, 1, 2);
    n->addWidget(caption(QStringLiteral("Traži posjetu po prezimenu"), navPanel), 4, 0, 1, 2);
    n->addWidget(Text7, 5, 0, 1, 2);
    top->addWidget(navPanel, 1);
    // Adds its own panel to the top row after the navigation panel. The object is parented to the
    // window, so the window owns it.
    links_ = new PrijemLinks(*this, top);

    // A full-width notice under the top row, hidden until a database sync shows it.
    Label1_21 = ui::make<QLabel>(this, QStringLiteral("Label1(21)"),
                                 QStringLiteral("Usklađivanje baze u tijeku - molim pričekajte"));
    setTextColour(Label1_21, QColor(0xa0, 0, 0));
    setBold(Label1_21);
    Label1_21->hide();
    root->addWidget(Label1_21);

    // The sixteen DTP slots, and the visit grid beside them.
    auto* middle = new QHBoxLayout;
    // Stretch 1 gives this row all the spare height of the window.
    root->addLayout(middle, 1);
    QFrame* slotPanel = panel(this);
    auto* s = new QGridLayout(slotPanel);
    s->setVerticalSpacing(1);
    auto* heading = new QLabel(QStringLiteral("DTP - Novi model ugovaranja - u primjeni od 01.04.2013"), slotPanel);
    setBold(heading);
    s->addWidget(heading, 0, 0, 1, 6);
    const char* heads[] = {"Šifra", "Kol.", "Dg.", "Zub", "Vrsta", "Naziv postupka"};
    for (int c = 0; c < 6; ++c) s->addWidget(caption(QString::fromUtf8(heads[c]), slotPanel), 1, c);
    // Lb1Bound 0–15 are slot codes and 16–31 quantities; Lb2 0–15 are diagnoses and 16–31 teeth.
    // Lb1Shown continues the same "Lb1" name at 32–63 (32–47 kind, 48–63 procedure name); these
    // labels are not bound at the bind step.
    Lb1Bound = ui::ControlArray<CaptionBox>(slotPanel, QStringLiteral("Lb1"), 0, 31);
    Lb2 = ui::ControlArray<CaptionBox>(slotPanel, QStringLiteral("Lb2"), 0, 31);
    Lb1Shown = ui::ControlArray<QLabel>(slotPanel, QStringLiteral("Lb1"), 32, 63);
    for (int k = 0; k < 16; ++k) {
        // Slot k sits on grid row 2 + k: slot 0 on row 2, slot 15 on row 17, below the heading on
        // row 0 and the column captions on row 1.
        const int row = 2 + k;
        Lb1Bound[k]->setMaximumWidth(70);
        Lb1Bound[16 + k]->setMaximumWidth(40);
        Lb2[k]->setMaximumWidth(70);
        Lb2[16 + k]->setMaximumWidth(40);
        Lb1Shown[32 + k]->setMinimumWidth(45);
        s->addWidget(Lb1Bound[k], row, 0);
        s->addWidget(Lb1Bound[16 + k], row, 1);
        s->addWidget(Lb2[k], row, 2);
        s->addWidget(Lb2[16 + k], row, 3);
        s->addWidget(Lb1Shown[32 + k], row, 4);
        s->addWidget(Lb1Shown[48 + k], row, 5);
    }
    // The procedure-name column takes the spare width.
    s->setColumnStretch(5, 1);
    s->setRowStretch(19, 1);  // the slots stay together at the top
    auto* amounts = new QHBoxLayout;
    pzrn = ui::make<QPushButton>(slotPanel, QStringLiteral("pzrn"), QStringLiteral("IZBOR I IZMJENA DTP"));
    Label1_24 = ui::make<CaptionBox>(slotPanel, QStringLiteral("Label1(24)"));
    Label1_25 = ui::make<CaptionBox>(slotPanel, QStringLiteral("Label1(25)"));
    for (CaptionBox* b : {Label1_24, Label1_25}) {
        b->setToolTip(QStringLiteral("Iznos DTP po posjeti"));
        b->setMaximumWidth(90);
    }
    amounts->addWidget(pzrn);
    // Link 0 is by day and link 1 by month; the index is passed to the action.
    al4 = ui::ControlArray<ui::LinkLabel>(slotPanel, QStringLiteral("al4"), 0, 1);
    al4[0]->setText(QStringLiteral("DTP po danu"));
    al4[1]->setText(QStringLiteral("DTP po mjesecu"));
    for (int i = 0; i < 2; ++i) {
        amounts->addSpacing(12);
        amounts->addWidget(al4[i]);
        // Visibility is decided once, here. At click time the action is read again and nothing
        // runs when it is empty.
        al4[i]->setVisible(bool(procedureFrameLinkAction()));
        connect(al4[i], &ui::LinkLabel::clicked, this, [this, i] {
            if (const auto& run = procedureFrameLinkAction()) guarded([&run, i] { run(i); });
        });
    }
    amounts->addStretch();
    amounts->addWidget(caption(QStringLiteral("Iznos"), slotPanel));
    amounts->addWidget(Label1_24);
    amounts->addWidget(caption(QStringLiteral("Razina I"), slotPanel));
    amounts->addWidget(Label1_25);
    // Row 18, directly under the last slot row (17) and above the stretching row 19.
    s->addLayout(amounts, 18, 0, 1, 6);
    middle->addWidget(slotPanel, 3);

    // Hidden until it is shown from the menu. When shown, it takes two parts of the middle row's
    // width to the slot panel's three.
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->hide();
    middle->addWidget(DBGrid1, 2);
    // The diagnosis entry is placed in the visit panel's row 3, column 0, left of the diagnosis
    // box Text6.
    buildDiagnosisEntry(v, 3, 0, middle);

    new OldModelArea(*this, root);

    // The program's name and version, set by the start-up password check, and the
    // maker's contact line, which opens the maker's contact page.
    auto* foot = new QHBoxLayout;
    auto* version = ui::make<QLabel>(this, QStringLiteral("Label1(10)"));
    setTextColour(version, QColor(0x60, 0x60, 0x60));
    foot->addWidget(version);
    foot->addStretch();
    QStringList contact;
    // Each setting is trimmed and an empty one is skipped; with only the name and web address set,
    // the line reads name, three blanks, address.
    for (const char* key : {startup::settingkey::makerName, startup::settingkey::makerTelephone,
                            startup::settingkey::makerWeb, startup::settingkey::makerMail})
        if (const QString t = startup::localSetting(QString::fromLatin1(key)).trimmed(); !t.isEmpty()) contact << t;
    auto* Label3 = ui::make<ui::LinkLabel>(this, QStringLiteral("Label3"), contact.join(QStringLiteral("   ")));
    foot->addWidget(Label3);
    root->addLayout(foot);
    // Runs the menu item at click time; menuItem throws std::logic_error when no item of that name
    // exists.
    connect(Label3, &ui::LinkLabel::clicked, this, [this] { menuItem(QStringLiteral("posporupel"))->trigger(); });

    // The button, link and search handlers are run through guarded; dateTextChanged below is
    // connected directly instead.
    connect(Command1[0], &QPushButton::clicked, this, [this] { guarded([this] { previousVisit(); }); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { guarded([this] { nextVisit(); }); });
    connect(al27, &ui::LinkLabel::clicked, this, [this] { guarded([this] { jumpBack(); }); });
    connect(al28, &ui::LinkLabel::clicked, this, [this] { guarded([this] { jumpForward(); }); });
    connect(Text7, &QLineEdit::textChanged, this, [this] { guarded([this] { surnameChanged(); }); });
    Text7->installEventFilter(this);
    // PrijemLinks installed its filter on Text3 earlier, in its constructor. Qt runs the filter
    // installed last first, so the window's own filter sees Text3's events first, and an event it
    // consumes never reaches PrijemLinks.
    Text3->installEventFilter(this);
    Check2->installEventFilter(this);
    for (int i = 0; i < 2; ++i) Text4[i]->installEventFilter(this);
    connect(Text4[0], &QLineEdit::textChanged, this, &prijem::dateTextChanged);
    connect(pzrn, &QPushButton::clicked, this, [this] { guarded([this] { dtpButton(); }); });
    // Both moving in the grid and repositioning the record run upisznacdtp.
    connect(DBGrid1, &ui::DataGrid::rowColChanged, this, [this] { upisznacdtp(); });
    connect(Data1, &ui::DataControl::repositioned, this, [this] { upisznacdtp(); });
    connect(Data1, &ui::DataControl::valueChanged, this, &prijem::visitValueChanged);
}

// Ties each control to a column of Data1's record. The old-model boxes Text1 and Text2 must
// already exist when this runs.
void prijem::bindFields()
{
    const char* patient[] = {"Prezime", "Ime", "DatRodj", "ID"};
    for (int i = 0; i < 4; ++i) Data1->bind(Label2[i], QLatin1String(patient[i]));
    Data1->bind(Label1_15, QStringLiteral("Br"));
    Data1->bind(Text4[0], QStringLiteral("Datum"));
    Data1->bind(Text4[1], QStringLiteral("Vrijeme"));
    Data1->bind(Text6, QStringLiteral("Dg"));
    Data1->bind(Text8[0], QStringLiteral("Oslobodjen"));
    Data1->bind(Text8[1], QStringLiteral("Dopunsko"));
    const char* counters[] = {"Rp", "Rpc", "UpSKZ", "UpBol"};
    for (int i = 0; i < 4; ++i) Data1->bind(Text5[i], QLatin1String(counters[i]));
    Data1->bind(Check1, QStringLiteral("Privatni"));
    Data1->bind(Check2, QStringLiteral("CezihKrajPregleda"));
    for (int k = 0; k < 16; ++k) {
        Data1->bind(Lb1Bound[k], codeField(k));
        Data1->bind(Lb1Bound[16 + k], quantityField(k));
        Data1->bind(Lb2[k], diagnosisField(k));
        Data1->bind(Lb2[16 + k], toothField(k));
    }
    Data1->bind(Label1_24, QStringLiteral("Iznos"));
    Data1->bind(Label1_25, QStringLiteral("IznosP"));
    // Old-model slot i: groups K, P, R, T of ten; slots 0 to 15 share their fields
    // with the diagnoses and teeth of the DTP slots.
    const char* groups[] = {"K", "P", "R", "T"};
    for (int i = 0; i < 40; ++i) {
        // For example, i = 23 gives group R: "R3P" for Text1 and "R3" for Text2. For i = 12 it
        // gives "P2P", the same field as diagnosisField(12).
        const QString g = QLatin1String(groups[i / 10]);
        Data1->bind(Text1[i], QStringLiteral("%1%2P").arg(g).arg(i % 10));
        Data1->bind(Text2[i], QStringLiteral("%1%2").arg(g).arg(i % 10));
    }
}

// Hides every column of the visit grid and then shows only five, at widths given in twips.
void prijem::layoutVisitGrid()
{
    DBGrid1->setDataControl(Data1);
    // The check on columnCount keeps a grid with fewer columns than pelkopos::Count from being
    // indexed past its end.
    for (int c = 0; c < pelkopos::Count && c < DBGrid1->columnCount(); ++c) DBGrid1->setColumnVisible(c, false);
    // Each column at its width, but never narrower than its longest value: visit
    // numbers of six digits, a date with its century, a time with seconds, a long
    // double surname and name.
    const struct {
        int column;
        int twips;
        QString longest;
    } shown[] = {{pelkopos::Br, 500, QStringLiteral("888888")},
                 {pelkopos::Datum, 730, QStringLiteral("88.88.8888")},
                 {pelkopos::Vrijeme, 730, QStringLiteral("88:88:88")},
                 {pelkopos::Prezime, 1300, QStringLiteral("KOVAČEVIĆ-MIHALJEVIĆ")},
                 {pelkopos::Ime, 1150, QStringLiteral("KATARINA-MARIJA")}};
    const QFontMetrics fm(DBGrid1->font());
    // 1440 twips make one inch, so this is pixels per inch; the floor of 1 keeps the division
    // below from dividing by zero.
    const int dpi = std::max(1, ui::twipsToPixels(1440));
    constexpr int cellMargin = 12;  // pixels of the cell's padding and grid line
    for (const auto& c : shown) {
        // Rounds the pixels up to twips. At 96 pixels per inch, a value 100 pixels wide needs (112
        // × 1440 + 95) / 96 = 1680 twips, so the Br column gets max(500, 1680) = 1680.
        const int needed = ((fm.horizontalAdvance(c.longest) + cellMargin) * 1440 + dpi - 1) / dpi;
        DBGrid1->setColumnVisible(c.column, true);
        DBGrid1->setColumnWidthTwips(c.column, std::max(c.twips, needed));
    }
}

}  // namespace reception
