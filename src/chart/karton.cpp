/*
 * Implements the patient chart window. It shows one visit note per Karton row for the patient
 * currently in the main window, with diagnosis, tooth and material boxes, a material list, and a
 * second tab that renders the whole chart for printing or writing to CD. Patient and visit are
 * read from the main window's controls by object name, with no copy kept here, and onActivate
 * reloads the notes each time the window is shown. Every way out to another window first saves the
 * note through Data1->updateRecord. Links to other windows are opened by registered name, and a
 * link is shown only while its window is known.
 */
#include "chart/karton.h"

#include "chart/imagefiles.h"
#include "chart/status.h"
#include "chart/statushzzo.h"
#include "core/base64.h"
#include "core/state/sharedstate.h"
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/scanner.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"
#include "procedures/slucaj.h"
#include "startup/localsettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

namespace chart {

namespace {

// Grid column of the visit date. Among the columns sir1 hides, this is the only one it shows
// again.
constexpr int datumField = 2;
// Highest grid column that sir1 hides; any columns after it keep their visibility.
constexpr int lastNoteField = 22;

// The main window's current visit, read through its controls.
ui::Window* mainWindow() { return ui::windowByName(QStringLiteral("prijem")); }

// Returns an empty string when the main window or the control is missing, so callers read empty as
// "no patient".
QString mainText(const QString& control)
{
    ui::Window* w = mainWindow();
    QWidget* c = w ? w->findChild<QWidget*>(control) : nullptr;
    return c ? c->property("text").toString() : QString();
}

// Writes through the generic text property, so it works on any widget that has one. A missing
// window or control is ignored.
void setControlText(ui::Window* w, const QString& control, const QString& text)
{
    if (QWidget* c = w ? w->findChild<QWidget*>(control) : nullptr) c->setProperty("text", text);
}

// A whole number below 1e15 is bound as an integer, and anything else as a double: "7" gives 7,
// "7.5" stays 7.5, and 1e16 stays a double.
db::Value numericId(const QString& text)
{
    const double id = oldtext::val(text);
    if (id == std::floor(id) && std::fabs(id) < 1e15) return qint64(id);
    return id;
}

// Windows that other parts of the program open over the chart or in its place.
const char* const linkWindows[9] = {nullptr,  "recept", "uputnica", "potrpup",   "poprpismo",
                                    "status", "skeniranje", "slucaj", "statushzzo"};

}  // namespace

// buildForm must create Data1, the grids, the tab and the boxes that onLoad and all handlers use.
karton::karton() : ui::Window(QStringLiteral("karton")) { buildForm(); }

karton::~karton() = default;

// Binds the note controls to Karton columns; Data1 gets its record source per patient only in
// onActivate. Text2 holds four tooth boxes followed by their four material boxes, so Text2[i+4] is
// the material of tooth box i, which toothButton and materialPicked rely on.
void karton::onLoad()
{
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data1->bind(Label1[3], QStringLiteral("IDPac"));
    Data1->bind(Label1[8], QStringLiteral("Datum"));
    Data1->bind(Label1[13], QStringLiteral("Ord"));
    const char* textFields[7] = {"RazlogDolaska", "Posjeta", "Terapija", "Upucen", "Primjedba", "Anamneza", "Status"};
    for (int i = 0; i < 7; ++i) Data1->bind(Text1[i], QLatin1String(textFields[i]));
    for (int i = 0; i < 3; ++i) Data1->bind(Text6[i], QLatin1String(i == 0 ? "Dg" : i == 1 ? "Dg2" : "Dg3"));
    for (int i = 0; i < 4; ++i) {
        Data1->bind(Text2[i], QStringLiteral("Zub%1").arg(i));
        Data1->bind(Text2[i + 4], QStringLiteral("Materijal%1").arg(i));
    }
    // Every move to another note refreshes the time label.
    connect(Data1, &ui::DataControl::repositioned, this, &karton::showTimeOfNote);

    Data2->setDatabaseName(QStringLiteral("Pelko.mdb"));
    Data2->setRecordSource(QStringLiteral("Materijal"));
    Data2->refresh();
    // Only column 0 of the material list stays visible; materialPicked takes the name from that
    // column.
    for (int c = 1; c < DBGrid2->columnCount(); ++c) DBGrid2->setColumnVisible(c, false);
    DBGrid2->setColumnWidthTwips(0, 2240);
}

QString karton::patientId() const { return Label1[3]->text(); }

// Runs on each activation. It reloads the notes of the patient in the main window's Label2(3),
// moves to the newest note, copies the four patient labels, and adds a note for the visit date if
// none exists yet.
void karton::onActivate()
{
    const QString id = mainText(QStringLiteral("Label2(3)"));
    // Coming back after the chart was hidden, the only edits waiting in its boxes are
    // the visit diagnosis that the main window handed over: it belongs to the note
    // shown after the refresh, not to the note left on the screen (which may be
    // another patient's).
    QString handedDiagnosis;
    if (wasHidden_ && Data1->isOpen() && Data1->isChanged()) {
        handedDiagnosis = Text6[0]->text();
        Data1->cancelChanges();
    }
    wasHidden_ = false;
    // Ordered by date, then time, so moveLast below lands on the latest note.
    Data1->setRecordSource(QStringLiteral("select * from Karton where IDPac = ? order by Datum, Vrijeme"),
                           {numericId(id)});
    Data1->refresh();
    if (Data1->rowCount() > 0) Data1->moveLast();
    // sir1 runs after the refresh, so the column layout and box locking follow the rows just
    // loaded.
    sir1();
    for (int i = 0; i <= 3; ++i) Label1[i]->setText(mainText(ui::indexedName(QStringLiteral("Label2"), i)));
    // With false, an existing note on the visit date is kept without asking, so activating the
    // window again never adds a duplicate.
    novaposjeta(false);
    // The handed diagnosis goes only into an empty box, so a note that already has a diagnosis
    // keeps it.
    if (!handedDiagnosis.isEmpty() && Data1->hasRow() && Text6[0]->text().isEmpty()) Text6[0]->setText(handedDiagnosis);
    updateLinkVisibility();
    SSTab1->setCurrentIndex(0);
}

// The next onActivate then treats pending edits as the diagnosis handed over by the main window.
void karton::hideEvent(QHideEvent* e)
{
    wasHidden_ = true;
    ui::Window::hideEvent(e);
}

// Hides the note columns except the date. It locks the boxes when there are no notes, since there
// is then no row to write into.
void karton::sir1()
{
    for (int c = 0; c <= lastNoteField && c < DBGrid1->columnCount(); ++c) DBGrid1->setColumnVisible(c, false);
    DBGrid1->setColumnVisible(datumField, true);
    // Wide enough for the date with its four-digit year.
    DBGrid1->setColumnWidthTwips(datumField, 1250);
    setNoteBoxesEditable(Data1->isOpen() && Data1->rowCount() > 0);
}

// Text1.mid(0, 5) takes only the first five text boxes, so Anamneza and Status (Text1[5],
// Text1[6]) are never locked here; all three diagnosis boxes are.
void karton::setNoteBoxesEditable(bool on)
{
    QList<QWidget*> boxes = Text1.mid(0, 5);
    for (QLineEdit* e : Text6) boxes << e;
    for (QWidget* box : boxes) {
        // Each box is either a line edit or a plain-text edit, so exactly one of the two casts
        // applies.
        if (auto* e = qobject_cast<QLineEdit*>(box)) e->setReadOnly(!on);
        if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->setReadOnly(!on);
        // Editable boxes on the window-background colour, locked ones on the button face.
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base)
                                        : QApplication::palette().color(QPalette::Button));
        box->setPalette(pal);
    }
}

