/*
 * Shows the practice's registers in the left grid and the entries of the chosen register in the
 * right one, and writes entries for the patient named through setPatient. Data1 reads the table
 * Evidencije. Each time its current row moves, the repositioned signal runs selectEntries, which
 * re-queries Data2 with that register's ID and sets the caption. Entering, deleting and defining
 * run SQL on the control's database and then reload, so the grids show what was stored. onLoad
 * must run before any action, because it gives both controls their database and record source.
 */
#include "procedures/evidenc.h"

#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "procedures/registers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace procedures {

namespace {
const QString badDate = QStringLiteral("Neispravno upisan datum; mora biti u formatu ddmmgg (npr. 150875)");
// Entries are joined to patients through Evid.Sfp and to the register through Evid.IDEvid; the
// single parameter is the register's ID. Sorting by date and then ID puts the newest entry last.
const QString entriesSql = QStringLiteral(
    "SELECT Evid.ID, Evid.Datum, Popis.Prezime, Popis.Ime, Popis.DatRodj, Evid.Napomena FROM Evidencije, Popis, Evid "
    "WHERE Evid.IDEvid = Evidencije.ID AND Evid.Sfp = Popis.ID AND Evid.IDEvid = ? ORDER BY Evid.Datum, Evid.ID");
}  // namespace

evidenc::evidenc() : ui::Window(QStringLiteral("evidenc"))
{
    setWindowTitle(QStringLiteral("Evidencije"));
    resize(1100, 600);
    auto* grid = new QGridLayout(this);
    grid->setMenuBar(menuBar());
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data2 = new ui::DataControl(this, QStringLiteral("Data2"));
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid2 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid2"));
    Label4 = ui::make<QLabel>(this, QStringLiteral("Label4"));
    auto* patient = new QHBoxLayout;
    patient->addWidget(new QLabel(QStringLiteral("Datum:"), this));
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setMaximumWidth(90);
    patient->addWidget(Text1);
    Label2 = ui::make<QLabel>(this, QStringLiteral("Label1(1)"));
    Label3 = ui::make<QLabel>(this, QStringLiteral("Label9"));
    patient->addWidget(Label2);
    patient->addWidget(Label3);
    patient->addStretch();
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("--->"));
    al1 = ui::make<ui::LinkLabel>(this, QStringLiteral("al1"), QStringLiteral("Brisanje iz evidencije"));
    grid->addLayout(patient, 0, 0, 1, 3);
    grid->addWidget(DBGrid1, 1, 0, 2, 1);
    grid->addWidget(Command1, 1, 1);
    grid->addWidget(Label4, 1, 2);
    grid->addWidget(DBGrid2, 2, 2);
    grid->addWidget(al1, 3, 2);
    grid->setColumnStretch(2, 1);

    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(options, QStringLiteral("izvj"), QStringLiteral("Izvješće")), &QAction::triggered, this,
            &evidenc::report);
    connect(ui::addMenuItem(options, QStringLiteral("defnovevid"), QStringLiteral("Definiranje nove evidencije")),
            &QAction::triggered, this, &evidenc::defineRegister);
    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &evidenc::back);

    connect(Command1, &QPushButton::clicked, this, &evidenc::enterPatient);
    // The arrow button and a double click on a register both enter the patient into the chosen
    // register.
    connect(DBGrid1, &ui::DataGrid::gridDoubleClicked, this, &evidenc::enterPatient);
    // A double click on an empty register list is answered too: with the message
    // that a register must be chosen first.
    DBGrid1->viewport()->installEventFilter(this);
    connect(al1, &ui::LinkLabel::clicked, this, &evidenc::deleteEntry);
}

