/*
 * Shows the certificates from two-digit year 13 on in one grid and, beside it, the work phases of
 * the selected one in a second grid whose current row is edited through three text fields. Data1
 * feeds the certificate grid and header labels, Data2 the phase grid and the fields, both on
 * Pelko.mdb. A double-click in the phase list adds a phase dated today, a link deletes the current
 * one, and a menu item writes every phase of the certificate into Temp.rtf and opens it in
 * WordPad. A pending phase edit is saved before phases are reloaded, one is added, the overview is
 * written or the window is left, and a refused save stops that step.
 */
#include "prosthetics/fazeprotrad.h"

#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtext.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "prosthetics/gridwidth.h"
#include "prosthetics/phases.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace prosthetics {

namespace {

// God is the certificate's two-digit year; the order puts the latest certificate last, where
// onActivate moves.
const QString certificatesSince2013 =
    QStringLiteral("select * from PotvrdeOPomagalima where God > 12 order by Datum, ID");

// Shows the failed step with the database's message as a warning.
void tell(const db::Error& e, const QString& what)
{
    ui::msg(what + QStringLiteral("\n\n") + e.message(), {}, ui::Icon::Warning);
}

}  // namespace

fazeprotrad::fazeprotrad() : ui::Window(QStringLiteral("fazeprotrad"))
{
    setWindowTitle(QStringLiteral("Faze protetskih radova"));
    resize(1300, 660);
    buildForm();
}

void fazeprotrad::buildForm()
{
    auto* root = new QHBoxLayout(this);
    QMenuBar* bar = menuBar();
    root->setMenuBar(bar);
    QMenu* options = ui::addMenu(bar, QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(options, QStringLiteral("ispnapis"), QStringLiteral("Ispis faza rada na pisaču")),
            &QAction::triggered, this, &fazeprotrad::writeOverview);
    QAction* backItem = bar->addAction(QStringLiteral("    Povratak    "));
    backItem->setObjectName(QStringLiteral("povr"));
    connect(backItem, &QAction::triggered, this, &fazeprotrad::back);

    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));

    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);
    auto* head = new QGridLayout;
    left->addLayout(head);
    const char* captions[3] = {"Pacijent", "Datum", "Broj potvrde"};
    for (int i = 0; i < 3; ++i) {
        head->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i, 0);
        Label3[i] = ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label3"), i));
        Label3[i]->setMinimumWidth(200);
        head->addWidget(Label3[i], i, 1);
    }
    for (int line = 0; line < 6; ++line) {
        const QString caption = line == 5 ? QStringLiteral("Popravak pom.") : QStringLiteral("Pomagalo %1").arg(line + 1);
        const int row = line % 3, col = 2 + 4 * (line / 3);
        head->addWidget(new QLabel(caption, this), row, col);
        Label4[2 * line] = ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label4"), 2 * line));
        Label4[2 * line + 1] = ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label4"), 2 * line + 1));
        Label4[2 * line]->setMinimumWidth(50);
        head->addWidget(Label4[2 * line], row, col + 1);
        head->addWidget(new QLabel(QStringLiteral("×"), this), row, col + 2);
        head->addWidget(Label4[2 * line + 1], row, col + 3);
    }
    head->setColumnStretch(10, 1);

    // A double-click passes the item's text to addPhase.
    List1 = ui::make<QListWidget>(this, QStringLiteral("List1"));
    List1->addItems(phaseItems());
    List1->setToolTip(QStringLiteral("Dvoklikom iz gornje tablice birate rad (prebacujete u donju tablicu)"));
    List1->setMaximumHeight(170);
    left->addWidget(List1);
    DBGrid2 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid2"));
    left->addWidget(DBGrid2, 1);

    auto* edit = new QGridLayout;
    left->addLayout(edit);
    const char* editCaptions[3] = {"Datum", "Šifra", "Opis rada"};
    for (int i = 0; i < 3; ++i) {
        edit->addWidget(new QLabel(QString::fromUtf8(editCaptions[i]), this), 0, i);
        Text1[i] = ui::make<QLineEdit>(this, ui::indexedName(QStringLiteral("Text1"), i));
        edit->addWidget(Text1[i], 1, i);
    }
    Text1[0]->setMaximumWidth(110);
    Text1[1]->setMaximumWidth(90);
    edit->setColumnStretch(2, 1);
    left->addWidget(new QLabel(QStringLiteral("U gornja tri polja možete mijenjati podatke (datum, šifru ili upisati "
                                              "svojim riječima fazu protetskog rada)"),
                               this));
    auto* al2 = ui::make<ui::LinkLabel>(this, QStringLiteral("al2"), QStringLiteral("Brisanje faze u tablici"));
    al2->setToolTip(QStringLiteral("Kliknite za brisanje izabrane faze"));
    left->addWidget(al2);

    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->setMinimumWidth(300);
    root->addWidget(DBGrid1);

    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item) addPhase(item->text());
    });
    connect(al2, &ui::LinkLabel::clicked, this, &fazeprotrad::deletePhase);
    // Fires on every move; phases are reloaded only when the current certificate ID differs from
    // the one loaded, and an empty list counts as 0.
    connect(Data1, &ui::DataControl::repositioned, this, [this] {
        const qint64 id = Data1->hasRow() ? Data1->value(0).toInt() : 0;
        if (id != loadedCertificate_) loadPhases();
    });
}

