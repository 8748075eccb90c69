// The controls of the practice-data window, their names, places and bindings.
#include "startup/opcipodaci.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace startup {

namespace {

// The boxes Text1(i) and the fields they show. 0 to 26 are fields of OpciUstanova
// (Data4), 27 to 33 of OpciDrSr (Data1). Other windows read 22 to 25 live.
struct Box {
    // Position in the Text1 control array, not the order on screen. The frame builders place the
    // box at this index and bindFields binds the same index, so one table entry keeps both in
    // step.
    int index;
    // Column of the bound table, passed to DataControl::bind after UTF-8 conversion.
    const char* field;
    const char* label;
};
// The order here sets the layout. practiceFrame fills 11 rows column by column, so entries 0 to 10
// go to the left pair of columns and entries 11 to 20 go to the right pair in rows 0 to 9. That
// leaves row 10 on the right free for the point values.
constexpr Box practiceBoxes[] = {
    {0, "NazivUstanove", "Naziv ustanove"},
    {13, "SifraUstanove", "Šifra ordinacije"},
    {3, "MBUstanove", "Matični broj"},
    {16, "OIB", "OIB"},
    {2, "Ziro", "Broj ž. r. ili IBAN"},
    {5, "Mjesto", "Mjesto (grad)"},
    {14, "LokativMjesta", "Lokativ mjesta"},
    {23, "Telefon", "Telefon"},
    {4, "SifraDjelatnosti", "Šifra djelatnosti"},
    {6, "NazivDjelatnosti", "Naziv djelatnosti"},
    {22, "DjelatnostRacun", "Naziv dj. u računu"},
    {7, "NazivPU", "Naziv PU"},
    {8, "SifraPU", "Šifra PU"},
    {9, "AdresaPU", "Adresa PU"},
    {10, "PredbrojOsRac", "Predbroj za osobne rn."},
    {11, "PredbrojZZR", "Predbroj za ZZR rn."},
    {15, "PredbrojPrivatni", "Predbroj za privatne rn."},
    {18, "PredbrojProtRac", "Predbroj za protetske rn."},
    {19, "PredbrojPonude", "Predbroj za ponude"},
    {24, "OznProstora", "Oznaka posl. prostora"},
    {25, "OznBlagajne", "Oznaka napl. uređaja"},
};
// Also fields of OpciUstanova (Data4), but placed apart from practiceBoxes on their own red line.
constexpr Box pointBoxes[] = {{12, "VrijednostBoda", "Dr"}, {17, "VrijednostBodaTehn", "Tehn"}};
constexpr Box addressBoxes[] = {
    {1, "AdresaOrdinacije", "Adresa ordinacije"},
    {20, "Ulica", "Ulica"},
    {21, "Kbr", "Kućni broj"},
    {26, "PostanskiBroj", "Pošt. broj"},
};
// The only boxes bound to Data1 (OpciDrSr). Every other Text1 box goes to Data4.
constexpr Box doctorBoxes[] = {
    {27, "ImeDoktora", "Ime liječnika"},      {28, "PrezimeDoktora", "Prezime liječnika"},
    {29, "SifraDoktora", "Šifra liječnika"},  {30, "MBODr", "MBO liječnika"},
    {31, "ImeSestre", "Ime sestre"},          {32, "PrezimeSestre", "Prezime sestre"},
    {33, "SifraSestre", "Šifra sestre"},
};
// Entry i is bound to Text3(i) and captioned by institutionLabels[i]. Both arrays must keep six
// entries to match Text3's range 0 to 5 and the loops that run to 6.
constexpr const char* institutionFields[] = {"KratkiNaziv", "Naziv1red", "Naziv2red",
                                             "Naziv3red",   "Naziv4red", "Naziv5red"};
constexpr const char* institutionLabels[] = {
    "Kratki (asocijativni) naziv ustanove (nije na računu)",
    "Prvi red naziva ustanove",
    "Drugi red naziva ustanove",
    "Treći red naziva ustanove",
    "Četvrti red naziva ustanove",
    "Peti red naziva ustanove",
};

// The captions are UTF-8 literals with Croatian letters, hence fromUtf8. The label is owned by
// parent, so the caller never deletes it.
QLabel* label(const char* text, QWidget* parent, bool red = false)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    if (red)
        l->setStyleSheet(QStringLiteral("color: #c00000;"));
    return l;
}

}  // namespace