// Takes only a double click on the register grid's viewport while no register row is current, and
// consumes it. enterPatient then reports either the invalid date or the missing register. All
// other events go to the base class.
bool evidenc::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick && registerName().isEmpty()) {
        enterPatient();
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

void evidenc::onLoad()
{
    // The date box starts at today's date; enterPatient reads it back through entryDate.
    Text1->setText(fmt::visitDate(pclock::today()));
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data2->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data1->setRecordSource(QStringLiteral("select * from Evidencije order by ID"));
    DBGrid1->setDataControl(Data1);
    DBGrid2->setDataControl(Data2);
    // Connected before the refresh, so every later row move reloads the entries grid.
    connect(Data1, &ui::DataControl::repositioned, this, &evidenc::selectEntries);
    // A failed load is only reported and the window still opens; selectEntries then finds no open
    // row.
    try {
        Data1->refresh();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
    DBGrid1->setColumnVisible(0, false);
    DBGrid1->setColumnWidthTwips(1, 3000);
    // Fills the entries grid for whichever register row the refresh left current.
    selectEntries();
}

// Label3 keeps the id as text; enterPatient converts it back to a number for Evid.Sfp.
void evidenc::setPatient(qint64 id, const QString& name)
{
    Label3->setText(QString::number(id));
    Label2->setText(name);
}

// An empty result stands for no register chosen: enterPatient refuses to write, and selectEntries
// leaves the caption empty.
QString evidenc::registerName() const
{
    return Data1->isOpen() && Data1->hasRow() ? Data1->value(QStringLiteral("Naziv")).toString() : QString();
}

void evidenc::selectEntries()
{
    // With no register row the query still runs, with ID -1.
    const db::Value id = Data1->isOpen() && Data1->hasRow() ? Data1->value(QStringLiteral("ID")) : db::Value(-1);
    try {
        Data2->setRecordSource(entriesSql, {id});
        Data2->refresh();
        // Shows the newest entry, the last one in the query's order.
        if (Data2->hasRow()) Data2->moveLast();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    DBGrid2->setColumnVisible(0, false);
    // Widths in twips for the date, surname, first name, birth date and note columns; column 0,
    // the entry's ID, stays hidden for deleteEntry.
    const std::pair<int, int> widths[] = {{1, 900}, {2, 1400}, {3, 1400}, {4, 900}, {5, 5600}};
    for (const auto& [c, w] : widths) DBGrid2->setColumnWidthTwips(c, w);
    Label4->setText(registerName());
}

// The checks run in this order: a valid date, a chosen register, then the user's confirmation.
// Only after that is the note asked for and the row written, so a cancelled confirmation writes
// nothing.
void evidenc::enterPatient()
{
    const QDate day = entryDate(Text1->text());
    if (!day.isValid()) {
        ui::msg(badDate);
        return;
    }
    const QString name = registerName();
    if (name.isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite evidenciju u lijevoj tablici"));
        return;
    }
    if (ui::ask(QStringLiteral("Želite li pacijentu ") + Label2->text() + QStringLiteral(" evidentirati ") + name +
                    QStringLiteral(" dana ") + Text1->text() + QStringLiteral(" ?"),
                ui::Buttons::OkCancel, QStringLiteral("Potvrda evidencije")) != ui::Answer::Ok)
        return;
    // The note is optional; whatever the box returns, empty text included, is stored as Napomena.
    const QString note =
        ui::inputBox(QStringLiteral("Ukoliko želite, možete napisati i napomenu vezanu uz evidenciju?"),
                     QStringLiteral("Upis napomene"));
    try {
        // The patient comes from Label3, where QString::toLongLong gives 0 for text that isn't a
        // number. The date is stored as ISO text and the register ID comes from the current row.
        // Oznaka is always 0 here.
        Data2->database().exec(QStringLiteral("INSERT INTO Evid (Sfp, Datum, IDEvid, Napomena, Oznaka) "
                                              "VALUES (?, ?, ?, ?, 0)"),
                               {Label3->text().toLongLong(), fmt::isoDate(day), Data1->value(QStringLiteral("ID")), note});
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    selectEntries();
}

// Deletes the entry that is current in the right grid after confirmation; the question names the
// register from the caption, the patient and the date.
void evidenc::deleteEntry()
{
    if (!Data2->isOpen() || !Data2->hasRow()) {
        ui::msg(QStringLiteral("Nema evidentiranih naloga!"));
        return;
    }
    const QString question = QStringLiteral("Želite li iz izbrisati evidenciju ") + Label4->text() +
                             QStringLiteral(" za pacijenta ") + Data2->value(QStringLiteral("Ime")).toString() + u' ' +
                             Data2->value(QStringLiteral("Prezime")).toString() + QStringLiteral(" od ") +
                             fmt::shortDate(Data2->value(QStringLiteral("Datum")).toDate()) + QStringLiteral(" ?");
    if (ui::ask(question, ui::Buttons::OkCancel, QStringLiteral("Brisanje evidencije")) != ui::Answer::Ok) return;
    try {
        // Deletes by the hidden entry ID, so only that one row goes, even if the patient has other
        // entries on the same day.
        Data2->database().exec(QStringLiteral("DELETE FROM Evid WHERE ID = ?"), {Data2->value(QStringLiteral("ID"))});
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    selectEntries();
}

void evidenc::defineRegister()
{
    const QString name = ui::inputBox(QStringLiteral("Želite li definirati novu evidenciju - upišite naziv evidencije!"),
                                      QStringLiteral("Definiranje nove evidencije"));
    // An empty name adds no register.
    if (name.isEmpty()) return;
    try {
        Data1->database().exec(QStringLiteral("INSERT INTO Evidencije (Naziv) VALUES (?)"), {name});
        Data1->refresh();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    // Reapplies onLoad's layout: the ID column hidden and the name column 3000 twips wide.
    DBGrid1->setColumnVisible(0, false);
    DBGrid1->setColumnWidthTwips(1, 3000);
}

// Builds a text report over a period for the chosen register or for all registers, and shows it in
// the temporary report viewer.
void evidenc::report()
{
    // A period nobody chose gets no report.
    if (!core::askPeriod()) return;
    const QDate from = core::state().periodFrom;
    const QDate to = core::state().periodTo;
    const QString chosen = registerName();
    const QString answer = ui::inputBox(QStringLiteral("Želite li izvješće za \n\n1  ") + chosen +
                                            QStringLiteral("\n2  Sve evidencije"),
                                        QStringLiteral("Izbor izvješća"), QStringLiteral("1"));
    // Only answer 1 (the current register, the default) or answer 2 (every register) goes on; any
    // other answer, empty included, ends without a report.
    if (answer != QLatin1String("1") && answer != QLatin1String("2")) return;
    try {
        std::vector<Register> which;
        // Answer 1 with no register row current leaves the list empty, and it is passed on as it
        // is.
        if (answer == QLatin1String("2"))
            which = registers(Data1->database());
        else if (Data1->hasRow())
            which.push_back({Data1->value(QStringLiteral("ID")).toInt(), chosen});
        const QStringList lines = registersReport(Data1->database(), which, from, to);
        // Leaves the register list on its first row once the report has been built.
        if (Data1->hasRow()) Data1->moveFirst();
        core::showTempReport(lines);
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

}  // namespace procedures