void fazeprotrad::onLoad()
{
    const QString pelko = QStringLiteral("Pelko.mdb");
    Data1->setDatabaseName(pelko);
    Data2->setDatabaseName(pelko);
    DBGrid1->setDataControl(Data1);
    DBGrid2->setDataControl(Data2);
    // Both grids are read-only; the phase is edited through the Text1 fields bound to Datum,
    // SifPost and OpisPost.
    DBGrid1->setAllowUpdate(false);
    DBGrid2->setAllowUpdate(false);
    Data1->bind(Label3[0], QStringLiteral("Pacijent"));
    Data1->bind(Label3[1], QStringLiteral("Datum"));
    Data1->bind(Label3[2], QStringLiteral("BrojPotvrde"));
    for (int line = 0; line < 6; ++line) {
        Data1->bind(Label4[2 * line], QStringLiteral("Pom%1").arg(line + 1));
        Data1->bind(Label4[2 * line + 1], QStringLiteral("K%1").arg(line + 1));
    }
    Data2->bind(Text1[0], QStringLiteral("Datum"));
    Data2->bind(Text1[1], QStringLiteral("SifPost"));
    Data2->bind(Text1[2], QStringLiteral("OpisPost"));
}

void fazeprotrad::onActivate()
{
    // -1 matches no certificate ID and not the 0 of an empty list, so the phases are loaded afresh
    // on each activation.
    loadedCertificate_ = -1;
    try {
        Data1->setRecordSource(certificatesSince2013);
        Data1->refresh();
        layoutCertificateGrid();
        // The latest certificate, last by the query's order, is selected.
        if (Data1->hasRow()) Data1->moveLast();
        loadPhases();
    } catch (const db::Error& e) {
        tell(e, QStringLiteral("Potvrde nije moguće učitati iz baze Pelko.mdb."));
    }
}

