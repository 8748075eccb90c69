/*
 * Shows what came back for the current patient's e-referrals, in four tabs whose order matches the
 * Page enum. Three data controls read the same database: Data1 holds the findings, Data3 the
 * diagnoses of Data1's current row, and Data2 the e-referrals. Each activation reloads the
 * findings and moves to the newest one, which then loads its diagnoses. Switching tabs reloads
 * only that tab's list, and the referrals tab also reloads the findings. Read failures mostly
 * leave a list empty or unchanged without a message. The referral details instead show their error
 * inside their own view.
 */
#include "referrals/skznalaz.h"

#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/launcher.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"
#include "referrals/referralanswers.h"
#include "referrals/skzuputn.h"

#include <QDir>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace referrals {

namespace {

// The database that the three data controls and every direct read in this file open.
const QString kovra = core::kovraDatabaseName;

// Resolved against the process's current directory at each call, so the finding files are looked
// for wherever that directory points at the time.
QString findingFolder() { return QDir::current().absoluteFilePath(findingFolderName); }

QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

QLineEdit* box(QWidget* parent, int index)
{
    // Named Text1(index); onLoad binds these boxes to finding and diagnosis columns, and they
    // never take typing.
    auto* b = ui::make<QLineEdit>(parent, ui::indexedName(QStringLiteral("Text1"), index));
    b->setReadOnly(true);
    return b;
}

// Runs a record source; a failure leaves the control as it was, unreported.
void quietly(ui::DataControl* data, const QString& source, const db::Params& params)
{
    try {
        data->setRecordSource(source, params);
        data->refresh();
    } catch (const db::Error&) {
    }
}

}  // namespace

// Only the widgets are built here; the data controls get their database and bindings later, in
// onLoad.
skznalaz::skznalaz() : ui::Window(QStringLiteral("skznalaz"))
{
    setWindowTitle(QStringLiteral("SKZ nalazi"));
    resize(1100, 760);
    buildForm();
}