// Adds a note for the main window's visit and fills it with the main window's diagnosis. If a note
// already exists that day, askSameDate false returns quietly and true lets the user decide. The
// row is written at once, so it exists even if nothing is typed.
void karton::novaposjeta(bool askSameDate)
{
    // The note takes the visit's date; with no valid visit date, today's.
    const QString visitText = mainText(QStringLiteral("Text4(0)"));
    QDate day = oldtext::parseDate(visitText.trimmed());
    if (!day.isValid()) day = pclock::today();
    // With no patient in the visit there is nobody to write a note for.
    const QString idText = mainText(QStringLiteral("Label2(3)")).trimmed();
    // A closed Data1 has no database to count in, so nothing is added.
    if (idText.isEmpty() || !Data1->isOpen()) return;
    const db::Value id = numericId(idText);
    // datevalue compares only the day part of Datum, so a note that also stores a time of day
    // still matches the visit day.
    const bool exists =
        Data1->database()
            .scalar(QStringLiteral("SELECT count(*) FROM Karton WHERE IDPac = ? AND datevalue(Datum) = ?"), {id, day})
            .toInt() > 0;
    if (exists) {
        if (!askSameDate) return;
        if (!ui::confirm(QStringLiteral("Na datum ") + visitText +
                             QString::fromUtf8(" je već upisana posjeta. Želite li upisati novu posjetu s istim "
                                               "datumom?"),
                         QStringLiteral("Potvrda nove posjete s istim ddatumom")))
            return;
    }
    // If addNew or updateRecord fails, the call returns and the boxes keep their locking.
    if (!Data1->addNew()) return;
    Data1->setValue(QStringLiteral("IDPac"), id);
    Data1->setValue(QStringLiteral("Datum"), day);
    Data1->setValue(QStringLiteral("Vrijeme"), pclock::now());
    Data1->setValue(QStringLiteral("Ord"), int(core::newRecordByte));
    if (!Data1->updateRecord()) return;
    setNoteBoxesEditable(true);
    // Only a brand-new note takes the main window's Text6 diagnosis.
    Text6[0]->setText(mainText(QStringLiteral("Text6")));
    SSTab1->setCurrentIndex(0);
}

