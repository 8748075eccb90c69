// The main window's service menu opens the portal window over itself.
#include "../reception/prijemfixture.h"

#include "core/companion/agent.h"
#include "core/companion/kovrareceive.h"
#include "portal/handover.h"
#include "portal/razmjenaportal.h"

#include <QFile>

namespace {

// Checks that the service menu entry "novrazpod" opens the portal window with gdrp 1 while the
// main window stays shown, and that the portal's Command4 hides only the portal.
class NewExchangeMenu : public receptiontest::PrijemTest {};

TEST_F(NewExchangeMenu, OpensThePortalWithTheMainWindowsCodeAndTheMainWindowStays)
{
    portal::installPortal();
    registerOf(1, 2);
    open();
    // The portal shows this text while it opens, so the answer is scripted before the menu entry
    // is chosen.
    dialogs.message(ui::Answer::Ok, core::noPermissionText + "\r\n" + core::hintDoctorsComputer);
    testsupport::chooseMenu(w, "novrazpod");
    auto* portalWindow = ui::loadedWindow<portal::razmjenaportal>();
    ASSERT_NE(portalWindow, nullptr);
    EXPECT_TRUE(portalWindow->isVisible());
    EXPECT_EQ(portalWindow->gdrp(), 1);
    EXPECT_TRUE(w->isVisible());
    testsupport::press(portalWindow, "Command4");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(portalWindow->isVisible());
}

}  // namespace
