// The chart window's controls: the note list, the note boxes, the tooth buttons,
// the material list, the toolbar links and the menus.
#include "chart/karton.h"

#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/richtext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace chart {

namespace {

// Field captions are aligned right so they sit against the box they name.
QLabel* caption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Returns the same label, so a call can make a label bold and add it to a layout in one step.
QLabel* bold(QLabel* l)
{
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

void karton::buildForm()
{
    setWindowTitle(QStringLiteral("Karton pacijenta"));
    auto* root = new QVBoxLayout(this);
    // The window's menu bar sits above everything else in the layout.
    root->setMenuBar(menuBar());

    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(options, QStringLiteral("ispcjelkar"), QString::fromUtf8("Ispis cjelokupnog kartona na pisaču")),
            &QAction::triggered, this, &karton::printWholeChart);
    connect(ui::addMenuItem(options, QStringLiteral("snimkarcd"), QStringLiteral("Snimanje cjelokupnog kartona na CD")),
            &QAction::triggered, this, &karton::burnWholeChart);
    connect(ui::addMenuItem(options, QStringLiteral("novposj"), QStringLiteral("Nova posjeta"), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &karton::newNoteAsked);
    options->addSeparator();
    connect(ui::addMenuItem(options, QStringLiteral("brispos"), QStringLiteral("Brisanje posjete")),
            &QAction::triggered, this, &karton::deleteNote);
    // These actions sit on the menu bar itself, not in a menu, so each one runs its slot with one
    // click.
    auto topItem = [this](const char* name, const QString& text, void (karton::*slot)()) {
        QAction* a = menuBar()->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    topItem("izjekart", QStringLiteral("    Izjava za E-karton    "), &karton::openEChartStatement);
    topItem("ekartonweb", QStringLiteral("    E-karton    "), &karton::openEChart);
    topItem("povr", QStringLiteral("    Povratak    "), &karton::back);

    // The toolbar links.
    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    // Nine links, indexed 0 to 8. Each one passes its index to openLink, so the order of the
    // captions must match the cases openLink handles.
    al1 = ui::ControlArray<ui::LinkLabel>(this, QStringLiteral("al1"), 0, 8);
    const char* captions[9] = {"Nova posjeta (F1)", "Recepti (F12)", "Uputnice (F11)", "Potrošnja rp. i up.",
                               "Popratno pismo", "Zubni status (F2)", "Slike i nalazi (RTG)", "Slučajevi",
                               "Zubni status HZZO"};
    for (int k = 0; k <= 8; ++k) {
        al1[k]->setText(QString::fromUtf8(captions[k]));
        bar->addWidget(al1[k]);
        connect(al1[k], &ui::LinkLabel::clicked, this, [this, k] { openLink(k); });
    }
    bar->addStretch(1);

    // The patient.
    Label1 = ui::ControlArray<QLabel>(this, QStringLiteral("Label1"), 0, 13);
    auto* who = new QHBoxLayout;
    root->addLayout(who);
    // Labels 0 to 2 are shown bold on the patient row, and label 3 follows the ID caption.
    for (int i : {0, 1, 2}) who->addWidget(bold(Label1[i]));
    who->addWidget(new QLabel(QStringLiteral("ID:"), this));
    who->addWidget(Label1[3]);
    who->addStretch(1);
    // These labels are built but kept out of view. Labels 4, 8 and 13 are placed in the note list
    // column further down.
    for (int i : {5, 6, 7, 9, 10, 11, 12}) Label1[i]->hide();

    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    root->addWidget(SSTab1, 1);
    auto* notesTab = new QWidget;
    SSTab1->addTab(notesTab, QStringLiteral("&Posjete po datumima"));
    // The view is made with no parent, and addTab gives it one as the second tab.
    rt1 = ui::make<ui::RichTextView>(nullptr, QStringLiteral("rt1"));
    rt1->setReadOnly(true);
    SSTab1->addTab(rt1, QStringLiteral("Cjelokupni karton"));
    // Each time the second tab becomes current, showWholeChart runs.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1) showWholeChart();
    });

    auto* page = new QHBoxLayout(notesTab);
    // The note list.
    auto* listColumn = new QVBoxLayout;
    page->addLayout(listColumn);
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    DBGrid1 = ui::make<ui::DataGrid>(notesTab, QStringLiteral("DBGrid1"));
    // The grid shows Data1's rows, and setAllowUpdate(false) stops edits in the grid itself.
    DBGrid1->setDataControl(Data1);
    DBGrid1->setAllowUpdate(false);
    DBGrid1->setFixedWidth(ui::twipsToPixels(1250) + 40);
    listColumn->addWidget(DBGrid1, 1);
    listColumn->addWidget(new QLabel(QStringLiteral("Datum i vrijeme\nizabrane posjete:"), notesTab));
    listColumn->addWidget(bold(Label1[8]));
    listColumn->addWidget(bold(Label1[4]));
    auto* dr = new QHBoxLayout;
    dr->addWidget(new QLabel(QStringLiteral("Dr.:"), notesTab));
    dr->addWidget(Label1[13]);
    dr->addStretch(1);
    listColumn->addLayout(dr);

    // The note.
    auto* note = new QGridLayout;
    page->addLayout(note, 1);
    const char* textCaptions[7] = {"Razlog dolaska", "Posjeta", "Terapija", "Upućen", "Preporuka", "Anamneza",
                                   "Status"};
    // A box's index in Text1 and its row on screen differ. The screen order is reason 0, anamnesis
    // 1, status 2 and visit 3, then diagnoses on row 4 and teeth on rows 5 and 6. Therapy,
    // referral and recommendation take rows 7 to 9.
    const int rowOf[7] = {0, 3, 7, 8, 9, 1, 2};
    for (int i = 0; i < 7; ++i) {
        auto* box = ui::make<QPlainTextEdit>(notesTab, ui::indexedName(QStringLiteral("Text1"), i));
        box->setTabChangesFocus(true);
        // The visit box, index 1, is given twice the height of the others.
        box->setMinimumHeight(i == 1 ? 90 : 44);
        // Boxes are appended in index order, so Text1[i] is the box with caption textCaptions[i].
        Text1 << box;
        note->addWidget(caption(notesTab, QString::fromUtf8(textCaptions[i])), rowOf[i], 0, Qt::AlignTop);
        note->addWidget(box, rowOf[i], 1, 1, 5);
    }
    Text6 = ui::ControlArray<QLineEdit>(notesTab, QStringLiteral("Text6"), 0, 2);
    const char* dgCaptions[3] = {"Dg.:", "Dg. 2:", "Dg. 3:"};
    for (int i = 0; i < 3; ++i) {
        note->addWidget(caption(notesTab, QLatin1String(dgCaptions[i])), 4, 2 * i);
        // The three diagnosis boxes share row 4, each caption in an even column with its box just
        // to the right. Each change of text runs upperCaseDiagnosis on that box.
        note->addWidget(Text6[i], 4, 2 * i + 1);
        connect(Text6[i], &QLineEdit::textChanged, this, [this, i] { upperCaseDiagnosis(Text6[i]); });
    }
    Text2 = ui::ControlArray<QLineEdit>(notesTab, QStringLiteral("Text2"), 0, 7);
    auto* teeth = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        teeth->addWidget(new QLabel(QStringLiteral("Zub "), notesTab), i, 0);
        Text2[i]->setMaximumWidth(60);
        teeth->addWidget(Text2[i], i, 1);
        teeth->addWidget(new QLabel(QStringLiteral("Mat."), notesTab), i, 2);
        // Text2 0 to 3 hold teeth and 4 to 7 materials; row i pairs Text2[i] with Text2[i + 4].
        teeth->addWidget(Text2[i + 4], i, 3);
    }
    note->addLayout(teeth, 5, 1, 2, 5);