// Copies columns 1 to 30 of the patient's Popis row into the shared patient data, index for index.
// Nulls and missing columns become empty strings. The prescription and referral windows opened
// next read that data; if no row is found, it is left unchanged.
void karton::reloadPatientData()
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    db::Statement st(pelko, QStringLiteral("SELECT * FROM Popis WHERE ID = ?"));
    st.bind(1, numericId(patientId()));
    if (!st.step()) return;
    core::PatientData& pd = core::state().patientData;
    for (int i = 1; i <= 30; ++i) {
        const db::Value v = i < st.columnCount() ? st.column(i) : db::Value();
        pd[i] = v.isNull() ? db::Value(QString()) : v;
    }
}

// Switches to the notes tab first, so the note that may be added is in view.
void karton::newNoteAsked()
{
    SSTab1->setCurrentIndex(0);
    novaposjeta(true);
}

void karton::deleteNote()
{
    // The date text in the grid names the note for the user; with no row or no date, nothing is
    // asked or deleted.
    const QString day = Data1->hasRow() ? DBGrid1->text(Data1->position(), datumField) : QString();
    if (day.isEmpty()) {
        ui::msg(QString::fromUtf8("Molim najprije označite datum posjete u tablici!"));
        return;
    }
    if (!ui::confirm(QString::fromUtf8("Želite li izbrisati posjetu od ") + day + QLatin1Char('?'),
                     QStringLiteral("Potvrda brisanja posjete")))
        return;
    // Pending edits are dropped first, so a delete never writes them. Deleting the last note
    // returns to the main window; otherwise the newest remaining note is shown.
    Data1->cancelChanges();
    if (!Data1->deleteCurrent()) return;
    if (Data1->rowCount() == 0) {
        back();
        return;
    }
    Data1->moveLast();
}

// Fills the first empty of the four tooth boxes; when all four hold a tooth, the click is ignored.
void karton::toothButton(int tooth)
{
    for (int i = 0; i < 4; ++i)
        if (Text2[i]->text().isEmpty()) {
            Text2[i]->setText(QString::number(tooth));
            return;
        }
}

