/*
 * Records non-standard procedures for the patient that the shared state currently holds.
 * onActivate copies that patient's data into labels and sets the date box. The user fills up to
 * five procedure boxes, by typing or by double-clicking lines of the list that the catalogue hook
 * fills, then the amount and date. save appends one IzvanstandPostupci row through Data1 and
 * closes the window. The second tab shows all rows, read-only until allowGridEdits; the consent
 * form goes through the print handover, and the period report reads its rows through its own
 * connection.
 */
#include "procedures/izvanstand.h"

#include "core/cases/cases.h"
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "procedures/nonstandardreport.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace procedures {

PELKO_REGISTER_WINDOW(izvanstand);

namespace {

QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// The birth date as the labels show it: the short date when the value is a date,
// otherwise the value's text as it stands.
QString birthText(const db::Value& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? fmt::shortDate(d) : v.toString();
}

}  // namespace

izvanstand::izvanstand() : ui::Window(QStringLiteral("izvanstand"))
{
    setWindowTitle(QStringLiteral("Izvanstandardni postupci"));
    resize(1000, 640);
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());

    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    auto* entry = new QWidget(SSTab1);
    auto* overview = new QWidget(SSTab1);
    SSTab1->addTab(entry, QStringLiteral("&Upis novog postupka"));
    SSTab1->addTab(overview, QStringLiteral("Pregled svih postupaka"));
    root->addWidget(SSTab1, 1);
    idLabel = ui::make<QLabel>(this, QStringLiteral("Label1(15)"));
    root->addWidget(idLabel);

    auto* form = new QGridLayout(entry);
    List1 = ui::make<QListWidget>(entry, QStringLiteral("List1"));
    form->addWidget(List1, 0, 0, 1, 4);
    form->addWidget(ui::make<QLabel>(entry, QStringLiteral("Label2"),
                                     QStringLiteral("Postupke birate dvoklikom u tablici ili ih upisujete direktno u "
                                                    "polja (1-5)")),
                    1, 0, 1, 4);
    form->addWidget(ui::make<QLabel>(entry, QStringLiteral("Label3"),
                                     QStringLiteral("Upišite i oznaku zuba (broj) na kojem je postupak rađen")),
                    2, 0, 1, 4);

    const char* patientCaptions[] = {"Prezime", "Ime", "MBO", "Datum rođ."};
    // The pointers to members let one loop create all four value labels: captions go in column 0
    // and values in column 1, in rows 3 to 6.
    std::array<QLabel**, 4> patientLabels{&surnameLabel, &firstNameLabel, &mboLabel, &birthLabel};
    for (int i = 0; i < 4; ++i) {
        form->addWidget(caption(entry, QString::fromUtf8(patientCaptions[i])), 3 + i, 0);
        *patientLabels[size_t(i)] = ui::make<QLabel>(entry, ui::indexedName(QStringLiteral("Label1"), 11 + i));
        form->addWidget(*patientLabels[size_t(i)], 3 + i, 1);
    }
    // All seven boxes get the filter. Indices 0 to 4 are the procedures, 5 is the amount and 6 is
    // the date; only the first five are placed by the next loop.
    for (int i = 0; i < 7; ++i) {
        Text1[size_t(i)] = ui::make<QLineEdit>(entry, ui::indexedName(QStringLiteral("Text1"), i));
        Text1[size_t(i)]->installEventFilter(this);
    }
    for (int i = 0; i < 5; ++i) {
        form->addWidget(caption(entry, QStringLiteral("Postupak %1").arg(i + 1)), 3 + i, 2);
        form->addWidget(Text1[size_t(i)], 3 + i, 3);
    }
    form->addWidget(caption(entry, QStringLiteral("Naplaćeni iznos")), 8, 2);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(Text1[5]);
    amountRow->addWidget(caption(entry, QStringLiteral("kn")));
    form->addLayout(amountRow, 8, 3);
    form->addWidget(caption(entry, QStringLiteral("Datum ")), 9, 2);
    form->addWidget(Text1[6], 9, 3);
    Command1 = ui::make<QPushButton>(entry, QStringLiteral("Command1"), QStringLiteral("Spremi izvanstandardne postupke"));
    form->addWidget(Command1, 10, 3);
    form->addWidget(ui::make<QLabel>(entry, QStringLiteral("Label4"),
                                     QStringLiteral("Klikom na Spremi izvanstandardne postupke arhivirate postupke")),
                    11, 0, 1, 4);
    form->addWidget(ui::make<QLabel>(entry, QStringLiteral("Label5"),
                                     QStringLiteral("Klikom na Izvješće kreirate izvješće za željeni period")),
                    12, 0, 1, 4);

    auto* page2 = new QVBoxLayout(overview);
    // Data1 has no source until onLoad sets its database and record source.
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    DBGrid1 = ui::make<ui::DataGrid>(overview, QStringLiteral("DBGrid1"));
    page2->addWidget(DBGrid1);

    connect(List1, &QListWidget::itemDoubleClicked, this, &izvanstand::chooseFromList);
    connect(Command1, &QPushButton::clicked, this, &izvanstand::save);

    QAction* report = menuBar()->addAction(QStringLiteral("    Izvješće    "));
    report->setObjectName(QStringLiteral("izvj"));
    connect(report, &QAction::triggered, this, &izvanstand::izvj_Click);
    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(options, QStringLiteral("izbr"), QStringLiteral("Izbriši označenu evidenciju")),
            &QAction::triggered, this, &izvanstand::deleteMarked);
    connect(ui::addMenuItem(options, QStringLiteral("omog"), QStringLiteral("Omogući promjene u tablici")),
            &QAction::triggered, this, &izvanstand::allowGridEdits);
    QAction* consent = menuBar()->addAction(QStringLiteral("     Suglasnost     "));
    consent->setObjectName(QStringLiteral("sugl"));
    connect(consent, &QAction::triggered, this, &izvanstand::printConsent);
    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &izvanstand::back);
}

