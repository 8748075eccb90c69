#pragma once
// Stand-ins for the windows that wait for the companion's replies: the co-payment
// window sudjelpac and the portal window razmjenaportal, with the procedures the
// receiver calls. Each call is recorded; a test can hang its own work on it (for
// example reading the answer of its request).
#include "core/companion/kovrareceive.h"
#include "core/state/sharedstate.h"
#include "platform/paths.h"
#include "platform/ui/registry.h"
#include "platform/ui/window.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

class WaitingWindow : public ui::Window {
    Q_OBJECT
public:
    using ui::Window::Window;
    QStringList calls;
    std::function<void(const QString& procedure)> onCall;

protected:
    void record(const QString& procedure)
    {
        calls << procedure;
        if (onCall)
            onCall(procedure);
    }
};

class sudjelpac : public WaitingWindow {
    Q_OBJECT
public:
    sudjelpac() : WaitingWindow(QStringLiteral("sudjelpac")) {}
public slots:
    void provjerapolice() { record(QStringLiteral("provjerapolice")); }
    void provjerautoriz() { record(QStringLiteral("provjerautoriz")); }
    void provjerastorno() { record(QStringLiteral("provjerastorno")); }
};

class razmjenaportal : public WaitingWindow {
    Q_OBJECT
public:
    razmjenaportal() : WaitingWindow(QStringLiteral("razmjenaportal")) {}
public slots:
    void provjeraporuka() { record(QStringLiteral("provjeraporuka")); }
    void provporlz() { record(QStringLiteral("provporlz")); }
    void provecho() { record(QStringLiteral("provecho")); }
    void osvjezilistuobrade() { record(QStringLiteral("osvjezilistuobrade")); }
    void otvoriizabrani() { record(QStringLiteral("otvoriizabrani")); }
};

// A test with both waiting windows loaded; the receiver, the windows and the
// shared state are put away after it.
class WaitingWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetState();
        portal = ui::window<razmjenaportal>();
        coPayment = ui::window<sudjelpac>();
    }
    void TearDown() override
    {
        core::unloadKovraReceive();
        ui::destroyAllWindows();
        paths::testing::reset();
        core::resetState();
    }
    // The lines of the receiver's log List1 (none while it is not loaded).
    QStringList log()
    {
        QStringList out;
        auto* r = ui::loadedWindow<core::KovraReceive>();
        for (int i = 0; r && i < r->List1->count(); ++i)
            out << r->List1->item(i)->text();
        return out;
    }
    razmjenaportal* portal = nullptr;
    sudjelpac* coPayment = nullptr;
};

}  // namespace testsupport