// The order matters. The data sources go into data_ first because makeGrid looks them up through
// data(), which uses map::at and would throw for a source not yet made. The control arrays come
// next because every frame builder indexes Text1, Text2 or Text3.
void opcipodaci::buildForm()
{
    setWindowTitle(QStringLiteral("Opći podaci ordinacije i liječnika, šifre postupaka"));
    // Data sources: 1 OpciDrSr, 4 OpciUstanova, 2 3 8 9 the catalogues, 5 the
    // private procedures, 6 the drugs and materials, 7 the institution headings.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9})
        data_[n] = new ui::DataControl(this, QStringLiteral("Data%1").arg(n));

    // The bounds match the highest indexes used: Text1 to 33 for the box tables, Text2 to 2 for
    // the new-procedure row, Text3 to 5 for the six heading fields.
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, 33);
    Text2 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text2"), 0, 2);
    Text3 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text3"), 0, 5);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    // The practice frame and the right column share the width 3 to 2.
    top->addWidget(practiceFrame(), 3);
    auto* right = new QVBoxLayout;
    right->addWidget(doctorFrame());
    right->addWidget(addressFrame());
    // The stretch keeps the doctor and address frames at the top of the column instead of
    // spreading them over its height.
    right->addStretch();
    top->addLayout(right, 2);

    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    SSTab1->addTab(catalogueTabs(), QStringLiteral("HZZO postupci"));
    SSTab1->addTab(privateTab(), QStringLiteral("Privatni postupci"));
    SSTab1->addTab(drugsTab(), QStringLiteral("Lijekovi i materijali"));
    SSTab1->addTab(institutionsTab(), QStringLiteral("Ustanove (Računi)"));
    // Stretch 1 gives the tab widget all height the frames above do not need.
    root->addWidget(SSTab1, 1);
    resize(1100, 760);
}

QWidget* opcipodaci::practiceFrame()
{
    auto* f = new QGroupBox(QStringLiteral("Podaci ustanove i HZZO-a"), this);
    f->setObjectName(QStringLiteral("Frame2"));
    auto* g = new QGridLayout(f);
    g->setVerticalSpacing(2);
    int i = 0;
    for (const Box& b : practiceBoxes) {
        // For example, i = 13 gives row 2 and col 2, so the label goes to column 2 and its box to
        // column 3.
        const int row = i % 11, col = (i / 11) * 2;
        g->addWidget(label(b.label, f), row, col);
        g->addWidget(Text1[b.index], row, col + 1);
        ++i;
    }
    // The point values of the doctor and the technician, in red.
    auto* points = new QHBoxLayout;
    points->setSpacing(8);
    points->addWidget(label("Vrijednost boda", f, true));
    for (const Box& b : pointBoxes) {
        points->addWidget(label(b.label, f, true));
        // Keeps the two short point boxes side by side inside the two columns they share.
        Text1[b.index]->setMaximumWidth(80);
        points->addWidget(Text1[b.index]);
    }
    // Row 10, columns 2 and 3: the cell practiceBoxes leaves empty, since its 21 entries fill 11
    // rows on the left and only 10 on the right.
    g->addLayout(points, 10, 2, 1, 2);
    return f;
}

QWidget* opcipodaci::doctorFrame()
{
    auto* f = new QGroupBox(QStringLiteral("Podaci liječnika i sestre"), this);
    f->setObjectName(QStringLiteral("Frame3"));
    auto* form = new QFormLayout(f);
    form->setVerticalSpacing(2);
    for (const Box& b : doctorBoxes)
        form->addRow(label(b.label, f), Text1[b.index]);
    return f;
}