void fazeprotrad::back()
{
    // A refused save keeps the window open on the edited phase.
    if (Data2->isOpen() && Data2->hasRow() && !Data2->updateRecord()) return;
    // The main window is shown only when one named "prijem" exists; this window hides either way.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

// Every action on a certificate checks this first.
bool fazeprotrad::hasCertificate() const { return Data1->isOpen() && Data1->hasRow(); }

void fazeprotrad::layoutCertificateGrid()
{
    // Only columns 4 and 5 of the certificate row are visible.
    for (int c = 0; c < DBGrid1->columnCount(); ++c) DBGrid1->setColumnVisible(c, c == 4 || c == 5);
    setColumnWidthAtLeast(DBGrid1, 4, 850, QStringLiteral("00.00.0000"));
    DBGrid1->setColumnWidthTwips(5, 2900);
}

void fazeprotrad::layoutPhaseGrid()
{
    // Columns 0 and 1 are hidden; deletePhase and writeOverview read 2, 3 and 4 as the date, code
    // and description.
    DBGrid2->setColumnVisible(0, false);
    DBGrid2->setColumnVisible(1, false);
    setColumnWidthAtLeast(DBGrid2, 2, 850, QStringLiteral("00.00.0000"));
    setColumnWidthAtLeast(DBGrid2, 3, 800, QStringLiteral("SifPost"));
    DBGrid2->setColumnWidthTwips(4, 7800);
}

void fazeprotrad::loadPhases()
{
    // The edits of the phase shown are written before another certificate's phases
    // come; a refused edit keeps the phase on screen.
    if (Data2->isOpen() && Data2->hasRow() && !Data2->updateRecord()) return;
    // With no certificate the phase query runs with IDPot 0.
    const qint64 id = hasCertificate() ? Data1->value(0).toInt() : 0;
    // Recorded before the query, so a failed load is not retried by later moves onto the same
    // certificate.
    loadedCertificate_ = hasCertificate() ? id : 0;
    try {
        Data2->setRecordSource(QStringLiteral("select * from ProtFaze where IDPot = ? order by Datum, ID"), {id});
        Data2->refresh();
        layoutPhaseGrid();
        // The newest phase, last by date and ID, becomes current.
        if (Data2->hasRow()) Data2->moveLast();
    } catch (const db::Error& e) {
        tell(e, QStringLiteral("Faze rada nije moguće učitati iz baze Pelko.mdb."));
    }
}

void fazeprotrad::addPhase(const QString& item)
{
    if (!hasCertificate()) return;
    std::array<QString, 6> codes;
    // The certificate's six aid codes decide, through asksBeforeAdding, whether the item needs a
    // confirmation worded by fixedWorkQuestion.
    for (int line = 0; line < 6; ++line) codes[size_t(line)] = Data1->value(QStringLiteral("Pom%1").arg(line + 1)).toString();
    if (asksBeforeAdding(item, codes) &&
        !ui::confirm(fixedWorkQuestion(item), QStringLiteral("Provjera")))
        return;
    // The pending edit is saved after the question and before the insert; a refused save adds
    // nothing.
    if (Data2->isOpen() && Data2->hasRow() && !Data2->updateRecord()) return;
    const PhaseEntry phase = phaseOfItem(item);
    try {
        db::Database& d = Data2->database();
        d.exec(QStringLiteral("INSERT INTO ProtFaze (IDPot, Datum, SifPost, OpisPost) VALUES (?, ?, ?, ?)"),
               {Data1->value(0).toInt(), db::Value(pclock::today()), phase.code, phase.text});
        const qint64 added = d.lastInsertRowId();
        // The reload moves to the last phase; findFirst then selects the row just added wherever
        // the order put it.
        loadPhases();
        Data2->findFirst(QStringLiteral("ID = ?"), {added});
    } catch (const db::Error& e) {
        tell(e, QStringLiteral("Faza rada nije upisana."));
    }
}

void fazeprotrad::deletePhase()
{
    if (!Data2->isOpen() || !Data2->hasRow()) return;
    // Values as the grid formats them by field type.
    auto shown = [this](int field) { return ui::displayText(Data2->value(field), Data2->fieldType(field)); };
    const QString code = shown(3);
    // A phase without a code is not offered for deletion.
    if (code.isEmpty()) return;
    const QString question = QStringLiteral("Želite li izbrisati fazu ") + code + QStringLiteral(" - ") + shown(4) +
                             QStringLiteral(" od ") + shown(2);
    if (!ui::confirm(question, QStringLiteral("Potvrda brisanja faze protetskog rada"))) return;
    try {
        // Unsaved edits of the row are dropped, not written, before it is deleted.
        Data2->cancelChanges();
        Data2->deleteCurrent();
        // The last remaining phase becomes current.
        if (Data2->hasRow()) Data2->moveLast();
    } catch (const db::Error& e) {
        tell(e, QStringLiteral("Faza rada nije izbrisana."));
    }
}

void fazeprotrad::writeOverview()
{
    if (!hasCertificate()) return;
    // Saved first, so the overview holds the edit on screen; a refused save writes nothing.
    if (Data2->isOpen() && Data2->hasRow() && !Data2->updateRecord()) return;
    OverviewCertificate c;
    c.practiceName = core::state().practiceData.text(core::PracticeData::PracticeName);
    c.patient = Data1->value(QStringLiteral("Pacijent")).toString();
    c.mb = Data1->value(QStringLiteral("MB")).toString();
    c.number = Data1->value(QStringLiteral("BrojPotvrde")).toString();
    for (int line = 0; line < 6; ++line) {
        c.codes[size_t(line)] = Data1->value(QStringLiteral("Pom%1").arg(line + 1)).toString();
        c.quantities[size_t(line)] = Data1->value(QStringLiteral("K%1").arg(line + 1)).toString();
    }
    std::vector<OverviewPhase> phases;
    // Every phase row of the certificate, in the grid's order, as date, code and description text.
    if (Data2->isOpen())
        for (int r = 0; r < Data2->rowCount(); ++r) {
            const std::vector<db::Value> row = Data2->rowAt(r);
            auto shown = [&](int field) { return ui::displayText(row.at(size_t(field)), Data2->fieldType(field)); };
            phases.push_back({shown(2), shown(3), shown(4)});
        }
    const QString file = QStringLiteral("Temp.rtf");
    // Temp.rtf goes into the current directory and is opened only when writing succeeded.
    if (!core::writeTempReport(file, phaseOverview(c, phases))) return;
    core::openInWordPad(QDir::current().filePath(file));
}

}  // namespace prosthetics
