/*
 * Decides whether the companion agent counts as running, from the presence and age of its
 * heartbeat file. heartbeatAgeDays measures the age against the program's clock.
 * checkCompanionAgent applies the rule of one sending site and returns the verdict with the text
 * to show. isCompanionAgentAlive shows that text in a message box. When the newer VPN client is
 * present, every site passes without looking at the file.
 */
#include "core/companion/agent.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>

namespace core {

namespace {

// With heartbeatMaxAgeDays at 0.00026, a file is stale after 0.00026 × 86400000 = 22464 ms.
constexpr double msPerDay = 86400000.0;

QString twoLines(const QString& hint)
{
    return noPermissionText + QStringLiteral("\r\n") + hint;
}

}  // namespace

bool heartbeatExists()
{
    return QFileInfo(heartbeatFileName).isFile();
}

std::optional<double> heartbeatAgeDays()
{
    const QFileInfo fi(heartbeatFileName);
    if (!fi.isFile())
        return std::nullopt;
    const qint64 ms = fi.lastModified().msecsTo(pclock::now());
    // A file dated in the future gives a negative difference, which counts as age 0 and therefore
    // never as stale.
    return ms <= 0 ? 0.0 : double(ms) / msPerDay;
}

AgentCheck checkCompanionAgent(AgentSite site)
{
    // A default AgentCheck is alive with no message.
    if (state().anyConnectPresent)
        return {};
    const std::optional<double> age = heartbeatAgeDays();
    const bool missing = !age.has_value();
    const bool stale = age && *age > heartbeatMaxAgeDays;

    // Sites differ in which tests apply and in their hint. A missing file fails every site. Age
    // fails EPrescription and EReferral everywhere, InsurerRequest and PortalEcho only on the main
    // computer, and the remaining sites never.
    switch (site) {
    case AgentSite::EPrescription:
        if (missing)
            return {false, twoLines(hintDoctorsComputer)};
        if (stale)
            return {false, twoLines(hintConnect)};
        return {};
    case AgentSite::EReferral:
        if (missing || stale)
            return {false, twoLines(hintReferral)};
        return {};
    case AgentSite::InsurerRequest:
        if (missing || (stale && paths::isMainComputer()))
            return {false, twoLines(hintDoctorsComputer)};
        return {};
    case AgentSite::PortalEcho:
        if (missing)
            return {false, twoLines(hintOldPortal)};
        if (stale && paths::isMainComputer())
            return {false, twoLines(hintDoctorsComputer)};
        return {};
    case AgentSite::PortalActivation:
        if (missing)
            return {false, twoLines(hintDoctorsComputer)};
        return {};
    case AgentSite::Capitation:
        if (missing)
            return {false, notConnectedText};
        return {};
    case AgentSite::PatientInfo:
        // The empty message makes isCompanionAgentAlive return false without showing anything.
        if (missing)
            return {false, {}};
        return {};
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

bool isCompanionAgentAlive(AgentSite site)
{
    const AgentCheck c = checkCompanionAgent(site);
    // Only a non-empty message is shown, so a silent failure still returns false.
    if (!c.alive && !c.message.isEmpty())
        ui::msg(c.message);
    return c.alive;
}

}  // namespace core
