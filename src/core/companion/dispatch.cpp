/*
 * Maps a text received from the companion to the window procedures it should trigger, by comparing
 * the text's ending with two fixed tables. It then runs each chosen procedure by name on the
 * registered window through Qt's meta-object system. callsForText only decides and
 * callWindowProcedure only acts, so a receiver calls the first and passes each result to the
 * second.
 */
#include "core/companion/dispatch.h"

#include "platform/ui/registry.h"

#include <QMetaObject>

namespace core::companion {

namespace {

// One ending and the window procedure it triggers. A null procedure makes a match end the dispatch
// without any call.
struct Ending {
    const char* ending;
    const char* window;
    const char* procedure;  // nullptr: nothing is called
};

// Tested on the main computer only; the first match ends the dispatch.
constexpr Ending coPaymentEndings[] = {
    {"IO_DohvatiOthers", "sudjelpac", "provjerapolice"},
    {"IO_Autorizacija", "sudjelpac", "provjerautoriz"},
    {"IO_Storno", "sudjelpac", "provjerastorno"},
    {"ReceptHRV", nullptr, nullptr},
};

// Tested on every computer when none of the above matched; each match is called.
constexpr Ending portalEndings[] = {
    {"LastZip", "razmjenaportal", "provporlz"},
    {"CWS_Echo", "razmjenaportal", "provecho"},
    {"ObradeList", "razmjenaportal", "osvjezilistuobrade"},
    {"RezultatObrade", "razmjenaportal", "otvoriizabrani"},
};

bool endsWith(const QString& text, const char* ending)
{
    return text.endsWith(QLatin1String(ending), Qt::CaseSensitive);
}

WindowCall callOf(const Ending& e)
{
    return {QLatin1String(e.window), QLatin1String(e.procedure)};
}

}  // namespace

// Example: on the main computer "...IO_Storno" gives sudjelpac.provjerastorno alone, and
// "...ReceptHRV" gives an empty list before any portal ending is tested. CWS_Upload is checked
// ahead of the portal table and returned by itself.
std::vector<WindowCall> callsForText(const QString& text, bool mainComputer)
{
    if (mainComputer) {
        for (const Ending& e : coPaymentEndings)
            if (endsWith(text, e.ending))
                return e.procedure ? std::vector<WindowCall>{callOf(e)} : std::vector<WindowCall>{};
    }
    if (endsWith(text, "CWS_Upload"))
        return {{QStringLiteral("razmjenaportal"), QStringLiteral("provjeraporuka")}};
    std::vector<WindowCall> calls;
    for (const Ending& e : portalEndings)
        if (endsWith(text, e.ending))
            calls.push_back(callOf(e));
    return calls;
}

bool callWindowProcedure(const WindowCall& call)
{
    ui::Window* w = ui::windowByName(call.window);
    if (!w) {
        qWarning("Companion reply for window %s, which the program does not have", qPrintable(call.window));
        return false;
    }
    // DirectConnection runs the procedure now, on this thread, before the call returns.
    // invokeMethod gives false when the window has no invokable method of that name taking no
    // arguments.
    return QMetaObject::invokeMethod(w, call.procedure.toLatin1().constData(), Qt::DirectConnection);
}

}  // namespace core::companion