void skznalaz::buildForm()
{
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    // The padding only widens the menu entry; it leads to back().
    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &skznalaz::back);

    // Filled by showFindings with the patient's name and birth date, in a bold font 1.3 times the
    // default size.
    Label1_0 = ui::make<QLabel>(this, QStringLiteral("Label1(0)"));
    QFont heading = Label1_0->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label1_0->setFont(heading);
    root->addWidget(Label1_0);

    // Created without a database; onLoad sets it for all three before any query runs.
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    Data3 = new ui::DataControl(this, QStringLiteral("Data3"));
    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    root->addWidget(SSTab1, 1);

    // The e-referrals.
    auto* referrals = new QWidget(SSTab1);
    auto* refLayout = new QGridLayout(referrals);
    // Shows the query of showReferrals, whose first two columns layoutReferralGrid hides.
    DBGrid2 = ui::make<ui::DataGrid>(referrals, QStringLiteral("DBGrid2"));
    rt2 = ui::make<ui::RichTextView>(referrals, QStringLiteral("rt2"));
    rt2->setReadOnly(true);
    // Receives the activity name that showReferralDetails reads for the chosen e-referral.
    Label1_9 = ui::make<QLabel>(referrals, QStringLiteral("Label1(9)"));
    auto* al1 = ui::make<ui::LinkLabel>(referrals, QStringLiteral("al1"), QStringLiteral("Storniraj izabranu uputnicu"));
    refLayout->addWidget(caption(referrals, QStringLiteral("Uputnice")), 0, 0);
    refLayout->addWidget(caption(referrals, QStringLiteral("Djelatnost:")), 0, 1);
    refLayout->addWidget(Label1_9, 0, 2);
    refLayout->addWidget(DBGrid2, 1, 0);
    refLayout->addWidget(rt2, 1, 1, 1, 2);
    refLayout->addWidget(al1, 2, 1, 1, 2);
    refLayout->setColumnStretch(2, 1);
    // Tabs are added in the order of the Page enum (referrals 0, findings 1, Pdf 2, all files 3);
    // pageChanged and back() depend on that order.
    SSTab1->addTab(referrals, QStringLiteral("Uputnice"));

    // The findings and their diagnoses.
    auto* findings = new QWidget(SSTab1);
    auto* fLayout = new QGridLayout(findings);
    DBGrid1 = ui::make<ui::DataGrid>(findings, QStringLiteral("DBGrid1"));
    DBGrid3 = ui::make<ui::DataGrid>(findings, QStringLiteral("DBGrid3"));
    // Boxes 0, 1, 2 and 5 show finding columns and boxes 3 and 4 show diagnosis columns, so the
    // layout below places them out of index order.
    for (int i = 0; i < 6; ++i) Text1[i] = box(findings, i);
    Text2 = ui::make<QPlainTextEdit>(findings, QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    auto* fields = new QGridLayout;
    int row = 0;
    const std::pair<int, const char*> findingBoxes[] = {
        {0, "Šifra specijalista"}, {1, "Šifra ustanove"}, {2, "Datum pregleda"}};
    for (const auto& [index, text] : findingBoxes) {
        fields->addWidget(caption(findings, QString::fromUtf8(text)), row, 0);
        fields->addWidget(Text1[index], row++, 1);
    }
    fields->addWidget(caption(findings, QStringLiteral("Mišljenje i komentar")), row++, 0, 1, 2);
    fields->addWidget(Text2, row++, 0, 1, 2);
    fields->addWidget(caption(findings, QStringLiteral("Vrsta greške")), row, 0);
    fields->addWidget(Text1[5], row++, 1);
    fields->addWidget(caption(findings, QStringLiteral("Dijagnoze")), row++, 0, 1, 2);
    fields->addWidget(DBGrid3, row++, 0, 1, 2);
    fields->addWidget(caption(findings, QStringLiteral("Tip dijagnoze")), row, 0);
    fields->addWidget(Text1[3], row++, 1);
    fields->addWidget(caption(findings, QStringLiteral("Komentar uz dijagnozu")), row, 0);
    fields->addWidget(Text1[4], row++, 1);
    fLayout->addWidget(DBGrid1, 0, 0);
    fLayout->addLayout(fields, 0, 1);
    fLayout->setColumnStretch(0, 1);
    fLayout->setColumnStretch(1, 1);
    SSTab1->addTab(findings, QStringLiteral("Nalazi"));

    // The patient's finding files.
    auto* pdf = new QWidget(SSTab1);
    auto* pdfLayout = new QVBoxLayout(pdf);
    // Each item's text is a bare file name, which openFindingFile resolves against the finding
    // folder.
    File1 = ui::make<QListWidget>(pdf, QStringLiteral("File1"));
    auto* ActiveLink1 = ui::make<ui::LinkLabel>(pdf, QStringLiteral("ActiveLink1"), QStringLiteral("Osvježi prikaz"));
    pdfLayout->addWidget(File1, 1);
    pdfLayout->addWidget(ActiveLink1);
    SSTab1->addTab(pdf, QStringLiteral("Pdf"));

    // Every finding file.
    auto* all = new QWidget(SSTab1);
    auto* allLayout = new QVBoxLayout(all);
    List1 = ui::make<QListWidget>(all, QStringLiteral("List1"));
    // A fixed-width font, so every character of a line takes the same width.
    List1->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    // Never shown; listAllFindingFiles fills it with the file names in the same order as the lines
    // of List1.
    File2 = ui::make<QListWidget>(all, QStringLiteral("File2"));
    File2->hide();
    auto* links = new QHBoxLayout;
    auto* byDate = ui::make<ui::LinkLabel>(all, QStringLiteral("ActiveLink2(0)"), QStringLiteral("Presloži po datumu nalaza"));
    auto* byPatient = ui::make<ui::LinkLabel>(all, QStringLiteral("ActiveLink2(1)"), QStringLiteral("Presloži po pacijentima"));
    links->addWidget(byDate);
    links->addWidget(byPatient);
    links->addStretch(1);
    allLayout->addWidget(List1, 1);
    allLayout->addLayout(links);
    SSTab1->addTab(all, QStringLiteral("Svi pdf nalazi"));
    // Set before currentChanged is connected below, so this first switch does not run pageChanged;
    // the findings are loaded by onActivate instead.
    SSTab1->setCurrentIndex(FindingsPage);

    connect(SSTab1, &QTabWidget::currentChanged, this, &skznalaz::pageChanged);
    // Moving to another finding reloads its diagnoses, and moving to another e-referral redraws
    // its state.
    connect(Data1, &ui::DataControl::repositioned, this, &skznalaz::showDiagnoses);
    connect(Data2, &ui::DataControl::repositioned, this, &skznalaz::showReferralDetails);
    connect(ActiveLink1, &ui::LinkLabel::clicked, this, [this] {
        showReferralDetails();
        listPatientFiles();
    });
    connect(al1, &ui::LinkLabel::clicked, this, &skznalaz::cancelReferral);
    // 1 sorts by the stamp in the file name and 2 by patient, as listAllFindingFiles takes them.
    connect(byDate, &ui::LinkLabel::clicked, this, [this] { listAllFindingFiles(1); });
    connect(byPatient, &ui::LinkLabel::clicked, this, [this] { listAllFindingFiles(2); });
    connect(File1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openFindingFile(item->text()); });
    // List1 shows formatted lines, so the file name is read from the item's UserRole data rather
    // than from its text.
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openFindingFile(item->data(Qt::UserRole).toString()); });
}

