// The main window's menu item for the register list.
#include "patients/popispac.h"
#include "popisrows.h"
#include "prijemfixture.h"

using namespace receptiontest;

namespace {

TEST_F(PrijemTest, RegisterListOpensOnTheVisitsPatient)
{
    registerOf(1, 3);  // visit 1 is of patient 1
    const qint64 horvat = addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "ANA"}});
    addPatient(pelko, {{"Prezime", "ANIĆ"}, {"Ime", "IVA"}});
    ASSERT_EQ(horvat, 1);
    open();
    goTo(1);
    testsupport::chooseMenu(w, "popispacijen");
    auto* list = ui::loadedWindow<patients::popispac>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(list->windowTitle(), "Popis pacijenata: Svi = 2");
    EXPECT_EQ(list->Data1()->value("Prezime").toString(), "HORVAT");

    // Back, and again from a visit without a patient: the list keeps its row.
    testsupport::chooseMenu(list, "povr");
    EXPECT_TRUE(w->isVisible());
    goTo(3);
    testsupport::chooseMenu(w, "popispacijen");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->Data1()->value("Prezime").toString(), "HORVAT");
}

}  // namespace