QWidget* opcipodaci::addressFrame()
{
    auto* f = new QGroupBox(QStringLiteral("Adresa ordinacije"), this);
    f->setObjectName(QStringLiteral("Frame4"));
    auto* form = new QFormLayout(f);
    form->setVerticalSpacing(2);
    for (const Box& b : addressBoxes)
        form->addRow(label(b.label, f), Text1[b.index]);
    return f;
}

// index names the grid DBGrid1(index) and keys it in grids_, where grid() finds it. source picks
// the data source it shows. The two numbers differ for some grids, so callers must not assume they
// match.
ui::DataGrid* opcipodaci::makeGrid(int index, int source, QWidget* parent)
{
    auto* g = ui::make<ui::DataGrid>(parent, ui::indexedName(QStringLiteral("DBGrid1"), index));
    g->setDataControl(data(source));
    grids_[index] = g;
    return g;
}

// The link gets the same index as its grid, and its click calls unlockGrid with that index. The
// lambda captures index by value, so each link keeps its own number after this call returns.
ui::LinkLabel* opcipodaci::makeUnlockLink(int index, const QString& caption, QWidget* parent)
{
    auto* l = ui::make<ui::LinkLabel>(parent, ui::indexedName(QStringLiteral("al1"), index), caption);
    unlock_[index] = l;
    connect(l, &ui::LinkLabel::clicked, this, [this, index] { unlockGrid(index); });
    return l;
}

// Grid and source numbers pair up as 0 with Data2, 1 with Data3, 8 with Data8 and 9 with Data9.
QWidget* opcipodaci::catalogueTabs()
{
    auto* inner = ui::make<QTabWidget>(this, QStringLiteral("SSTab2"));
    const struct {
        int grid, source;
        const char* caption;
    } tabs[] = {{0, 2, "Konzervativa"}, {1, 3, "Protetika"}, {8, 8, "Preventiva"}, {9, 9, "DTP"}};
    for (const auto& t : tabs) {
        auto* page = new QWidget(inner);
        auto* v = new QVBoxLayout(page);
        v->addWidget(makeGrid(t.grid, t.source, page), 1);
        v->addWidget(makeUnlockLink(t.grid, QStringLiteral("Omogući promjenu postupaka"), page));
        inner->addTab(page, QString::fromUtf8(t.caption));
    }
    return inner;
}

