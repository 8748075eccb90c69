#pragma once
// The main window's service items: the exit, the connection to the national
// network on demand, and the remote-support programs through which the maker
// connects to this computer.
#include <QString>
#include <QStringList>

namespace reception {

class prijem;

// Gives the items "    Izlaz    " (povr), "Povezivanje s Pelkom" (povspel), the two
// upgrade items (nadprog, nadprog2) and "Spoj na Cezih" (spojnacez) their work, and
// starts the timer of the maker's messages.
void buildServiceMenus(prijem& w);

// "Spoj na Cezih": the VPN client's window, the work-permission request, and the
// companion started minimised.
void connectToNetwork();

// "Povezivanje s Pelkom": asks for the program by number and starts it, or opens
// its download address on the maker's web server.
void remoteSupport();

// The remote-support program of a number ("1" to "6"): where it is looked for on
// this computer, and its file on the maker's web server (none for "1").
struct RemoteSupportProgram {
    QStringList candidates;
    QString download;
};
RemoteSupportProgram remoteSupportProgram(int number);

}  // namespace reception