void skznalaz::onLoad()
{
    // All three controls read one database; the grids block editing, and the text boxes follow the
    // bound columns by name as rows change.
    for (ui::DataControl* d : {Data1, Data2, Data3}) d->setDatabaseName(kovra);
    DBGrid1->setDataControl(Data1);
    DBGrid2->setDataControl(Data2);
    DBGrid3->setDataControl(Data3);
    for (ui::DataGrid* g : {DBGrid1, DBGrid2, DBGrid3}) g->setAllowUpdate(false);
    Data1->bind(Text1[0], QStringLiteral("SifraSpecijaliste"));
    Data1->bind(Text1[1], QStringLiteral("SifraUstanoveSpecijaliste"));
    Data1->bind(Text1[2], QStringLiteral("VrijemeObavljanja"));
    Data1->bind(Text2, QStringLiteral("MisljenjeKomentar"));
    Data1->bind(Text1[5], QStringLiteral("VrstaGreske"));
    Data3->bind(Text1[3], QStringLiteral("TipDijagnoze"));
    Data3->bind(Text1[4], QStringLiteral("Komentar"));
}

// Runs on every activation, whatever tab is showing, so the findings are always current for the
// patient in the shared state.
void skznalaz::onActivate() { showFindings(); }

void skznalaz::back()
{
    // The next opening shows the findings first.
    SSTab1->setCurrentIndex(FindingsPage);
    // Shown only when a window of that name exists; this one is hidden either way.
    if (ui::Window* referrals = ui::windowByName(QStringLiteral("skzuputn"))) referrals->showWindow();
    hideWindow();
}

// The findings tab has no case here: onActivate and showReferrals already reload it.
void skznalaz::pageChanged(int page)
{
    switch (page) {
    case ReferralsPage:
        showReferrals();
        break;
    case PdfPage:
        listPatientFiles();
        break;
    case AllFilesPage:
        listAllFindingFiles(1);
        break;
    default:
        break;
    }
}

void skznalaz::showFindings()
{
    const core::PatientData& pd = core::state().patientData;
    const QDate born = pd.birthDate().toDate();
    // An invalid birth date falls back to the raw stored text instead of an empty date.
    Label1_0->setText(pd.firstName() + u' ' + pd.surname() + QStringLiteral(", ") +
                      (born.isValid() ? fmt::shortDate(born) : pd.birthDate().toString()));
    // Findings answer the e-referrals, so they carry the identifier the send wrote.
    quietly(Data1, QStringLiteral("SELECT * FROM OSKZZIBOLUputnica2 WHERE IdentifikacijskiBroj = ? "
                                  "ORDER BY VrijemeObavljanja, Id"),
            {referralPatientIdentifier().number});
    // Run after the query, so the column settings apply to the grid as it now stands.
    layoutFindingGrid();
    try {
        // Goes to the newest finding, which the ordering by time and Id puts last. An empty or
        // failed list stays where it is.
        if (Data1->isOpen() && Data1->rowCount() > 0) Data1->moveLast();
    } catch (const db::Error&) {
    }
    // Called directly because with no rows, or a failed move, nothing else would refresh the
    // diagnoses of the previous patient.
    showDiagnoses();
}

void skznalaz::showDiagnoses()
{
    // Stays null when there is no current finding, so the query below then runs with a null key.
    db::Value finding;
    try {
        // Column 0 of the finding row is the key that its diagnoses store in IdOdgovora.
        if (Data1->isOpen() && Data1->hasRow()) finding = Data1->value(0);
    } catch (const db::Error&) {
    }
    quietly(Data3, QStringLiteral("SELECT * FROM OSKZZIBOLUputnica2Dijagnoze WHERE IdOdgovora = ? "
                                  "ORDER BY VaznostDijagnoze, ID"),
            {finding});
    layoutDiagnosisGrid();
}

void skznalaz::showReferrals()
{
    // The four columns are positional for the rest of the file: 0 Id and 3 the activity feed
    // showReferralDetails, and 0 and 1 are hidden in the grid.
    quietly(Data2, QStringLiteral("SELECT Id, IdentifikatorUputnice, DatumIzdavanja, MedicinskaDjelatnostUpucivanja "
                                  "FROM SKZZIBOLUputnica2 WHERE IdentifikacijskiBroj = ? ORDER BY DatumIzdavanja, Id"),
            {referralPatientIdentifier().number});
    try {
        if (Data2->isOpen() && Data2->rowCount() > 0) Data2->moveLast();
    } catch (const db::Error&) {
    }
    // The layout follows the query and the move; then the findings are reloaded with it.
    layoutReferralGrid();
    showFindings();
}

