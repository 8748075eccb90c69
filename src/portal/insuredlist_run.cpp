// The two ways a list reaches the import (the portal's download and a zip the user
// downloaded himself), with the progress label of the window that runs it.
#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "portal/insuredlist.h"
#include "portal/pregdownload.h"
#include "reception/prijem_insurerinfo.h"
#include "platform/zipfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace portal {

namespace {

// Shown as soon as the register is in line, before the aids file is read; a failing aids load then
// brings its own warning.
const QString doneMessage =
    QStringLiteral("Usklađen je popis pacijenata i učitani su podaci o preuzetim protetskim pomagalima!");

// The label of a window that shows how far a long run has come; nothing when the
// window is not loaded.
class Progress {
public:
    // Only already loaded windows are searched, so for a window not loaded label_ stays null and
    // every show and clear does nothing.
    Progress(const QString& window, const QString& control)
    {
        if (ui::Window* w = ui::loadedWindow(window)) label_ = w->findChild<QLabel*>(control);
    }
    void show(const QString& text)
    {
        if (!label_) return;
        label_->setText(text);
        // The size is adjusted before the move so that the new height places it: with a parent 600
        // high and a label 20 high, it lands at y = 600 - 20 - 36 = 544.
        label_->adjustSize();
        // The main window's label floats over its lower left corner.
        if (QWidget* w = label_->parentWidget(); w && label_->objectName() == QLatin1String("Label1(2)"))
            label_->move(12, w->height() - label_->height() - 36);
        label_->show();
        label_->raise();
        // Painted at once, since the import calls show from this same thread between records.
        label_->repaint();
    }
    // The dialog ways pass hide as true; the portal window's label is only emptied.
    void clear(bool hide)
    {
        if (!label_) return;
        label_->clear();
        if (hide) label_->hide();
    }

private:
    QLabel* label_ = nullptr;
};

// The insurer's lists are small: a file larger than this is not one of them.
constexpr qint64 largestListFile = 64LL * 1024 * 1024;

// On any failure the user has already been warned, naming the file, and text is left as it was.
// The size is checked before readAll, so an oversized file is never read, and the code page is
// checked before decoding.
bool readText(const QString& path, QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::msg(QStringLiteral("Datoteku %1 nije moguće pročitati: %2").arg(QDir::toNativeSeparators(path), f.errorString()),
                {}, ui::Icon::Warning);
        return false;
    }
    // The limit is 64 MiB, that is 67,108,864 bytes; a file of exactly that size is still read.
    if (f.size() > largestListFile) {
        ui::msg(QStringLiteral("Datoteka %1 je prevelika za popis HZZO-a i nije učitana.").arg(QDir::toNativeSeparators(path)),
                {}, ui::Icon::Warning);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (const QString why = notWin1250Text(bytes); !why.isEmpty()) {
        ui::msg(QStringLiteral("Datoteka %1 nije učitana: %2.").arg(QDir::toNativeSeparators(path), why), {},
                ui::Icon::Warning);
        return false;
    }
    text = insurerListText(bytes);
    return true;
}

// Brings the register into line and shows the report; false when nothing was done.
bool runImport(const QString& path, Progress& progress, bool hideLabel)
{
    QString text;
    if (!readText(path, text)) return false;
    InsuredListResult result;
    // importInsuredRecords works in one transaction, so after db::Error the register is unchanged,
    // which the message tells the user; the label is emptied first.
    try {
        progress.show(QStringLiteral("0"));
        // The callback gets the count every hundred records, so the label reads 0, 100, 200 and so
        // on; after success it shows the exact total.
        result = importInsuredRecords(text, [&](int n) { progress.show(QString::number(n)); });
    } catch (const db::Error& e) {
        progress.clear(hideLabel);
        ui::msg(QStringLiteral("Popis pacijenata nije usklađen: %1\r\n\r\nPopis pacijenata nije mijenjan.").arg(e.message()),
                {}, ui::Icon::Warning);
        return false;
    }
    progress.show(QString::number(result.records));
    ui::msg(doneMessage);
    progress.clear(hideLabel);
    // The report is built from the result's counts and lists and opens after the done message.
    core::showTempReport(insuredListReport(result));
    return true;
}

// The taken aids of the same month; false when there is no such file.
bool loadAidsFile(const QString& name)
{
    // The result tells importInsuredList whether to go on to the main window: true once the file
    // exists, even when reading or loading then failed, since readText or the catch below has
    // warned already.
    if (!QFileInfo::exists(name)) return false;
    QString text;
    if (!readText(name, text)) return true;
    try {
        const TakenAidsResult r = loadTakenAids(text);
        // Only the first 20 refused lines are listed, while the count covers all of them: with 35
        // refused, the text says 35 and 20 lines follow.
        if (!r.refused.isEmpty())
            ui::msg(QStringLiteral("Zapisi o preuzetim protetskim pomagalima koji nisu učitani (%1):\r\n").arg(r.refused.size()) +
                        r.refused.mid(0, 20).join(QStringLiteral("\r\n")),
                    {}, ui::Icon::Warning);
    } catch (const db::Error& e) {
        // loadTakenAids works in one transaction, so the rows loaded before stay in HZZOProtetika.
        ui::msg(QStringLiteral("Podaci o preuzetim protetskim pomagalima nisu učitani: %1\r\n"
                               "Ranije učitani podaci su zadržani.")
                    .arg(e.message()),
                {}, ui::Icon::Warning);
    }
    return true;
}

// name less its last four characters, the moment and the new ending.
bool renameAside(const QString& path, const QString& ending)
{
    // The last four characters are taken as the extension with its dot: "pacMMYYYY.unl" becomes
    // "pacMMYYYY", then twelve digits of ddMMyyHHmmss, then ".unx".
    const QString to = path.left(path.size() - 4) + pclock::now().toString(QStringLiteral("ddMMyyHHmmss")) + ending;
    // On failure the caller stops, so a file that kept its name is followed by neither the aids
    // load nor the import from the file dialog.
    if (QFile::rename(path, to)) return true;
    ui::msg(QStringLiteral("Datoteku %1 nije moguće preimenovati u %2.")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(to)),
            {}, ui::Icon::Warning);
    return false;
}