void izvanstand::onLoad()
{
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data1->setRecordSource(QStringLiteral("select * from IzvanstandPostupci order by Datum, ID"));
    DBGrid1->setDataControl(Data1);
    try {
        // Moves to the newest row, the last in date and ID order, only when the refresh succeeded
        // and found rows.
        if (Data1->refresh() && Data1->hasRow()) Data1->moveLast();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
    DBGrid1->setColumnVisible(0, false);
    DBGrid1->setColumnVisible(1, false);
    // Indexed by column number. Entries 0 and 1 go unused because those columns are hidden, so the
    // loop covers columns 2 to 12.
    const int widths[] = {0, 0, 900, 1500, 1500, 900, 900, 1600, 1600, 1600, 1600, 1600, 600};
    for (int c = 2; c < 13; ++c) DBGrid1->setColumnWidthTwips(c, widths[c]);
    // The grid stays read-only until allowGridEdits.
    DBGrid1->setAllowUpdate(false);
}

// Runs on every activation, so the labels show the patient that the shared state holds now. The
// date box takes the current visit's date, or today's date when the visit has none.
void izvanstand::onActivate()
{
    const core::PatientData& pd = core::state().patientData;
    surnameLabel->setText(pd.surname());
    firstNameLabel->setText(pd.firstName());
    mboLabel->setText(pd.mbo());
    birthLabel->setText(birthText(pd.birthDate()));
    idLabel->setText(pd.patientId().toString());
    const QString visitDate = core::currentVisitParts().date;
    Text1[6]->setText(visitDate.isEmpty() ? fmt::visitDate(pclock::today()) : visitDate);
}

// A double click on any of the seven boxes empties it and is consumed, so the box never sees that
// double click.
bool izvanstand::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (QLineEdit* box : Text1) {
            if (box == watched) {
                box->clear();
                return true;
            }
        }
    }
    return ui::Window::eventFilter(watched, e);
}

void izvanstand::fillDtpList(const QStringList& lines)
{
    List1->clear();
    List1->addItems(lines);
}

// Puts the chosen line into the first empty procedure box and moves focus to the amount. Example:
// with boxes 1 and 2 filled, the line goes into box 3; with all five filled, nothing changes.
void izvanstand::chooseFromList(QListWidgetItem* item)
{
    if (!item) return;
    for (int i = 0; i < 5; ++i) {
        if (Text1[size_t(i)]->text().isEmpty()) {
            Text1[size_t(i)]->setText(item->text());
            Text1[5]->setFocus();
            return;
        }
    }
}

