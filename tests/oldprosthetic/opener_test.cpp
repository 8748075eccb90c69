// The main window opens the old prosthetic register through its invoice menu.
#include "oldprosthetic/protrac.h"
#include "reception/linksfixture.h"

namespace {

// Fixture for the main window with the old register's opener installed after the base setup, so
// its menu item leads to the register.
class OldProstheticOpener : public receptiontest::LinksTest {
protected:
    void SetUp() override
    {
        LinksTest::SetUp();
        oldprosthetic::installOldProstheticWindow();
    }
};

TEST_F(OldProstheticOpener, TheInvoiceMenuOpensTheRegisterWithThePatientLoaded)
{
    choosePatient(40 * 365);
    ASSERT_TRUE(w->menuItem("protetsracstar")->isVisible());
    testsupport::chooseMenu(w, "protetsracstar");
    auto* r = ui::loadedWindow<oldprosthetic::protrac>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(core::state().patientData.surname(), "KOVAČ");

    // Command3 adds an invoice for the loaded patient, naming them as surname then first name.
    testsupport::press(r, "Command3");
    EXPECT_EQ(pelko.scalar("SELECT Pacijent FROM ProtRacuni").toString(), "KOVAČ IVA");
    // The "povr" menu hides the register and shows the main window again.
    testsupport::chooseMenu(r, "povr");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(r->isVisible());
}

}  // namespace
