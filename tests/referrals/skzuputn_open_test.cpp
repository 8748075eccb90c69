// The e-referral window opened through the main window's link for the visit's
// patient, and back to the main window.
#include "reception/popisrows.h"
#include "reception/prijemfixture.h"
#include "referrals/skzuputn.h"

#include <QLineEdit>

namespace {

using receptiontest::PrijemTest;

class OpenFromMain : public PrijemTest {};

TEST_F(OpenFromMain, TheLinkOpensTheWindowForTheVisitsPatientAndDiagnosis)
{
    // Registers the referral windows so that the link can open skznalaz's parent window, skzuputn.
    referrals::installReferralWindows();
    registerOf(1, 3);
    const qint64 id = receptiontest::addPatient(
        pelko, {{"Prezime", "KOVAČ"}, {"Ime", "IVA"}, {"DatRodj", "1977-04-12"}});
    open();
    setText("Label2(0)", "KOVAČ");
    setText("Label2(1)", "IVA");
    setText("Label2(3)", QString::number(id));
    setText("Text6", "K02.1");
    // Gives K02.1 a Latin name, so that the diagnosis name the window fills in can be checked.
    db::Database("Lista.mdb").exec("UPDATE MKB SET Latinski = 'Caries dentini' WHERE Sifra = 'K02.1'");

    // Pressing the link opens skzuputn for the visit's patient and diagnosis, hides the main
    // window and sets chooserReturnCode to 1.
    testsupport::press(w, "al2(23)");
    ui::Window* referral = ui::loadedWindow("skzuputn");
    ASSERT_NE(referral, nullptr);
    EXPECT_TRUE(referral->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(core::state().chooserReturnCode, 1);
    // The label is first name, surname and birth date dd.MM.yyyy, with two spaces before the date.
    EXPECT_EQ(referral->ctl<QLabel>("Label1(12)")->text(), "IVA KOVAČ  12.04.1977");
    EXPECT_EQ(referral->ctl<QLineEdit>("Text1(4)")->text(), "K02.1");
    EXPECT_EQ(referral->ctl<QLineEdit>("Text1(5)")->text(), "Caries dentini");

    // "povr" hides the referral window and shows the main window again.
    testsupport::chooseMenu(referral, "povr");
    EXPECT_FALSE(referral->isVisible());
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
