// The controls and menus of the register list, and the grid's column layout.
#include "patients/popispac.h"

#include "platform/ui/controls.h"

#include <QVBoxLayout>

namespace patients {

void popispac::buildForm()
{
    setWindowTitle(QStringLiteral("Popis pacijenata"));
    // The size is given in twips (1/1440 inch). 15240 twips wide is about 10.6 inches.
    resize(ui::twipsToPixels(15240), ui::twipsToPixels(10710));
    auto* root = new QVBoxLayout(this);
    // With no margins, the grid fills the whole window.
    root->setContentsMargins(0, 0, 0, 0);
    data1_ = new ui::DataControl(this, QStringLiteral("Data1"));
    grid_ = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    // The grid shows the rows of data1_, so each new selection changes what it lists.
    grid_->setDataControl(data1_);
    // The column widths were measured for the small type of the old grid; in the
    // desktop's larger default type the dates and numbers would be cut off.
    QFont small(QStringLiteral("Liberation Sans Narrow"));
    small.setPointSizeF(8);
    grid_->setFont(small);
    root->addWidget(grid_);
    // A double-click opens the current patient's general data, with database errors caught by
    // guarded.
    connect(grid_, &ui::DataGrid::gridDoubleClicked, this, [this] { guarded([this] { openGeneralData(); }); });
}

// Adds a menu item that runs a member handler inside guarded. The action is returned so callers
// can keep it, as with the two items hidden below.
QAction* popispac::item(QMenu* menu, const char* name, const char* caption, void (popispac::*handler)())
{
    QAction* a = ui::addMenuItem(menu, QString::fromUtf8(name), QString::fromUtf8(caption));
    connect(a, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return a;
}

void popispac::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* paci = ui::addMenu(bar, QStringLiteral("paci"), QStringLiteral("    Prikaz    "));
    item(paci, "izabpac", "izabranog pacijenta", &popispac::openGeneralData);
    item(paci, "svihpac", "svih pacijenata", &popispac::allPatients);
    QMenu* neprpac = ui::addSubMenu(paci, QStringLiteral("neprpac"), QStringLiteral("neprijepornih (priznatih) pacijenata"));
    const char* orders[] = {"po abecedi", "po dobi", "po šifri ispostave", "po kategoriji osiguranja", "po spolu"};
    // The five orders map to fixed selection rows 2 to 6, so i = 0 gives row 2 and i = 4 gives row
    // 6.
    for (int i = 0; i < 5; ++i) {
        QAction* a = ui::addMenuItem(neprpac, ui::indexedName("abcdob", i), QString::fromUtf8(orders[i]));
        connect(a, &QAction::triggered, this, [this, i] { guarded([this, i] { showFixed(2 + i); }); });
    }
    // Named as a literal, continuing the abcdob items.
    item(neprpac, "abcdob(5)", "rođenih od datuma do datuma", &popispac::birthRange);
    const std::pair<const char*, const char*> fixed[] = {{"prijepac", "prijepornih pacijenata"},
                                                         {"privpac", "privatnih pacijenata"},
                                                         {"upkoddrug", "upisanih kod drugog stomatologa"},
                                                         {"ispac", "ispisanih pacijenata"},
                                                         {"umrpac", "umrlih pacijenata"}};
    // These five items map to fixed rows 7 to 11.
    for (int i = 0; i < 5; ++i) {
        QAction* a = ui::addMenuItem(paci, QString::fromUtf8(fixed[i].first), QString::fromUtf8(fixed[i].second));
        connect(a, &QAction::triggered, this, [this, i] { guarded([this, i] { showFixed(7 + i); }); });
    }
    item(paci, "postatost", "po statusu Ostalo", &popispac::statusText);
    QAction* byPlace = ui::addMenuItem(paci, QStringLiteral("poadrmj"), QStringLiteral("po adresi (mjestu stanovanja)"));
    // Ordering by place of residence is fixed row 12.
    connect(byPlace, &QAction::triggered, this, [this] { guarded([this] { showFixed(12); }); });
    item(paci, "odrgod", "određeno godište", &popispac::birthYear);
    item(paci, "packojnisbiluord", "pacijenata koji nisu bili u ord. od...", &popispac::notSeenReport);
    item(paci, "pronpac", "Pronađi pacijenta", &popispac::findPatient);
    QAction* deleted = ui::addMenuItem(paci, QStringLiteral("prikizbrpac"), QStringLiteral("izbrisanih pacijenata"));
    connect(deleted, &QAction::triggered, this, [this] { guarded([this] { showFixed(deletedPatientsRow); }); });

    // Placed straight on the bar with no menu, so one click prints the current list.
    QAction* ispi = bar->addAction(QStringLiteral("    Ispis    "));
    ispi->setObjectName(QStringLiteral("ispi"));
    connect(ispi, &QAction::triggered, this, [this] { guarded([this] { printList(); }); });

    QMenu* opc = ui::addMenu(bar, QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    item(opc, "izbrpac(0)", "Izbriši označenog pacijenta", &popispac::deletePatient);
    item(opc, "izbrpac(1)", "Vrati izbrisanog pacijenta", &popispac::restorePatient);
    item(opc, "spajkarduppac", "Spajanje kartona dvaput upisanih pac.", &popispac::chartMerge);
    item(opc, "prongreupop", "Pronalaženje grešaka u popisu", &popispac::findDuplicates);
    item(opc, "brnepr", "Broj neprijepornih (podaci s HZZO-a)", &popispac::insurerCounts);
    // The capitation window and the list of downloaded files come with the portal
    // exchange; their items stay hidden until those windows are there.
    poststar55_ = item(opc, "poststar55", "Postotak starijih od 55 godina", &popispac::capitation);
    pregdownf_ = item(opc, "pregdownf", "Pregled downloadanih fajlova", &popispac::downloadedFiles);
    // onActivate makes them visible once it finds the matching windows.
    poststar55_->setVisible(false);
    pregdownf_->setVisible(false);

    QAction* povr = bar->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    // Connected directly, not through guarded.
    connect(povr, &QAction::triggered, this, &popispac::back);
}

void popispac::applyLayout()
{
    // The grid keeps the widths once they are declared: another selection only takes
    // them back and widens them once to its own rows.
    if (layoutSet_) {
        grid_->restoreColumnWidths();
        return;
    }
    struct ColumnLayout {
        int twips;
        bool centred;
    };
    // The register's first eleven columns: id, surname, name, birth date, sex, MBO,
    // JMBG, insured-person number, obligation number, branch office, category.
    static const ColumnLayout columns[] = {{550, false},  {2200, false}, {1700, false}, {900, false},
                                           {500, true},   {1000, false}, {1350, false}, {1150, false},
                                           {1150, false}, {1150, true},  {700, true}};
    // Declares at most eleven columns, and no more than the grid has. For example, column 1
    // (surname) gets 2200 twips.
    for (int c = 0; c < 11 && c < grid_->columnCount(); ++c) {
        grid_->setColumnWidthTwips(c, columns[c].twips);
        if (columns[c].centred) grid_->setColumnAlignment(c, Qt::AlignCenter);
    }
    // The flag is set only when all eleven columns were declared. A grid with fewer columns gets
    // the full layout again on the next selection.
    layoutSet_ = grid_->columnCount() >= 11;
}

}  // namespace patients
