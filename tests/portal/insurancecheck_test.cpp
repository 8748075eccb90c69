// The card checks on the insurers' web pages: which number goes to the clipboard,
// what the user is told, and which page opens.
#include "portal/insurancecheck.h"
#include "reception/popisrows.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own program folder, scripted dialogs, recorded launches, an in-memory
// clipboard and the register Pelko.mdb.
class InsuranceCheck : public ::testing::Test {
protected:
    // The status-page address is written without a trailing slash and the other with one, yet the
    // pages the tests expect have exactly one slash before their path.
    void sites()
    {
        folder.write("Postavke.ini", "[Poveznice]\nCroatiaOsiguranje=https://cro.example/\n"
                                     "HZZOStatusOsiguranja=https://hzzo.example\n");
    }
    // Adds a HORVAT row with the four numbers, any of which may be null, and returns its ID as
    // text, the form the check functions take.
    QString patient(const db::Value& card, const db::Value& mbo, const db::Value& insured, const db::Value& oib)
    {
        return QString::number(receptiontest::addPatient(
            pelko, {{"Prezime", "HORVAT"}, {"BrojIskDop", card}, {"MB", mbo}, {"BrojOsigOsobe", insured}, {"OIB", oib}}));
    }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    testsupport::MemoryClipboard clipboard;
    db::Database pelko{"Pelko.mdb"};
};

TEST_F(InsuranceCheck, TheStatusPageGetsTheFirstNumberThatApplies)
{
    sites();
    const db::Value null;
    struct Case {
        const char* name;
        db::Value card, mbo, insured, oib;
        QString clipboard, firstLine;
    };
    // The cases follow the order of preference. An 11-digit OIB wins over the MBO. A 10-digit OIB
    // falls through to the 9-digit MBO. An OIB with a letter and an 8-digit MBO fall through to
    // the insured number. An 8-digit card comes last. A 7-digit card and one-digit numbers give
    // nothing.
    const std::vector<Case> cases = {
        {"OIB before MBO", "12345678", "123456789", "00100000123", "12345678901", "12345678901",
         "U međuspremnik je preslikan OIB."},
        {"OIB of 10 digits: the MBO", null, "123456789", null, "1234567890", "123456789",
         "U međuspremnik je preslikan MBO."},
        {"OIB with a letter, no MBO: the insured number", null, "12345678", "00100000123", "1234567890A", "123",
         "U međuspremnik je preslikan drugi dio broja osigurane osobe."},
        {"only the card", "12345678", null, null, null, "12345678",
         "U međuspremnik je preslikan broj iskaznice DZO: 12345678"},
        {"nothing usable", "1234567", "1", "1", "1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding "staro" shows that the last case empties the clipboard rather than leaving it
        // alone.
        clipboard.setText("staro");
        // A message is scripted only for cases that expect one; the last case must show none.
        if (!c.firstLine.isEmpty()) dialogs.message();
        portal::checkInsuranceStatus(patient(c.card, c.mbo, c.insured, c.oib));
        EXPECT_EQ(clipboard.text(), c.clipboard);
        if (!c.firstLine.isEmpty())
            EXPECT_EQ(dialogs.messages().last().split("\r\n").first(), c.firstLine);
        // The page opens in every case, even when nothing was copied.
        EXPECT_EQ(launcher.last().target, "https://hzzo.example/status_osiguranja_NOVO.htm");
    }
    // The insured number's two parts lose their leading zeros.
    const QStringList lines = dialogs.messages()[2].split("\r\n");
    EXPECT_EQ(lines[4], "2. U donje polje upišite 1");
    EXPECT_EQ(lines.last(), "ili ručno upišite broj osigurane osobe 123");
    // The first message, from the OIB case, in full: paragraphs are separated by pairs of CR LF.
    EXPECT_EQ(dialogs.messages()[0],
              "U međuspremnik je preslikan OIB.\r\n\r\nNakon otvaranja stranice HZZO-a kliknite:\r\n\r\n"
              "1. desnim mišem iznad polja za upis podatka\r\n2. Paste (Zalijepi)\r\n\r\nili ručno upišite OIB.");
}

TEST_F(InsuranceCheck, OnlyANineteenDigitCardGoesToCroatiasPage)
{
    sites();
    // A 19-character card, and the 18- and 20-character ones on either side of it.
    for (const QString& card : {"1234567890123456789", "123456789012345678", "12345678901234567890"}) {
        SCOPED_TRACE(qPrintable(card));
        clipboard.setText("staro");
        const bool copied = card.size() == 19;
        // Only the 19-character card gets a message; the others show none, empty the clipboard and
        // still open the page.
        if (copied)
            dialogs.message(ui::Answer::Ok,
                            "U međuspremnik je preslikan broj iskaznice Croatia osiguranja: " + card +
                                "\r\n\r\nNakon otvaranja stranice Croatie kliknite desnim mišem u polje PAN broj - "
                                "pa Paste (Zalijepi)\r\n\r\nili ručno upišite PAN pa kliknite na Provjeri.");
        // Only the card is set; the other numbers are default db::Value.
        portal::checkCroatiaCard(patient(card, {}, {}, {}));
        EXPECT_EQ(clipboard.text(), copied ? card : QString());
        EXPECT_EQ(launcher.last().target, "https://cro.example/podrska-korisnicima/provjera-valjanosti-osiguranja/");
    }
}

TEST_F(InsuranceCheck, WithoutPatientOrAddress)
{
    // No patient: the clipboard is emptied, nothing is said, the page opens.
    sites();
    clipboard.setText("staro");
    // An empty ID means no patient.
    portal::checkInsuranceStatus("");
    EXPECT_EQ(clipboard.text(), "");
    EXPECT_TRUE(dialogs.shown().empty());
    // Exactly one launch so far: the status page.
    ASSERT_EQ(launcher.calls().size(), 1u);

    // No address set: nothing is opened.
    folder.write("Postavke.ini", "");
    // With an empty settings file neither check launches anything, so the count stays at the one
    // earlier call.
    portal::checkCroatiaCard("");
    portal::checkInsuranceStatus("");
    EXPECT_EQ(launcher.calls().size(), 1u);
}

}  // namespace
