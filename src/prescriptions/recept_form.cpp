// The controls of the prescriptions window, their names and places, its menus and
// the windows it opens.
#include "core/state/sharedstate.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"
#include "platform/ui/timer.h"
#include "prescriptions/recept.h"
#include "prescriptions/shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace prescriptions {

namespace {
// The name is set on the label, as on every control made through ui::make, so code that looks
// controls up by name can find it.
QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    return ui::make<QLabel>(parent, name, text);
}
}  // namespace

// Each control gets the object name other parts of the program use for it, including indexed names
// such as "Label1(1)" for the members of a control array.
void recept::buildForm()
{
    setWindowTitle(QStringLiteral("Recepti"));
    resize(1100, 760);
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Data7 = new ui::DataControl(this, QStringLiteral("Data7"));
    Data8 = new ui::DataControl(this, QStringLiteral("Data8"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    root->setContentsMargins(6, 4, 6, 6);

    // The patient and the diagnosis.
    auto* head = new QHBoxLayout;
    root->addLayout(head);
    // The patient id is a read-only, frameless line edit that looks like a label, so its
    // textChanged signal can run patientChanged.
    Label2 = ui::make<QLineEdit>(this, QStringLiteral("Label2"));
    Label2->setReadOnly(true);
    Label2->setFrame(false);
    Label2->setFocusPolicy(Qt::NoFocus);
    Label2->setMaximumWidth(90);
    Label2->setStyleSheet(QStringLiteral("background: transparent;"));
    head->addWidget(new QLabel(QStringLiteral("Pacijent ID:"), this));
    head->addWidget(Label2);
    head->addWidget(label(this, QStringLiteral("Label1(1)"), QStringLiteral("Dg.:")));
    Text4 = ui::make<QLineEdit>(this, QStringLiteral("Text4"));
    Text4->setMaximumWidth(90);
    head->addWidget(Text4);
    head->addWidget(label(this, QStringLiteral("Label1(0)"), QStringLiteral("Pronađi lijek")));
    Text2 = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    Text2->setMaximumWidth(260);
    head->addWidget(Text2);
    Shape1 = ui::make<Shape>(this, QStringLiteral("Shape1"));
    head->addWidget(Shape1);
    head->addStretch();
    Label1_9 = label(this, QStringLiteral("Label1(9)"), QStringLiteral("R E C E P T     P O S L A N"));
    Label1_9->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    Label1_9->hide();
    head->addWidget(Label1_9);

    // The tabs.
    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    root->addWidget(SSTab1, 3);
    auto* tab0 = new QWidget(SSTab1);
    auto* tab1 = new QWidget(SSTab1);
    auto* tab2 = new QWidget(SSTab1);
    auto* tab3 = new QWidget(SSTab1);
    SSTab1->addTab(tab0, QStringLiteral("Izbor lijeka"));
    SSTab1->addTab(tab1, QStringLiteral("Provjera poruka"));
    SSTab1->addTab(tab2, QStringLiteral("Paralele"));
    SSTab1->addTab(tab3, QStringLiteral("Gener. nazivi"));

    auto* t0 = new QGridLayout(tab0);
    msf = ui::make<ui::FlexGrid>(tab0, QStringLiteral("msf"));
    DBGrid1 = ui::make<ui::DataGrid>(tab0, QStringLiteral("DBGrid1"));
    DBGrid1->setMaximumHeight(90);
    text5 = ui::make<ui::RichTextView>(tab0, QStringLiteral("text5"));
    text5->setReadOnly(true);
    text5->hide();
    List2 = ui::make<QListWidget>(tab0, QStringLiteral("List2"));
    List2->hide();
    // The array runs from index 0 to 2. Boxes 0 and 1 sit with the marks and are cleared on
    // activation, while box 2 goes to tab 0.
    Check1 = ui::ControlArray<QCheckBox>(this, QStringLiteral("Check1"), 0, 2);
    Check1[0]->setText(QStringLiteral("Prim."));
    Check1[1]->setText(QStringLiteral("Sek."));
    Check1[2]->setParent(tab0);
    Check1[2]->setText(QStringLiteral("Bez datuma"));
    al2 = ui::ControlArray<ui::LinkLabel>(this, QStringLiteral("al2"), 0, 2);
    al2[0]->setParent(tab0);
    al2[0]->setText(QStringLiteral("Izmjeni ponuđeni broj pak."));
    al2[1]->setParent(tab1);
    al2[1]->setText(QStringLiteral("Ponovno provjeri (osvježi)"));
    al2[2]->setParent(tab0);
    al2[2]->setText(QStringLiteral("Izmjeni signaturu"));
    al4 = ui::make<ui::LinkLabel>(tab0, QStringLiteral("al4"), QStringLiteral("HALMED --> Upozorenje"));
    al4->hide();
    // The information panel shares the drug grid's cell and covers it when shown. A click or
    // Escape hides it again.
    t0->addWidget(msf, 0, 0, 1, 5);
    t0->addWidget(text5, 0, 0, 1, 5);
    t0->addWidget(List2, 0, 3, 1, 2, Qt::AlignRight | Qt::AlignTop);
    t0->addWidget(DBGrid1, 1, 0, 1, 5);
    t0->addWidget(Check1[2], 2, 0);
    t0->addWidget(al2[0], 2, 1);
    t0->addWidget(al2[2], 2, 2);
    t0->addWidget(al4, 2, 4);
    t0->setRowStretch(0, 1);

    auto* t1 = new QGridLayout(tab1);
    rt1 = ui::make<ui::RichTextView>(tab1, QStringLiteral("rt1"));
    rt1->setReadOnly(true);
    t1->addWidget(rt1, 0, 0, 1, 7);
    t1->addWidget(al2[1], 1, 0);
    // The legend gives the colours of the sent-prescription states on tab 1. Each line is named
    // Line1 with index 0 to 2, and each label Label1 with index 10 to 12.
    const struct {
        int index;
        const char* text;
        QColor colour;
    } legend[] = {{10, "Prihvaćeno", QColor(0, 128, 0)},
                  {11, "Odbijeno", QColor(255, 0, 0)},
                  {12, "U obradi", QColor(0, 0, 0)}};
    int lc = 1;
    for (const auto& l : legend) {
        auto* line = ui::make<QFrame>(tab1, ui::indexedName(QStringLiteral("Line1"), l.index - 10));
        line->setFrameShape(QFrame::HLine);
        line->setFixedWidth(30);
        line->setStyleSheet(QStringLiteral("color: %1;").arg(l.colour.name()));
        t1->addWidget(line, 1, lc++);
        t1->addWidget(label(tab1, ui::indexedName(QStringLiteral("Label1"), l.index), QString::fromUtf8(l.text)), 1,
                      lc++);
    }
    t1->setRowStretch(0, 1);

    auto* t2 = new QVBoxLayout(tab2);
    msf2 = ui::make<ui::FlexGrid>(tab2, QStringLiteral("msf2"));
    al3 = ui::make<ui::LinkLabel>(tab2, QStringLiteral("al3"), QStringLiteral("Prihvati izabrani"));
    t2->addWidget(msf2, 1);
    t2->addWidget(al3);
    auto* t3 = new QVBoxLayout(tab3);
    msf3 = ui::make<ui::FlexGrid>(tab3, QStringLiteral("msf3"));
    t3->addWidget(msf3);

    // The prescription.
    auto* rx = new QGridLayout;
    root->addLayout(rx, 2);
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, 5);
    Command1 = ui::ControlArray<QPushButton>(this, QStringLiteral("Command1"), 0, 1);
    Command1[0]->setText(QStringLiteral("+"));
    Command1[1]->setText(QStringLiteral("-"));
    for (QPushButton* b : Command1) b->setFixedWidth(28);
    rx->addWidget(new QLabel(QStringLiteral("Rp."), this), 0, 0);
    for (int i = 0; i < 4; ++i) rx->addWidget(Text1[i], i, 1, 1, 5);
    rx->addWidget(new QLabel(QStringLiteral("Br. pak."), this), 4, 0);
    Text1[4]->setMaximumWidth(60);
    auto* count = new QHBoxLayout;
    count->addWidget(Text1[4]);
    count->addWidget(Command1[0]);
    count->addWidget(Command1[1]);
    count->addStretch();
    rx->addLayout(count, 4, 1);
    rx->addWidget(label(this, QStringLiteral("Label1(3)"), QStringLiteral("Rpt  x")), 4, 2);
    Text9 = ui::make<QLineEdit>(this, QStringLiteral("Text9"));
    Text9->setMaximumWidth(40);
    Command3 = ui::make<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("..."));
    Command3->setFixedWidth(28);
    auto* rpt = new QHBoxLayout;
    rpt->addWidget(Text9);
    rpt->addWidget(Command3);
    rpt->addStretch();
    rx->addLayout(rpt, 4, 3);
    rx->addWidget(label(this, QStringLiteral("Label1(2)"), QStringLiteral("Specijalist prezime ili šifra:")), 5, 0,
                  1, 2);
    rx->addWidget(Text1[5], 5, 2, 1, 2);

    Combo1 = ui::ControlArray<QComboBox>(this, QStringLiteral("Combo1"), 0, 3);
    // Every combo starts with an empty item, so patientChanged's reset to index 0 leaves the mark
    // blank.
    const QStringList items[] = {
        {QString(), QStringLiteral("cito"), QStringLiteral("statim"), QStringLiteral("periculum")},
        {QString(), QStringLiteral("dopušteno"), QStringLiteral("nedopušt.")},
        {QString(), QStringLiteral("ne"), QStringLiteral("da")},
        {QString(), QStringLiteral("OR"), QStringLiteral("PB"), QStringLiteral("Evid. prij."), QStringLiteral("Prometna"),
         QStringLiteral("Tučnjava")}};
    const char* tips[] = {"Hitnoća", "Zamjenski lijek", "Prekoračena max. doza", "Vrsta prijave"};
    auto* marks = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Combo1[i]->addItems(items[i]);
        Combo1[i]->setToolTip(QString::fromUtf8(tips[i]));
        marks->addWidget(Combo1[i]);
    }
    Text10 = ui::make<QLineEdit>(this, QStringLiteral("Text10"));
    Text10->setToolTip(QStringLiteral("Broj evidencije/prijave"));
    Text10->setMaximumWidth(120);
    marks->addWidget(Text10);
    marks->addWidget(Check1[0]);
    marks->addWidget(Check1[1]);
    marks->addStretch();
    rx->addLayout(marks, 6, 0, 1, 6);

    Text8 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text8"));
    Text8->setMaximumHeight(90);
    DBGrid2 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid2"));
    DBGrid2->setMaximumHeight(90);
    DBGrid2->setMaximumWidth(ui::twipsToPixels(3600));
    auto* info = new QHBoxLayout;
    info->addWidget(Text8, 1);
    info->addWidget(DBGrid2);
    rx->addLayout(info, 7, 0, 1, 6);
    al1 = ui::make<ui::LinkLabel>(this, QStringLiteral("al1"), QStringLiteral("Informacije o lijeku"));
    Command4 = ui::make<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("Pošalji na Cezih"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(al1);
    actions->addStretch();
    actions->addWidget(Command4);
    rx->addLayout(actions, 8, 0, 1, 6);

    // The 10-second interval is the poll of the sent-prescriptions tab, and tabChanged enables it
    // only on tab 1.
    Timer2 = new ui::Timer(this, QStringLiteral("Timer2"));
    Timer2->setInterval(10000);
}