// Validates in order: the first procedure box, the date, an amount present, the amount a number.
// The first failing check shows its message and nothing is written. Only box 0 is tested, so a
// procedure typed only into a later box is refused.
void izvanstand::save()
{
    if (Text1[0]->text().isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite ili upišite barem jedan izvanstandardni postupak!"));
        return;
    }
    const QDate day = fmt::typedDate(Text1[6]->text());
    if (!day.isValid()) {
        ui::msg(QStringLiteral("Neispravno upisan datum. Molim ispravite!"));
        return;
    }
    if (Text1[5]->text().trimmed().isEmpty()) {
        ui::msg(QStringLiteral("Molim upišite naplaćeni iznos!"));
        return;
    }
    const std::optional<double> amount = fmt::parseNumber(Text1[5]->text());
    if (!amount) {
        ui::msg(QStringLiteral("Naplaćeni iznos nije u upisan u ispravnom formatu (mora biti broj)!"));
        return;
    }
    try {
        bool idIsNumber = false;
        // The patient id is stored as a number when the label's text parses as one, and as the
        // text itself otherwise.
        const qint64 id = idLabel->text().toLongLong(&idIsNumber);
        // A birth date that fmt::keptBirthDate can't make valid is stored as Null.
        const QDate born = fmt::keptBirthDate(birthLabel->text(), pclock::today());
        // If adding or updating returns false, the method ends with no message and the window
        // stays open.
        if (!Data1->addNew()) return;
        Data1->setValue(QStringLiteral("IDPac"), idIsNumber ? db::Value(id) : db::Value(idLabel->text()));
        Data1->setValue(QStringLiteral("Datum"), fmt::isoDate(day));
        Data1->setValue(QStringLiteral("Prezime"), surnameLabel->text());
        Data1->setValue(QStringLiteral("Ime"), firstNameLabel->text());
        Data1->setValue(QStringLiteral("DatRodj"), born.isValid() ? db::Value(fmt::isoDate(born)) : db::Value());
        Data1->setValue(QStringLiteral("MBO"), mboLabel->text());
        // All five procedure fields are written, empty boxes as empty text.
        for (int i = 0; i < 5; ++i)
            Data1->setValue(QStringLiteral("Postupak%1").arg(i + 1), Text1[size_t(i)]->text());
        Data1->setValue(QStringLiteral("Iznos"), *amount);
        if (!Data1->updateRecord()) return;
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    // Closes the window only after the row was stored.
    back();
}

// Deletes the current row of the second tab's grid. From the first tab it only switches to the
// grid and asks the user to mark a row. A row with an empty surname is left alone.
void izvanstand::deleteMarked()
{
    if (SSTab1->currentIndex() == 0) {
        SSTab1->setCurrentIndex(1);
        ui::msg(QStringLiteral("Molim najprije u tablici označite evidenciju!"));
        return;
    }
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    const QString surname = Data1->value(QStringLiteral("Prezime")).toString();
    if (surname.isEmpty()) return;
    const db::Value datum = Data1->value(QStringLiteral("Datum"));
    const QDate day = datum.toDate();
    // The date falls back to the value's raw text when it isn't a valid date.
    const QString question = QStringLiteral("Želite li izbrisati evidenciju od ") +
                             (day.isValid() ? fmt::shortDate(day) : datum.toString()) +
                             QStringLiteral(" za pacijenta ") + surname + u' ' +
                             Data1->value(QStringLiteral("Ime")).toString() + u'?';
    if (ui::ask(question, ui::Buttons::OkCancel, QStringLiteral("Potvrda brisanja")) != ui::Answer::Ok) return;
    try {
        // After a deletion the grid moves to the last remaining row, if any remain.
        if (Data1->deleteCurrent() && Data1->hasRow()) Data1->moveLast();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void izvanstand::allowGridEdits()
{
    DBGrid1->setAllowUpdate(true);
    SSTab1->setCurrentIndex(1);
    ui::msg(QStringLiteral("Možete vršiti promjene u tablici!"));
}

// Fills handover slots 0 to 5 with the practice's name, address, telephone and OIB, then the
// patient's name and birth date, then the place and today's date. When any procedure box has text,
// slot 6 gets a heading and slots 7 to 11 get all five boxes, empty ones included; otherwise this
// method leaves those slots unset.
void izvanstand::printConsent()
{
    const core::PracticeData& pd = core::state().practiceData;
    print::HandOver& h = print::handOver();
    h.printValues[0] = pd.text(core::PracticeData::PracticeName);
    h.printValues[1] = pd.text(core::PracticeData::PracticeAddress);
    h.printValues[2] = QStringLiteral("Telefon: ") + pd.text(core::PracticeData::Telephone);
    h.printValues[3] = QStringLiteral("OIB: ") + pd.text(core::PracticeData::Oib);
    h.printValues[4] = firstNameLabel->text() + u' ' + surnameLabel->text() + QStringLiteral(", r. ") + birthLabel->text();
    h.printValues[5] = pd.text(core::PracticeData::Place) + QStringLiteral(", ") + fmt::shortDate(pclock::today());
    bool anyProcedure = false;
    for (int i = 0; i < 5; ++i) anyProcedure = anyProcedure || !Text1[size_t(i)]->text().isEmpty();
    if (anyProcedure) {
        h.printValues[6] = QStringLiteral("Učinjeni postupci:");
        for (int i = 0; i < 5; ++i) h.printValues[size_t(7 + i)] = Text1[size_t(i)]->text();
    }
    h.printDocumentName = QStringLiteral("Suglasnost");
    h.printOrientation = 1;
    print::printLayoutDocumentAndEnd();
}

void izvanstand::izvj_Click()
{
    // Without a period chosen there is nothing to report.
    if (!core::askPeriod()) return;
    const QDate from = core::state().periodFrom;
    const QDate to = core::state().periodTo;
    std::vector<std::vector<db::Value>> rows;
    try {
        // Opens its own connection to Pelko.mdb, because Data1 gets its source only in onLoad, and
        // this report can run without the window ever having been shown.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        rows = nonStandardRows(pelko, from, to);
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    // An empty period gets a message, and nothing goes to the printer.
    if (rows.empty()) {
        ui::msg(QStringLiteral("U traženom razdoblju nema evidentiranih izvanstandardnih postupaka!"));
        return;
    }
    drawNonStandardReport(print::currentPrinter(), rows, from, to);
    // The drawing leaves the document open; ending it here returns the status, and a failure is
    // shown to the user.
    const print::PrintStatus status = print::endDocumentAndReturn();
    if (!status) print::showFailure(status);
}

void installNonStandardHooks()
{
    // Each call of the hook replaces the list's whole contents through fillDtpList.
    core::windowHooks().fillNonStandardList = [](const QStringList& lines) {
        ui::window<izvanstand>()->fillDtpList(lines);
    };
}

}  // namespace procedures