// Appends the picked material to the box of the last filled tooth, searching back from the fourth.
// With teeth in boxes 0 and 1 it goes into Text2[5], after a blank if that box already has text.
// With no tooth entered nothing is written.
void karton::materialPicked()
{
    if (!Data2->hasRow()) return;
    const QString name = Data2->value(0).toString();
    for (int i = 3; i >= 0; --i) {
        if (Text2[i]->text().isEmpty()) continue;
        QLineEdit* material = Text2[i + 4];
        material->setText(material->text().isEmpty() ? name : material->text() + QLatin1Char(' ') + name);
        return;
    }
}

// Upper-cases the box once its text matches the pattern ?## of oldtext::like, and leaves other
// text alone. setText runs only when the case changes, and the cursor is put at the end.
void karton::upperCaseDiagnosis(QLineEdit* box)
{
    const QString text = box->text();
    if (!oldtext::like(text, u"?##")) return;
    const QString upper = text.toUpper();
    if (upper != text) box->setText(upper);
    box->setCursorPosition(int(upper.size()));
}

// Empty when there is no current row or Vrijeme is not a valid time.
void karton::showTimeOfNote()
{
    const QDateTime t = Data1->hasRow() ? Data1->value(QStringLiteral("Vrijeme")).toDateTime() : QDateTime();
    Label1[4]->setText(t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString());
}

// Index 0 of linkWindows is null and is no link, so only 1 to 8 are checked.
void karton::updateLinkVisibility()
{
    for (int k = 1; k <= 8; ++k) al1[k]->setVisible(ui::windowKnown(QLatin1String(linkWindows[k])));
}

// Returning true consumes the key. Any other key, and any key held with Ctrl or Alt, goes on to
// normal handling.
bool karton::onKeyPreview(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (e->key()) {
    case Qt::Key_F1: newNoteAsked(); return true;
    case Qt::Key_F2: openLink(5); return true;
    case Qt::Key_F11: openLink(2); return true;
    case Qt::Key_F12: openLink(1); return true;
    default: return false;
    }
}

// Opens window k of linkWindows for the chart's patient; k 0 adds a note instead. The scanner
// check comes before the save, so refusing the scanner link leaves the note as it is. Every other
// link saves the note first and stops if the save fails. Links 1 and 2 refresh the shared patient
// data and set chooserReturnCode to 6, which together with setOpener(this, 6) brings those windows
// back to the chart.
void karton::openLink(int k)
{
    if (k == 0) {
        novaposjeta(true);
        return;
    }
    const QString id = patientId();
    const QString surname = Label1[0]->text(), firstName = Label1[1]->text();
    if (k == 6 && !(ui::windowKnown(QStringLiteral("skeniranje")) && scan::scannerAvailable())) {
        ui::msg(QString::fromUtf8("Na ovom računalu nije instalirana podrška za skeniranje dokumenata!\n"
                                  "Molim javite se u Pelko (pošaljite poruku - ID) za instalaciju podrške za "
                                  "skeniranje dokumenata!"));
        return;
    }
    // A name that is not registered gives no window, and the link does nothing.
    ui::Window* target = ui::windowByName(QLatin1String(linkWindows[k]));
    if (!target) return;
    // What was typed goes into the note before another window takes the screen.
    if (Data1->isOpen() && !Data1->updateRecord()) return;
    switch (k) {
    case 1:  // prescriptions: back to the chart through code 6
        reloadPatientData();
        target->setOpener(this, 6);
        target->showWindow();
        setControlText(target, QStringLiteral("Label2"), id);
        setControlText(target, QStringLiteral("Text4"), Text6[0]->text());
        hideWindow();
        core::state().chooserReturnCode = 6;
        break;
    case 2:  // paper referral: a referral of another patient is emptied first
        reloadPatientData();
        target->setOpener(this, 6);
        target->showWindow();
        // A referral still showing another patient, or with no owner label, is cleared by its bris
        // method before this patient's id and diagnosis are written in.
        if (QWidget* owner = target->findChild<QWidget*>(QStringLiteral("Label9"));
            !owner || owner->property("text").toString() != id)
            QMetaObject::invokeMethod(target, "bris");
        setControlText(target, QStringLiteral("Label9"), id);
        setControlText(target, QStringLiteral("Text1(4)"), Text6[0]->text());
        hideWindow();
        core::state().chooserReturnCode = 6;
        break;
    case 3:  // the patient's prescriptions and referrals
        target->setOpener(this);
        target->showWindow();
        setControlText(target, QStringLiteral("Label1"), id);
        hideWindow();
        break;
    case 4: {  // cover letters
        target->setOpener(this);
        target->showWindow();
        hideWindow();
        setControlText(target, QStringLiteral("Label1(0)"), firstName + QLatin1Char(' ') + surname);
        setControlText(target, QStringLiteral("Label1(1)"), Label1[2]->text());
        setControlText(target, QStringLiteral("Label9"), id);
        // The letters window's own data control is pointed at this patient's letters, newest last,
        // and its sir1 is then invoked by name.
        if (auto* letters = target->findChild<ui::DataControl*>(QStringLiteral("Data1"))) {
            letters->setRecordSource(QStringLiteral("select * from PopratnoPismo where IDPac = ? order by Datum"),
                                     {numericId(id)});
            letters->refresh();
            if (letters->rowCount() > 0) letters->moveLast();
        }
        QMetaObject::invokeMethod(target, "sir1");
        break;
    }
    case 5:
        // The chart is not hidden here, unlike the links above.
        ui::window<status>()->showFor(surname, firstName, id);
        break;
    case 6:  // scanned findings and images, over the chart
        // Id 7 gives "00007 " followed by surname, first name and a blank.
        setControlText(target, QStringLiteral("Label1"),
                       patientImagePrefix(id) + surname + QLatin1Char(' ') + firstName + QLatin1Char(' '));
        setControlText(target, QStringLiteral("Text1"), QString());
        target->setOpener(this);
        target->showWindow();
        break;
    case 7:
        target->setOpener(this);
        target->showWindow();
        break;
    case 8:
        ui::window<statushzzo>()->showFor(surname, firstName, id);
        break;
    default:
        break;
    }
}