    // The pickers: tooth buttons and the material list.
    auto* pickers = new QVBoxLayout;
    page->addLayout(pickers);
    auto toothGroup = [&](const QString& title, std::initializer_list<int> quadrants, int perQuadrant) {
        auto* group = new QGroupBox(title, notesTab);
        auto* grid = new QGridLayout(group);
        grid->setSpacing(1);
        int q = 0;
        for (int quadrant : quadrants) {
            for (int k = 1; k <= perQuadrant; ++k) {
                // The button's number is quadrant times ten plus k, so quadrant 2 with k = 3 gives
                // tooth 23.
                const int tooth = quadrant * 10 + k;
                auto* b = ui::make<QPushButton>(group, ui::indexedName(QStringLiteral("Command1"), tooth),
                                                QString::number(tooth));
                // With NoFocus, a click leaves keyboard focus where it was.
                b->setFixedSize(30, 24);
                b->setFocusPolicy(Qt::NoFocus);
                // Upper jaw above, lower below; the patient's right on the left.
                const bool rightSide = quadrant % 10 == 1 || quadrant % 10 == 4 || quadrant == 5 || quadrant == 8;
                // With 8 per quadrant, right-side teeth run outward from column 7 (tooth 11) to 0
                // (tooth 18), and left-side ones from column 8 (tooth 21) to 15 (tooth 28).
                // Quadrants 1 and 2 fill row 0 of the grid, and 4 and 3 fill row 1.
                const int col = rightSide ? perQuadrant - k : perQuadrant + k - 1;
                grid->addWidget(b, q / 2, col);
                // Command1 is keyed by tooth number, not by position.
                Command1.insert(tooth, b);
                connect(b, &QPushButton::clicked, this, [this, tooth] { toothButton(tooth); });
            }
            ++q;
        }
        pickers->addWidget(group);
    };
    toothGroup(QStringLiteral("Izbor zuba"), {1, 2, 4, 3}, 8);
    toothGroup(QString::fromUtf8("Mliječni zubi"), {5, 6, 8, 7}, 5);
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    auto* materials = new QGroupBox(QStringLiteral("Izbor materijala"), notesTab);
    auto* materialLayout = new QVBoxLayout(materials);
    DBGrid2 = ui::make<ui::DataGrid>(materials, QStringLiteral("DBGrid2"));
    DBGrid2->setDataControl(Data2);
    DBGrid2->setAllowUpdate(false);
    materialLayout->addWidget(DBGrid2);
    pickers->addWidget(materials, 1);
    // A double-click on a material row runs materialPicked.
    connect(DBGrid2, &ui::DataGrid::gridDoubleClicked, this, &karton::materialPicked);

    resize(1280, 760);
}

}  // namespace chart
