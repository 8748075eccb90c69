#pragma once
// Is the companion's agent running? While it runs, the agent keeps rewriting the
// heartbeat file KovragentAktivan in the program folder. Each place that sends to
// the network tests it in its own way before it queues a request, and tells the
// user in its own words when the agent is not there. Everything passes at once when
// the newer VPN client was found at start (state().anyConnectPresent).
#include <QString>
#include <optional>

namespace core {

inline const QString heartbeatFileName = QStringLiteral("KovragentAktivan");
// The heartbeat is stale when it was written longer ago than this (22.464 seconds).
constexpr double heartbeatMaxAgeDays = 0.00026;

// The places that test the agent.
enum class AgentSite {
    EPrescription,     // "Pošalji na Cezih" of the e-prescription: age tested on every computer
    EReferral,         // sending an e-referral: age tested on every computer
    InsurerRequest,    // policy query; the portal's "POŠALJI", patient lists and invoice files:
                       // age tested on the main computer only
    PortalEcho,        // the echo sent when the portal window is activated
    PortalActivation,  // activation of the portal window: only that the file exists
    Capitation,        // the capitation request: only that the file exists
    PatientInfo,       // the patient-information request: only that the file exists, silently
};

// The texts shown when the agent is not there.
inline const QString noPermissionText = QStringLiteral("Trenutno nemate dozvolu za rad na sustavu.");
inline const QString hintDoctorsComputer =
    QStringLiteral("Kliknite na Servis-Spoj na Cezih (s početne stranice) na računalu doktora!");
inline const QString hintConnect = QStringLiteral("Kliknite na Servis-Spoj na Cezih (s početne stranice)!");
inline const QString hintReferral = QStringLiteral("Kliknite na Cezih-Spoj na Cezih (s početne stranice)!");
inline const QString hintOldPortal = QStringLiteral(
    "Kliknite na Servis-Spoj na Cezih (s početne stranice) na računalu doktora ili kliknite na HZZO PORTAL "
    "(STARI NAČIN) pa pošaljite izvješća na stari način!");
inline const QString notConnectedText = QStringLiteral("Trenutno niste spojeni na Cezih!");

struct AgentCheck {
    bool alive = true;
    QString message;  // what to tell the user when not alive; empty: say nothing
};

// The test of one site, without showing anything.
AgentCheck checkCompanionAgent(AgentSite site);
// The test of one site; when the agent is not there, tells the user (a message box
// with an OK button) and gives false.
bool isCompanionAgentAlive(AgentSite site);

// The heartbeat file's age in days against the program's clock; nothing when the
// file is missing. A file dated after now has age 0.
std::optional<double> heartbeatAgeDays();
bool heartbeatExists();

}  // namespace core