// Grid 2 shows the private procedures of Data5. Below it, the Frame1 box for a new procedure stays
// hidden until the al2 link is clicked.
QWidget* opcipodaci::privateTab()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    v->addWidget(makeGrid(2, 5, page), 1);
    auto* links = new QHBoxLayout;
    links->addWidget(makeUnlockLink(2, QStringLiteral("Omogući promjenu privatnih postupaka"), page));
    al2 = ui::make<ui::LinkLabel>(page, QStringLiteral("al2"), QStringLiteral("Upiši novi postupak"));
    links->addWidget(al2);
    links->addStretch();
    v->addLayout(links);

    // Holds Text2(0) to Text2(2) for code, name and price. Command1 enters the row and Command2
    // only hides the box again.
    newProcedureFrame_ = ui::make<QGroupBox>(page, QStringLiteral("Frame1"), QStringLiteral("Upis novog postupka"));
    auto* g = new QGridLayout(newProcedureFrame_);
    const char* captions[] = {"Šifra postupka", "Naziv postupka", "Cijena (kn)"};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(label(captions[i], newProcedureFrame_), 0, i);
        g->addWidget(Text2[i], 1, i);
    }
    Text2[0]->setMaximumWidth(90);
    Text2[2]->setMaximumWidth(100);
    g->setColumnStretch(1, 1);
    Command1 = ui::make<QPushButton>(newProcedureFrame_, QStringLiteral("Command1"), QStringLiteral("Upiši"));
    Command2 = ui::make<QPushButton>(newProcedureFrame_, QStringLiteral("Command2"), QStringLiteral("×"));
    Command2->setMaximumWidth(30);
    // Command1 sits beside the boxes in row 1. The small close button Command2 sits in row 0,
    // column 4, the top right corner.
    g->addWidget(Command1, 1, 3);
    g->addWidget(Command2, 0, 4);
    // Hidden before it joins the layout, so the tab first shows without it.
    newProcedureFrame_->hide();
    v->addWidget(newProcedureFrame_);

    connect(al2, &ui::LinkLabel::clicked, this, [this] { newProcedureFrame_->show(); });
    // Entering goes through guarded, like the institution links and the print menu item. Showing
    // and hiding the box do not.
    connect(Command1, &QPushButton::clicked, this, [this] { guarded([this] { enterPrivateProcedure(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { newProcedureFrame_->hide(); });
    return page;
}

QWidget* opcipodaci::drugsTab()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    v->addWidget(label("Pregled lijekova i materijala", page));
    // Grid 3 on Data6, the drugs and materials, unlocked by its own link like the catalogue grids.
    v->addWidget(makeGrid(3, 6, page), 1);
    v->addWidget(makeUnlockLink(3, QStringLiteral("Omogući promjenu lijekova i materijala"), page));
    return page;
}

// Grid 4 on Data7 lists the invoice headings. It has no unlock link. The six Text3 boxes beside it
// are bound to the same Data7 in bindFields.
QWidget* opcipodaci::institutionsTab()
{
    auto* page = new QWidget(this);
    auto* h = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(makeGrid(4, 7, page), 1);
    // Two links made as one array: al3(0) adds a heading and al3(1) deletes the selected one.
    al3 = ui::ControlArray<ui::LinkLabel>(page, QStringLiteral("al3"), 0, 1);
    al3[0]->setText(QStringLiteral("Upiši novu ustanovu"));
    al3[1]->setText(QStringLiteral("Izbriši odabranu ustanovu"));
    left->addWidget(al3[0]);
    left->addWidget(al3[1]);
    h->addLayout(left, 1);
    auto* form = new QFormLayout;
    for (int i = 0; i < 6; ++i)
        form->addRow(label(institutionLabels[i], page), Text3[i]);
    h->addLayout(form, 2);
    connect(al3[0], &ui::LinkLabel::clicked, this, [this] { guarded([this] { addInstitution(); }); });
    connect(al3[1], &ui::LinkLabel::clicked, this, [this] { guarded([this] { deleteInstitution(); }); });
    return page;
}

// Opcije holds the one print item. Povratak is an action on the bar itself, so one click runs
// back() without opening a menu.
void opcipodaci::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* opc = ui::addMenu(bar, QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(opc, QStringLiteral("ispaktpospr"), QStringLiteral("Ispiši akt o poslovnom prostoru")),
            &QAction::triggered, this, [this] { guarded([this] { printBusinessPremisesAct(); }); });
    QAction* povr = bar->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, [this] { back(); });
}

// Needs buildForm to have run: the Text1 and Text3 entries and data_ must exist, and data() throws
// for a missing source. All Text1 boxes go to Data4 except doctorBoxes, which go to Data1.
void opcipodaci::bindFields()
{
    for (const Box& b : practiceBoxes)
        data(4)->bind(Text1[b.index], QString::fromUtf8(b.field));
    for (const Box& b : pointBoxes)
        data(4)->bind(Text1[b.index], QString::fromUtf8(b.field));
    for (const Box& b : addressBoxes)
        data(4)->bind(Text1[b.index], QString::fromUtf8(b.field));
    for (const Box& b : doctorBoxes)
        data(1)->bind(Text1[b.index], QString::fromUtf8(b.field));
    for (int i = 0; i < 6; ++i)
        data(7)->bind(Text3[i], QString::fromUtf8(institutionFields[i]));
}

}  // namespace startup