// Ends the portal way: the portal window's label is emptied, the main window "prijem" is shown,
// and the portal window is hidden when it is loaded.
void backToMainWindow(Progress& progress)
{
    progress.clear(false);
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    if (ui::Window* portalWindow = ui::loadedWindow(QStringLiteral("razmjenaportal"))) portalWindow->hideWindow();
}

}  // namespace

// The names are relative, so they resolve against the current folder, where the unpacking puts the
// lists.
void importInsuredList(const QString& tail)
{
    Progress progress(QStringLiteral("razmjenaportal"), QStringLiteral("Label2(4)"));
    // The practice's own "<code>_timPac" list is preferred; "pac" with the same tail is tried only
    // when that list is absent.
    QString list = core::state().practiceData.doctorCode() + QStringLiteral("_timPac") + tail;
    if (!QFileInfo::exists(list)) list = QStringLiteral("pac") + tail;
    if (!QFileInfo::exists(list)) {
        ui::msg(QStringLiteral("Nema popisa pacijenata u zipu, probajte iza 10. u mjesecu!"));
        backToMainWindow(progress);
        return;
    }
    // A failed import returns without showing the main window or loading the aids.
    if (!runImport(list, progress, false)) return;
    if (!loadAidsFile(QStringLiteral("karPom") + tail)) return;
    backToMainWindow(progress);
}

