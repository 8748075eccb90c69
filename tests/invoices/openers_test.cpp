// The main window opens the invoice window in one of its two modes.
#include "invoices/protskuprac.h"
#include "platform/paths.h"
#include "reception/linksfixture.h"

namespace {

// Runs on the reception links fixture, with the invoice window added and the computer marked as
// not the main one. SetUp calls the base first and TearDown calls it last, so the path setting is
// reset before the base fixture is torn down.
class InvoiceOpeners : public receptiontest::LinksTest {
protected:
    void SetUp() override
    {
        LinksTest::SetUp();
        paths::testing::setMainComputer(false);
        invoices::installInvoiceWindow();
    }
    void TearDown() override
    {
        paths::testing::reset();
        LinksTest::TearDown();
    }
};

TEST_F(InvoiceOpeners, F3OpensTheProstheticModeAfterStoringTheVisitThePersonalItemStoresNothing)
{
    choosePatient(40 * 365);
    const qint64 visit = br();
    setText("Text6", "K04.0");
    setText("Text4(0)", "06.03.17");
    // Both openers must be visible before they are used.
    ASSERT_TRUE(w->menuItem("protetsrn")->isVisible());
    ASSERT_TRUE(w->menuItem("osracun")->isVisible());
    key(Qt::Key_F3);
    auto* invoiceWindow = ui::loadedWindow<invoices::protskuprac>();
    ASSERT_NE(invoiceWindow, nullptr);
    EXPECT_TRUE(invoiceWindow->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(invoiceWindow->personalMode());
    EXPECT_TRUE(invoiceWindow->ctl("Text1(0)")->isVisible());
    // F3 stores the visit first, so the diagnosis typed after choosing the patient is already in
    // the table.
    EXPECT_EQ(stored(visit, "Dg").toString(), "K04.0");
    EXPECT_EQ(core::state().patientData.surname(), "KOVAČ");
    // The visit's date is the date of new personal items.
    EXPECT_EQ(invoiceWindow->ctl("Text21")->property("text").toString(), "06.03.17");

    testsupport::pressKey(invoiceWindow, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(invoiceWindow->isVisible());
    setText("Text6", "K05.1");
    testsupport::chooseMenu(w, "osracun");
    EXPECT_TRUE(invoiceWindow->isVisible());
    EXPECT_TRUE(invoiceWindow->personalMode());
    EXPECT_TRUE(invoiceWindow->ctl("DBGrid5")->isVisible());
    EXPECT_FALSE(invoiceWindow->ctl("Text1(0)")->isVisible());
    // The personal item opens the window without storing, so the changed diagnosis K05.1 is not
    // written and K04.0 stays.
    EXPECT_EQ(stored(visit, "Dg").toString(), "K04.0");
}

}  // namespace
