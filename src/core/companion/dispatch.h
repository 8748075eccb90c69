#pragma once
// Which waiting window a text from the companion is meant for, told by the text's
// ending: the co-payment window sudjelpac (on the main computer only) and the portal
// window razmjenaportal. Each called procedure re-reads the answer of its window's
// own current request.
#include <QString>
#include <vector>

namespace core::companion {

struct WindowCall {
    QString window;     // "sudjelpac", "razmjenaportal"
    QString procedure;  // "provjerapolice", "provecho" ...
    bool operator==(const WindowCall&) const = default;
};

// The procedures that a received text calls, in order (at most one in practice).
// An ending is compared case-sensitively with exactly as many characters from the
// end of the text as it has.
std::vector<WindowCall> callsForText(const QString& text, bool mainComputer);

// Runs a call on the window's instance, loading the window when it is not loaded,
// whether it is shown or hidden. The procedure is one of the window's slots (or
// Q_INVOKABLE methods) taking no argument. False when there is no such window or
// procedure.
bool callWindowProcedure(const WindowCall& call);

}  // namespace core::companion