void skznalaz::showReferralDetails()
{
    // Cleared first, so an empty list or a failed read never leaves the previous e-referral's
    // state in view.
    rt2->clearAll();
    Label1_9->clear();
    try {
        if (!Data2->isOpen() || !Data2->hasRow()) return;
        // Opens its own read-only connections on each call and lets them go at the end of the
        // call.
        db::Database kovradb(kovra, db::Database::Mode::ReadOnly);
        db::Database pelko(QStringLiteral("Pelko.mdb"), db::Database::Mode::ReadOnly);
        const ReferralDetails d =
            referralDetails(kovradb, pelko, Data2->value(0).toInt(), Data2->value(3).toString());
        showColoured(rt2, d.pieces);
        Label1_9->setText(d.activityName);
    } catch (const db::Error& e) {
        // The fault appears in the refused colour inside the details view, in place of the state.
        showColoured(rt2, {{QStringLiteral("Stanje uputnice trenutno nije moguće pročitati.\r\n") + e.message(),
                            refusedColour}});
    }
}

void skznalaz::listPatientFiles()
{
    File1->clear();
    // Rebuilt from the folder on each call, with the files that patientFindingFiles matches to the
    // patient's MBO.
    File1->addItems(patientFindingFiles(findingFolder(), core::state().patientData.mbo()));
}

void skznalaz::listAllFindingFiles(int sortColumn)
{
    // Both lists are cleared before the read, so a failed read leaves them empty rather than
    // stale.
    List1->clear();
    File2->clear();
    std::vector<FindingFile> files;
    try {
        db::Database kovradb(kovra, db::Database::Mode::ReadOnly);
        files = findingFiles(findingFolder(), kovradb, sortColumn);
    } catch (const db::Error&) {
        return;
    }
    // Each line gets its file name before it joins the list: a line changed while in
    // the list is first looked for among all the lines before it.
    List1->setUpdatesEnabled(false);
    QStringList names;
    names.reserve(qsizetype(files.size()));
    for (const FindingFile& f : files) {
        names << f.name;
        auto* item = new QListWidgetItem(f.line());
        item->setData(Qt::UserRole, f.name);
        List1->addItem(item);
    }
    File2->addItems(names);
    List1->setUpdatesEnabled(true);
    // The last line becomes current when the list has any.
    if (List1->count() > 0) List1->setCurrentRow(List1->count() - 1);
}

void skznalaz::openFindingFile(const QString& name)
{
    // An item whose UserRole holds no name gives an empty string here and opens nothing.
    if (name.isEmpty()) return;
    ui::launcher().openDocument(QDir(findingFolder()).absoluteFilePath(name));
}

void skznalaz::layoutFindingGrid()
{
    // Hides at least the first 18 columns even when the grid reports fewer, then shows only three.
    // With 12 columns reported, the loop still runs through column 17. Widths are in twips (1440
    // to the inch), so 1500 is a little over an inch.
    for (int c = 0; c < std::max(18, DBGrid1->columnCount()); ++c) DBGrid1->setColumnVisible(c, false);
    const std::pair<int, int> shown[] = {{2, 1500}, {14, 1100}, {15, 1300}};
    for (const auto& [column, twips] : shown) {
        DBGrid1->setColumnVisible(column, true);
        DBGrid1->setColumnWidthTwips(column, twips);
    }
}

void skznalaz::layoutDiagnosisGrid()
{
    // Same scheme as the finding grid: at least six columns are hidden, then columns 3 and 5 are
    // shown centred.
    for (int c = 0; c < std::max(6, DBGrid3->columnCount()); ++c) DBGrid3->setColumnVisible(c, false);
    const std::pair<int, int> shown[] = {{3, 1100}, {5, 1350}};
    for (const auto& [column, twips] : shown) {
        DBGrid3->setColumnVisible(column, true);
        DBGrid3->setColumnWidthTwips(column, twips);
        DBGrid3->setColumnAlignment(column, Qt::AlignCenter);
    }
}

void skznalaz::layoutReferralGrid()
{
    // These are Id and IdentifikatorUputnice of the query in showReferrals; issue date and
    // activity stay visible.
    DBGrid2->setColumnVisible(0, false);
    DBGrid2->setColumnVisible(1, false);
    DBGrid2->setColumnWidthTwips(2, 2000);
    DBGrid2->setColumnWidthTwips(3, 1500);
}

// Registered under the same name the constructor gives the window.
void installFindingsWindow() { ui::registerWindow<skznalaz>(QStringLiteral("skznalaz")); }

}  // namespace referrals