// A failed save keeps the chart open. The diagnosis goes to the main window only while its Text6
// is empty, so a diagnosis typed there is kept.
void karton::back()
{
    if (Data1->isOpen() && !Data1->updateRecord()) return;
    ui::Window* main = mainWindow();
    if (main) {
        main->showWindow();
        if (mainText(QStringLiteral("Text6")).isEmpty()) setControlText(main, QStringLiteral("Text6"), Text6[0]->text());
    }
    hideWindow();
}

// ---- the whole chart ----

void karton::buildWholeChart()
{
    // What is on the screen goes into the database first.
    if (Data1->isOpen()) Data1->updateRecord();
    // The main window's visit record is saved as well, so the chart read next includes the current
    // visit.
    if (ui::Window* main = mainWindow())
        if (auto* visits = main->findChild<ui::DataControl*>(QStringLiteral("Data1"))) visits->updateRecord();

    const core::SharedState& s = core::state();
    std::vector<BadVisitDate> bad;
    std::vector<ChartEntry> entries;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        // The database closes at the end of this block, before any message box opens.
        entries = readChartEntries(pelko, patientId(), s.dtpTable, &bad);
    }
    // Each visit with a bad date gets its own message, and the chart is still built.
    for (const BadVisitDate& b : bad)
        ui::msg(QStringLiteral("Neispravan datum posjete ") + b.datum + QStringLiteral(" (posjeta broj ") + b.br +
                QStringLiteral(")!\r\nMolim ispravite!"));
    sortChartEntries(entries);
    ChartHeader h;
    h.practiceName = s.practiceData[0].toString();
    h.practiceCode = s.practiceData[13].toString();
    h.doctorFirstName = s.practiceData[25].toString();
    h.doctorSurname = s.practiceData[26].toString();
    h.doctorCode = s.practiceData[27].toString();
    h.patientFirstName = mainText(QStringLiteral("Label2(1)"));
    h.patientSurname = mainText(QStringLiteral("Label2(0)"));
    h.birthDate = mainText(QStringLiteral("Label2(2)"));
    // runs_ keeps the rendered text, so printing and writing to CD save exactly what was built.
    runs_ = renderWholeChart(h, entries);
    fillRichText(*rt1, runs_);
}