bool recept::windowExists(const QString& name)
{
    return ui::windowKnown(name);
}

// Only items made through item() go into menuItems_, which onKeyPreview and onLoad consult; the
// Opcije entries are not recorded there. The print, heading and white-prescription items get no
// handler in this method.
void recept::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto item = [&](const QString& name, const QString& caption) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(name);
        menuItems_.insert(name, a);
        return a;
    };
    item(QStringLiteral("ispi"), QStringLiteral("    Ispis (F12)    "));
    item(QStringLiteral("zagl"), QStringLiteral("    Zaglavlje (F9)    "));
    item(QStringLiteral("bijrp"), QStringLiteral("    Bijeli rp.    "));
    connect(item(QStringLiteral("magistrl"), QStringLiteral("    Magistr. rp.    ")), &QAction::triggered, this,
            [this] { guarded([this] { openMagistral(); }); });
    connect(item(QStringLiteral("medklasbol"), QStringLiteral("    MKB    ")), &QAction::triggered, this,
            [this] { guarded([this] { openChooser(QStringLiteral("mkb")); }); });
    connect(item(QStringLiteral("lislij"), QStringLiteral("    Lista lijekova    ")), &QAction::triggered, this,
            [this] { guarded([this] { openChooser(QStringLiteral("lista")); }); });
    QMenu* opc = ui::addMenu(bar, QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(opc, QStringLiteral("ompromnazlij"), QStringLiteral("Omogući promjenu naziva lijeka")),
            &QAction::triggered, this, [this] { allowNameChanges(); });
    connect(ui::addMenuItem(opc, QStringLiteral("ompromoblij"), QStringLiteral("Omogući promjenu oblika pakiranja")),
            &QAction::triggered, this, [this] { allowPackageFormChanges(); });
    // The agency check and the overview of all dispensed prescriptions get no handler here.
    ui::addMenuItem(opc, QStringLiteral("provlijagenczalij"), QStringLiteral("Provjera lijeka - Agencija za lijekove"));
    QAction* c1 = opc->addSeparator();
    c1->setObjectName(QStringLiteral("c1"));
    connect(ui::addMenuItem(opc, QStringLiteral("pregrealrep"), QStringLiteral("Pregled realiziranih recepata")),
            &QAction::triggered, this, [this] { guarded([this] { openDispensed(); }); });
    ui::addMenuItem(opc, QStringLiteral("pregsvihrealrec"), QStringLiteral("Pregled svih realiziranih recepata"));
    connect(item(QStringLiteral("povr"), QStringLiteral("    Povratak    ")), &QAction::triggered, this,
            [this] { back(); });
}

