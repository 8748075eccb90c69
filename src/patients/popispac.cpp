/*
 * Runs the register list window, where every selection passes through showSelection. That method
 * stores the selection, sets the record source on data1_, refreshes it, puts the title and row
 * count in the caption, and applies the grid's column layout. Menu handlers ask for input with
 * input boxes, validate it, then either build a ListSelection or hand a report to the report
 * viewers. Database work runs inside guarded, which turns a db::Error into a message box. openOn
 * and back move between this window and the main window by showing one and hiding the other.
 */
#include "patients/popispac.h"

#include "core/viewers/tempreport.h"
#include "core/viewers/viewers.h"
#include "patients/popis.h"
#include "patients/register.h"
#include "patients/registerchecks.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace patients {

PELKO_REGISTER_WINDOW(popispac);

namespace {

// Shared by both failure paths of insurerCounts: no counts file found, or a file with no lines.
const QString noCountsFile =
    QStringLiteral("Nema podataka s HZZO portala. Molim najprije učitajte podatke s portala!");

}  // namespace

popispac::popispac() : ui::Window(QStringLiteral("popispac"))
{
    // The form comes first because the menus and the later layout use data1_ and grid_.
    buildForm();
    buildMenus();
}

popispac::~popispac() = default;

void popispac::onLoad()
{
    // The database must be named before the first query. Inside guarded, a database error on load
    // becomes a message rather than escaping.
    data1_->setDatabaseName(QStringLiteral("Pelko.mdb"));
    guarded([this] { showFixed(allPatientsRow); });
}

void popispac::onActivate()
{
    // An item is shown once its window exists. After that it is not checked again, so it stays
    // visible.
    if (!poststar55_->isVisible()) poststar55_->setVisible(ui::windowByName(QStringLiteral("infoglav")) != nullptr);
    if (!pregdownf_->isVisible()) pregdownf_->setVisible(ui::windowByName(QStringLiteral("pregdownload")) != nullptr);
}

bool popispac::onKeyPreview(QKeyEvent* e)
{
    // Only Esc with no modifier other than the keypad flag goes back. Returning true consumes the
    // key, and any other key is passed on.
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & ~Qt::KeypadModifier)) {
        back();
        return true;
    }
    return false;
}

// Only db::Error is caught; any other exception passes through.
void popispac::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
}

void popispac::openOn(qint64 patientId, ui::Window* opener)
{
    popispac* w = ui::window<popispac>();
    // An id of 0 skips the search. A search failure is reported by guarded, and the window is
    // still shown afterwards.
    if (patientId != 0) w->guarded([w, patientId] {
            const Criterion byId = idCriterion(patientId);
            w->data1_->findFirst(byId.sql, byId.params);
        });
    w->showWindow();
    if (opener) opener->hideWindow();
}

