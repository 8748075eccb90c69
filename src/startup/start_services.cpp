// The start window's services before the user logs on: the instructions, the
// upgrade and the maker's contact page, the database-repair tool, the deletion of
// the stored certificates and the quick end of the program.
#include "core/companion/queue.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "startup/computersettings.h"
#include "startup/localsettings.h"
#include "startup/start.h"

#include <QDir>

namespace startup {

namespace {

const QString repairTool = QStringLiteral("Trubeks.exe");
// Only the maker's helpdesk knows it.
const QString certificatePassword = QStringLiteral("qoz");

// Opens the maker's address in the browser; false (and the user is told) when
// this installation has none.
bool openMakerAddress(const QString& url)
{
    if (url.isEmpty()) {
        ui::msg(QStringLiteral("Adresa nije upisana u postavke programa. Molim javite se u Pelko."), {},
                ui::Icon::Warning);
        return false;
    }
    ui::launcher().openUrl(url);
    return true;
}

}  // namespace

void start::al1_Click() { ui::launcher().openDocument(QDir::current().absoluteFilePath(QStringLiteral("DirevUpute.rtf"))); }

void start::al2_Click(int index)
{
    if (index == 1) {
        openMakerAddress(localSetting(QString::fromLatin1(settingkey::contactPage)));
        return;
    }
    if (!ui::confirm(QStringLiteral("Program će se isključiti i spojiti na Internet te pokrenuti download "
                                    "nadogradnje!\nŽelite li nastaviti?"),
                     QStringLiteral("Nadogradnja programa s Interneta")))
        return;
    if (openMakerAddress(computerSettings().upgradeInstallerUrl))
        endProgramNow();
}

void start::Label5_Click()
{
    if (!ui::confirm(QStringLiteral("Želite li otvoriti servis za popravak baza?"), QStringLiteral("Popravak baza")))
        return;
    // The program ends only when the tool runs: it cannot repair databases held open.
    const QString tool = QDir::current().absoluteFilePath(repairTool);
    if (!ui::launcher().start(tool, {}, false, nullptr)) {
        ui::msg(QStringLiteral("Servis za popravak baza (%1) nije moguće pokrenuti. Molim javite se u Pelko.")
                    .arg(repairTool),
                {}, ui::Icon::Warning);
        return;
    }
    endProgramNow();
}

void start::Image1_DblClick()
{
    if (ui::inputBox(QStringLiteral("Molim upišite password za ovu funkcionalnost!"), QStringLiteral("Password")) !=
        certificatePassword)
        return;
    try {
        db::Database kovra(core::kovraDatabaseName);
        kovra.exec(QStringLiteral("DELETE FROM DigitalniCertifikati"));
    } catch (const std::exception& e) {
        ui::msg(QStringLiteral("Certifikate nije moguće obrisati:\n%1").arg(QString::fromUtf8(e.what())), {},
                ui::Icon::Warning);
    }
}

void start::Picture1_Click() { endProgramNow(); }

}  // namespace startup