// Code 2 is written after the chooser shows; back() goes to the chart only for code 6. A chooser
// that does not exist leaves this window open.
void recept::openChooser(const QString& name)
{
    ui::Window* target = ui::windowByName(name);
    if (!target) return;
    target->showWindow();
    core::state().chooserReturnCode = 2;
    hide();
}

// The magistral window is shown first, then its Label4 and Text3 take the patient id and the
// diagnosis.
void recept::openMagistral()
{
    ui::Window* target = ui::windowByName(QStringLiteral("magrp"));
    if (!target) return;
    target->showWindow();
    target->ctl(QStringLiteral("Label4"))->setProperty("text", Label2->text());
    target->ctl(QStringLiteral("Text3"))->setProperty("text", Text4->text());
    hide();
}

// The patient in the title comes from the shared state, not from Label2. The birth date is written
// as dd.MM.yyyy when it is a valid date, and otherwise as the stored text.
void recept::openDispensed()
{
    ui::Window* target = ui::windowByName(QStringLiteral("realiziranirecepti"));
    if (!target) return;
    const core::PatientData& p = core::state().patientData;
    target->showWindow();
    target->setWindowTitle(QStringLiteral("Realizirani recepti:  ") + p.surname() + u' ' + p.firstName() +
                           QStringLiteral(", ") + (p.birthDate().toDate().isValid() ? p.birthDate().toDate().toString(QStringLiteral("dd.MM.yyyy")) : p.text(core::PatientData::BirthDate)));
    hide();
}

}  // namespace prescriptions