void popispac::back()
{
    // When the "prijem" window does not exist, this window is still hidden.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

void popispac::showSelection(const ListSelection& s)
{
    // Stored before the refresh so printList reports this selection later. The caption changes
    // only when refresh succeeds, for example "title = 120" for 120 rows. The layout is applied
    // either way.
    selection_ = s;
    data1_->setRecordSource(s.source(), s.params);
    if (data1_->refresh()) setWindowTitle(s.title + " = " + QString::number(data1_->rowCount()));
    applyLayout();
}

// ---- selections asked for ----

void popispac::birthRange()
{
    static const QString bad = QStringLiteral("Neispravno upisan datum rođenja!");
    const QDate today = pclock::today();
    const QString fromTyped = ui::inputBox(QStringLiteral("Upišite od kojeg datuma rođenja želite prikaz:"),
                                           QStringLiteral("Početni datum (stariji datum)"));
    // An empty answer ends the command silently. An answer that does not parse to a valid date
    // shows the shared message. The typed texts go into the selection along with the dates.
    if (fromTyped.isEmpty()) return;
    const QDate from = birthDateAnswer(fromTyped, today);
    if (!from.isValid()) return ui::msg(bad);
    const QString toTyped = ui::inputBox(QStringLiteral("Upišite do kojeg datuma rođenja želite prikaz:"),
                                         QStringLiteral("Početni datum (mlađi datum)"));
    if (toTyped.isEmpty()) return;
    const QDate to = birthDateAnswer(toTyped, today);
    if (!to.isValid()) return ui::msg(bad);
    showSelection(birthRangeSelection(from, to, fromTyped, toTyped));
}

void popispac::statusText()
{
    const QString status =
        ui::inputBox(QStringLiteral("Molim upišite tekst u polju Status ostalo po kojem želite pronaći pacijente!"),
                     QStringLiteral("Izbor statusa ostalo"));
    if (status.isEmpty()) return;
    showSelection(statusSelection(status));
}

void popispac::birthYear()
{
    const QString typed =
        ui::inputBox(QStringLiteral("Upišite godište (u formatu 0000 (npr. 1975 ili 2001)"), QStringLiteral("Godište"));
    const std::optional<int> year = birthYearAnswer(typed, pclock::today());
    // An answer that gives no year ends the command without a selection.
    if (!year) return;
    showSelection(birthYearSelection(*year, typed));
}

// ---- the patient of the current row ----

void popispac::openGeneralData()
{
    if (!data1_->hasRow()) return;
    // Column 0 of the current row is the patient id.
    popis::openOn(data1_->value(0).toInt(), 7);
}

void popispac::findPatient()
{
    const QString choice = ui::inputBox(QStringLiteral("Molim izaberite podatak po kojem želite tražiti pacijenta!\r\n"
                                                       "\r\n1  Matični broj\r\n2  Broj osigurane osobe\r\n3  JMBG"),
                                        QStringLiteral("Izbor pacijenta"), QStringLiteral("1"));
    if (choice.isEmpty()) return;
    static const QStringList columns{"MB", "BrojOsigOsobe", "JMBG"};
    const int k = choice.trimmed().toInt();
    // The comparison with QString::number rejects answers that toInt accepts but that are not
    // exactly 1, 2 or 3, such as "01" or "+2".
    if (k < 1 || k > 3 || choice.trimmed() != QString::number(k))
        return ui::msg(QStringLiteral("Molim upišite broj 1, 2 ili 3!"));
    // 1 maps to MB, 2 to BrojOsigOsobe and 3 to JMBG. The column name also appears in the next
    // prompt.
    const QString column = columns.at(k - 1);
    const QString value = ui::inputBox("Molim upišite " + column + " pacijenta kojeg tražite!", "Upišite " + column);
    if (value.isEmpty()) return;
    const Criterion c = identifierCriterion(column, value);
    // The message appears only when findFirst fails and noMatch is true.
    if (!data1_->findFirst(c.sql, c.params) && data1_->noMatch()) ui::msg(QStringLiteral("Pacijent nije pronađen!"));
}

void popispac::setDeleted(bool deleted)
{
    if (!data1_->hasRow()) return;
    const int row = data1_->position();
    // The confirmation names the patient from grid columns 1 to 3 of the current row: surname,
    // name and birth date.
    const QString who = grid_->text(row, 1) + u' ' + grid_->text(row, 2) + u' ' + grid_->text(row, 3);
    const QString question =
        deleted ? QStringLiteral("Želite li izbrisati pacijenta ") : QStringLiteral("Želite li vratiti izbrisanog pacijenta ");
    if (ui::confirm(question + who, QStringLiteral("Potvrda brisanja pacijenta"))) {
        // The change is written only after confirmation. The list returns to all patients whatever
        // the answer.
        setPatientDeleted(data1_->database(), data1_->value(0).toInt(), deleted);
        ui::msg(deleted ? QStringLiteral("Pacijent je izbrisan!") : QStringLiteral("Pacijent je vraćen!"));
    }
    showFixed(allPatientsRow);
}

// ---- reports ----

void popispac::printList()
{
    // The report uses the stored selection and the current caption, count included.
    core::showTempReport(listReport(data1_->database(), selection_, windowTitle()));
}

void popispac::notSeenReport()
{
    const QDate today = pclock::today();
    const QString typed = ui::inputBox(
        QStringLiteral("Program će prikazati sve neprijeporne pacijente koji nisu posjetili ordinaciju od nekog "
                       "datuma!\r\nMolim upišite datum od kojeg želite prikaz:"),
        QStringLiteral("Upišite datum"), fmt::visitDate(today.addDays(-1096)));
    const QDate since = fmt::typedDate(typed);
    if (!since.isValid()) return ui::msg(QStringLiteral("Neispravno upisan datum!"));
    core::showTempReport(patients::notSeenReport(data1_->database(), since, typed, today));
}

void popispac::findDuplicates()
{
    QStringList lines = duplicateReport(data1_->database());
    if (lines.isEmpty()) return ui::msg(QStringLiteral("Nema grešaka u popisu pacijenata!"));
    lines << QString();  // the report ends with an empty line
    // Relative to the current folder, and opened only if the write succeeded.
    if (core::writeTempReport(QStringLiteral("Temp.rtf"), lines))
        core::openInWordPad(QDir::current().filePath(QStringLiteral("Temp.rtf")));
}

void popispac::insurerCounts()
{
    const QDir folder = QDir::current();
    // The existence test checks each candidate name in the current folder, and the test and
    // today's date are given to newestCountsFile to choose the file.
    const std::optional<QString> name =
        newestCountsFile(pclock::today(), [&folder](const QString& n) { return QFileInfo::exists(folder.filePath(n)); });
    if (!name) return ui::msg(noCountsFile);
    const QString path = folder.filePath(*name);
    const std::optional<QStringList> lines = textfile::readLines(path, textfile::Encoding::Win1250);
    // A file with no first line holds no counts.
    if (!lines || lines->isEmpty()) return ui::msg(noCountsFile);
    // The text is built from the first line and the file's modification time, then put on the
    // clipboard and shown.
    const QString text = countsText(lines->first(), QFileInfo(path).lastModified());
    ui::clipboard().setText(text);
    ui::msg(text);
}

void popispac::chartMerge()
{
    // Both names are tried in the program folder, with and without the .exe extension.
    const QString program = ui::launcher().findProgram(
        {QDir::current().filePath(QStringLiteral("Dvojnik.exe")), QDir::current().filePath(QStringLiteral("Dvojnik"))});
    if (program.isEmpty())
        return ui::msg(QStringLiteral("Program za spajanje kartona (Dvojnik.exe) nije pronađen u mapi programa!"));
    ui::launcher().start(program);
}

// ---- windows of the portal exchange ----

void popispac::capitation()
{
    ui::msg(QStringLiteral("Postotak starijih računa HZZO za svaki mjesec, odnosno u Info o glavarini u zadnjoj koloni "
                           "Protetika vraća maksimalni iznos protetike kojeg možete ispostaviti u jednom mjesecu!\r\n"
                           "Program će automatski prikazati stranicu Info o glavarini!"));
    // The message is shown even when "infoglav" does not exist. In that case this window stays
    // open.
    ui::Window* w = ui::windowByName(QStringLiteral("infoglav"));
    if (!w) return;
    w->showWindow();
    // The property is set after the capitation window is shown, and this list is hidden only after
    // that.
    w->setProperty("gdrp", 1);
    hideWindow();
}

void popispac::downloadedFiles()
{
    // Does nothing when the download window does not exist.
    if (ui::Window* w = ui::windowByName(QStringLiteral("pregdownload"))) w->showWindow();
}

}  // namespace patients