void importInsuredListFromFile()
{
    ui::FileDialogOptions o;
    o.title = QStringLiteral("Molim izaberite fajl s pacijentima");
    o.fileName = QStringLiteral("*pac*.unl");
    o.filter = QStringLiteral("Unl. fajl (*.unl)|*.unl|Svi fajlovi (*.*)|*.*");
    const QString chosen = ui::dialogs().openFile(o);
    if (chosen.isEmpty()) return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    Progress progress(QStringLiteral("prijem"), QStringLiteral("Label1(2)"));
    if (!runImport(path, progress, true)) return;
    // After a successful import the list is put aside as ".unx". path.right(10) is the month-year
    // tail of the original name, so "pacMMYYYY.unl" leads to "karPomMMYYYY.unl" in the current
    // folder.
    if (!renameAside(path, QStringLiteral(".unx"))) return;
    // The aids of the same month lie in the program folder.
    loadAidsFile(QStringLiteral("karPom") + path.right(10));
}

void loadInsuredListFromPortalFile()
{
    const QString answer = ui::inputBox(QStringLiteral("Želite li učitati pacijente:\r\n1  Na novi način\r\n"
                                                       "2  Na stari način (uvjet je da ste prethodno downloadali "
                                                       "fajl s portala)"),
                                        QStringLiteral("Izbor načina učitavanja pacijenata"), QStringLiteral("1"));
    // Only an answer whose value is 1 opens the portal window; any other value goes the zip way
    // below.
    if (oldtext::val(answer) == 1) {
        // When no window of that name exists, the user is told and nothing else happens.
        ui::Window* portalWindow = ui::windowByName(QStringLiteral("razmjenaportal"));
        if (!portalWindow) {
            ui::msg(QStringLiteral("Razmjena podataka s HZZO portalom nije dostupna u ovoj inačici programa."));
            return;
        }
        // Opened from the main window, which stays shown.
        portalWindow->setOpener(ui::loadedWindow(QStringLiteral("prijem")), 1);
        portalWindow->setProperty("gdrp", 1);
        portalWindow->showWindow();
        return;
    }

    ui::FileDialogOptions o;
    o.title = QStringLiteral("Molim izaberite fajl s priznatim pacijentima");
    o.fileName = QStringLiteral("*__*.zip");
    o.filter = QStringLiteral("Zip. fajl (*.zip)|*.zip|Svi fajlovi (*.*)|*.*");
    const QString chosen = ui::dialogs().openFile(o);
    if (chosen.isEmpty()) return;
    const QString zip = QFileInfo(chosen).absoluteFilePath();

    // Only the lists come out of the zip, into the program folder; nothing else of
    // the practice can be replaced by what a zip holds.
    Progress progress(QStringLiteral("prijem"), QStringLiteral("Label1(2)"));
    progress.show(QStringLiteral("Raskopiravanje fajla..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Entries that isListFileName rejects are not written; they come back in leftOut and are named
    // to the user.
    const zipfile::Unpacked unpacked = zipfile::unpackExpected(zip, QDir::currentPath(), &isListFileName);
    QApplication::restoreOverrideCursor();
    // The label is hidden before any message is shown.
    progress.clear(true);
    if (!unpacked.error.isEmpty()) {
        ui::msg(QStringLiteral("Fajl %1 nije raskopiran: %2\r\nPacijenti nisu učitani.")
                    .arg(QDir::toNativeSeparators(zip), unpacked.error),
                {}, ui::Icon::Warning);
        return;
    }
    QString done = QStringLiteral("Fajl je uspješno raskopiran!");
    if (!unpacked.leftOut.isEmpty()) done += QStringLiteral("\r\n\r\n") + zipfile::leftOutText(unpacked.leftOut);
    ui::msg(done);
    // The zip is put aside as ".zix" before the list is chosen, so it is renamed even if the user
    // then cancels the file dialog.
    if (!renameAside(zip, QStringLiteral(".zix"))) return;
    importInsuredListFromFile();
}

// Registers the "pregdownload" window under its name and hooks the insurer menu's load action to
// the choice of ways above.
void installInsuredListImport()
{
    ui::registerWindow<pregdownload>(QStringLiteral("pregdownload"));
    reception::insurerMenuActions().loadInsuredList = [] { loadInsuredListFromPortalFile(); };
}

}  // namespace portal
