// The exit, network connection and remote-support items of the main window, and
// the Write viewer.
#include "reception/prijem_service.h"

#include "core/state/sharedstate.h"
#include "core/viewers/viewers.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "reception/prijem.h"
#include "reception/prijem_admin.h"
#include "reception/prijem_exit.h"
#include "startup/computersettings.h"
#include "startup/start.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>

namespace reception {

namespace {
// Where the newer VPN client installs its window.
const QStringList newerVpnClient = {QStringLiteral("/opt/cisco/anyconnect/bin/vpnui"),
                                    QStringLiteral("/opt/cisco/secureclient/bin/vpnui")};
}  // namespace

void prijem::writ(const QString& nazfa) { core::openInWordPad(nazfa); }

void buildServiceMenus(prijem& w)
{
    QObject::connect(w.menuItem(QStringLiteral("spojnacez")), &QAction::triggered, &w, [] { connectToNetwork(); });
    QObject::connect(w.menuItem(QStringLiteral("povspel")), &QAction::triggered, &w, [] { remoteSupport(); });
    for (const char* item : {"nadprog", "nadprog2"})
        QObject::connect(w.menuItem(QLatin1String(item)), &QAction::triggered, &w, [&w] { offerUpgrade(w); });
    new AdminMessages(w);
    QObject::connect(w.menuItem(QStringLiteral("povr")), &QAction::triggered, &w, [&w] { exitProgram(w); });
}

void connectToNetwork()
{
    const startup::ComputerSettings s = startup::computerSettings();
    if (core::state().anyConnectPresent) {
        const QString client = ui::launcher().findProgram(newerVpnClient);
        if (!client.isEmpty() && !ui::launcher().start(client))
            ui::msg(QStringLiteral("VPN klijent (%1) nije moguće pokrenuti.").arg(client), {}, ui::Icon::Warning);
        ui::msg(QStringLiteral("Pričekajte da se zatvori lokot Any Connecta pa tek onda kliknite na OK!"));
    } else if (s.vpnTunnelFile.isEmpty() || !QFile::exists(s.vpnTunnelFile)) {
        // The older client is started only where it is installed.
        const QString client = s.vpnClientProgram.isEmpty() ? QString()
                                                            : ui::launcher().findProgram({s.vpnClientProgram});
        if (!client.isEmpty()) {
            if (ui::launcher().start(client))
                ui::msg(QStringLiteral("Pričekajte da se zatvori žuti lokot pa tek onda kliknite na OK\n"
                                       "Ako se ne pojavi sučelje VPN clienta dvokliknite na žuti lokot pa onda "
                                       "kliknite na Connect!"));
            else
                ui::msg(QStringLiteral("VPN klijent (%1) nije moguće pokrenuti.").arg(client), {}, ui::Icon::Warning);
        }
    }
    startup::start::zahtzadozrad();
    const QString companion = QDir::current().absoluteFilePath(QString::fromLatin1(startup::companionProgram));
    if (!ui::launcher().start(companion, {}, false, nullptr))
        ui::msg(QStringLiteral("Program za slanje poruka na Cezih (%1) nije moguće pokrenuti.")
                    .arg(QString::fromLatin1(startup::companionProgram)),
                {}, ui::Icon::Warning);
}

RemoteSupportProgram remoteSupportProgram(int number)
{
    switch (number) {
    case 1:
        return {{QStringLiteral("/usr/bin/teamviewer"), QStringLiteral("/opt/teamviewer/tv_bin/script/teamviewer")}, {}};
    case 2:
        return {{}, QStringLiteral("/Amy.exe")};
    case 3:
        return {{QStringLiteral("/usr/bin/anydesk")}, QStringLiteral("/Any.exe")};
    case 4:
        return {{}, QStringLiteral("/Aer.exe")};
    case 5:
        return {{}, QStringLiteral("/Smp.exe")};
    case 6:
        return {{}, QStringLiteral("/Supremo.exe")};
    default:
        return {};
    }
}

void remoteSupport()
{
    const QString answer = ui::inputBox(QStringLiteral("Želim se povezati s Pelkom koristeći program:\n\n"
                                                       "1  TVPelko\n2  Ammy\n3  Anydesk\n4  AeroAdmin\n5  ShowMyPC\n"
                                                       "6  Supremo"),
                                        QStringLiteral("Izbor komunikacijskog programa"));
    if (answer.isEmpty() || oldtext::val(answer) == 0) return;
    // The answer counts only as one of the texts "1" to "6" ("01" is none of them).
    static const QStringList numbers = {"1", "2", "3", "4", "5", "6"};
    const int number = int(numbers.indexOf(answer)) + 1;
    if (number == 0) return;
    const RemoteSupportProgram p = remoteSupportProgram(number);
    const QString found = p.candidates.isEmpty() ? QString() : ui::launcher().findProgram(p.candidates);
    if (!found.isEmpty()) {
        ui::launcher().start(found);
        return;
    }
    QString server = startup::computerSettings().makerWebServer;
    if (p.download.isEmpty() || server.isEmpty()) return;
    while (server.endsWith(u'/')) server.chop(1);
    ui::launcher().openUrl(server + p.download);
}

}  // namespace reception