void karton::showWholeChart() { buildWholeChart(); }

void karton::printWholeChart()
{
    // Switching to the tab builds the chart; a tab already shown is built again.
    if (SSTab1->currentIndex() == 1) buildWholeChart();
    else SSTab1->setCurrentIndex(1);
    QString error;
    // If Temp.rtx cannot be saved, the editor is not opened.
    if (!saveWholeChartRtf(runs_, paths::programFolder() + QStringLiteral("/Temp.rtx"), &error)) {
        ui::msg(QString::fromUtf8("Datoteka Temp.rtx nije snimljena:\n") + error, {}, ui::Icon::Warning);
        return;
    }
    core::openTempReportInEditor();
}

// Names the file after the surname, first-name and birth-date labels. An unmappable path gives an
// empty string, which burnWholeChart reports as a failure.
QString karton::cdFilePath() const
{
    const QString name = QStringLiteral("C:\\Pelko\\") + Label1[0]->text() + QLatin1Char(' ') + Label1[1]->text() +
                         QLatin1Char(' ') + Label1[2]->text() + QStringLiteral(".rtf");
    return paths::mapForWriting(name).value_or(QString());
}

void karton::burnWholeChart()
{
    if (SSTab1->currentIndex() == 1) buildWholeChart();
    else SSTab1->setCurrentIndex(1);
    // The file is saved before the user is asked for the disc, so declining leaves the file in
    // place.
    const QString path = cdFilePath();
    QString error;
    if (path.isEmpty() || !saveWholeChartRtf(runs_, path, &error)) {
        ui::msg(QString::fromUtf8("Karton nije snimljen u datoteku ") + path + QStringLiteral(":\n") + error, {},
                ui::Icon::Warning);
        return;
    }
    if (!ui::confirm(QString::fromUtf8("Želite li snimiti cjelokupni karton na CD ubacite CD i kliknite OK?"),
                     QStringLiteral("Potvrda snimanja kartona pacijenta na CD")))
        return;
    // Kept in burner_, so the burner object outlives this call.
    burner_ = burner::newBurner();
    burner_->addFile(path);
    if (!burner_->startBurn(&error))
        ui::msg(QString::fromUtf8("Snimanje na CD nije pokrenuto:\n") + error, {}, ui::Icon::Warning);
}

void karton::openEChart()
{
    // Trailing slashes are cut below, so the fixed path joins the address with exactly one.
    QString host = startup::localSetting(QLatin1String(eChartAddressSetting)).trimmed();
    if (host.isEmpty()) {
        ui::msg(QString::fromUtf8("Adresa aplikacije E-karton nije upisana u postavke programa "
                                  "(Postavke.ini, odjeljak [Poveznice], EKarton=...)!"));
        return;
    }
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    // The patient's mbo is encoded by core::base64OfText and goes after the # of the address.
    const QString query = core::base64OfText(QStringLiteral("mbo=") + core::state().patientData.mbo() +
                                             QStringLiteral("=false"));
    ui::launcher().openUrl(host + QStringLiteral("/eMedicalRecord/#PatientListPlace:") + query);
}

void karton::openEChartStatement()
{
    // A missing file only gets a message; otherwise it is opened through the launcher.
    const QString path = paths::programFolder() + QStringLiteral("/Izjavaekarton.pdf");
    if (!QFileInfo::exists(path)) {
        ui::msg(QString::fromUtf8("Datoteka Izjavaekarton.pdf nije pronađena u mapi programa!"));
        return;
    }
    ui::launcher().openDocument(path);
}

// Registers the chart and lets procedures read the patient id from Label1(3) of a loaded chart.
// With no loaded chart, the id is empty.
void installChartWindow()
{
    ui::registerWindow<karton>(QStringLiteral("karton"));
    procedures::setChartPatientSource([] {
        ui::Window* w = ui::loadedWindow(QStringLiteral("karton"));
        return w ? w->ctl<QLabel>(QStringLiteral("Label1(3)"))->text() : QString();
    });
}

}  // namespace chart
