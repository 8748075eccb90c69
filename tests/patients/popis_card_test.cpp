// The card reader in the general-data window: the reader types the track into the
// input box, and the window's boxes take the card's fields.
#include "popisfixture.h"

using namespace popistest;

namespace {
// Checks how the general-data window takes a swipe from the card reader. For each swipe the
// fixture arranges the reader's typed track for the matching prompt, then fires the window's
// reader action, and the tests compare the boxes and, after leaving, the stored row. Health-card
// tracks come in several layouts that fill different boxes, while supplementary-card tracks fill
// the card number, its end and the supplementary tick. A refused or cancelled swipe leaves every
// card box as it was, and so does a swipe whose name differs from the window's. Nothing is written
// to the database until the window is left.
const QString healthPrompt = QStringLiteral("Molim provucite zdravstvenu iskaznicu kroz čitač!");
const QString supplementaryPrompt = QStringLiteral("Molim provucite iskaznicu dopunskog osiguranja kroz čitač!");
}  // namespace

class PopisCard : public PopisWindow {
protected:
    // A swipe, and the message it should bring (none when empty).
    void swipeHealthCard(const QString& track, const QString& message = {})
    {
        // The track and any expected message are arranged before the action fires, because the
        // action asks for the track and shows its message while it is being triggered.
        dlg.swipe(track, healthPrompt);
        if (!message.isEmpty()) dlg.message(ui::Answer::Ok, message);
        // "ucpod(0)" reads the health card and "ucpod(1)" reads the supplementary card, and each
        // asks with its own prompt.
        w()->findChild<QAction*>("ucpod(0)")->trigger();
    }
    void swipeSupplementaryCard(const QString& track, const QString& message = {})
    {
        dlg.swipe(track, supplementaryPrompt);
        if (!message.isEmpty()) dlg.message(ui::Answer::Ok, message);
        w()->findChild<QAction*>("ucpod(1)")->trigger();
    }
    // The texts of every box a swipe may change.
    QStringList cardBoxes()
    {
        QStringList l;
        // The order is fixed because tests patch entries by position: index 1 is Text1(5) and
        // index 10 is Text1(20).
        for (int i : {4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 20, 24, 25, 41, 45}) l << text(ui::indexedName("Text1", i));
        // The supplementary tick joins the list as text, so one list comparison covers it too,
        // making 16 entries in all.
        l << (ctl<QCheckBox>("Check1(3)")->isChecked() ? "dopunsko" : "");
        return l;
    }
};

TEST_F(PopisCard, Layout1FillsTheBoxesAndThePlaceOfThePostalCode)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    pelko().exec("UPDATE Popis SET MB = '111111111' WHERE ID = ?", {id});
    open(id, 0);
    swipeHealthCard(tracks::HealthCard().text());
    EXPECT_EQ(dlg.lastInputTitle, "Iskaznica zdravstvenog osiguranja");
    EXPECT_EQ(dlg.messages(), QStringList{});
    EXPECT_EQ(text("Text1(12)"), "N");
    EXPECT_EQ(text("Text1(41)"), "0101975305001");
    EXPECT_EQ(text("Text1(4)"), "Ž");
    EXPECT_EQ(text("Text1(5)"), "111111111");  // not read from this layout
    EXPECT_EQ(text("Text1(15)"), "10000");
    EXPECT_EQ(text("Text1(14)"), "Zagreb");
    EXPECT_EQ(text("Text1(13)"), "ILICA 12");
    EXPECT_EQ(text("Text1(20)"), "31.12.27");
    leave();  // nothing is saved before the window is left
    EXPECT_EQ(dlg.messages(), QStringList{});
    // After the leave the row holds the card's values, including the insurance basis, branch and
    // obligation numbers that the test never reads from a box.
    EXPECT_EQ(stored(id, "JMBG"), db::Value("0101975305001"));
    EXPECT_EQ(stored(id, "Spol"), db::Value("Ž"));
    EXPECT_EQ(stored(id, "OsnovaOsiguranja"), db::Value("A01"));
    EXPECT_EQ(stored(id, "SifraIspostave"), db::Value("101"));
    EXPECT_EQ(stored(id, "BrojOsigOsobe"), db::Value("10112345678"));
    EXPECT_EQ(stored(id, "BrojObveze"), db::Value("12345678901"));
    EXPECT_EQ(stored(id, "IskaznicaVrijediDo"), db::Value("31.12.27"));
    EXPECT_EQ(stored(id, "KatOsig"), db::Value("1"));
    EXPECT_EQ(stored(id, "Grad"), db::Value("Zagreb"));
}

TEST_F(PopisCard, NationalLettersFromTheReaderMatchTheWindowsSurname)
{
    const qint64 id = addPatient("ČAČIĆ", "ŽELJKA");
    open(id);
    tracks::HealthCard c;
    // The reader sends its own characters in place of the national letters, and the window
    // converts them before comparing, so this surname matches the window's and no message appears.
    c.surname = "&a&i]";
    c.firstName = "\"ELJKA";
    c.street = "ŽURŽA ŠIMIyA ";  // Đurđa Šimiza: "Ž" arrives for Đ, "y" for Z
    c.postCode = "99999";         // a postal code the list does not know
    c.jmbg = "0101975300001";     // tenth digit 0: a man
    type("Text1(14)", "Split");
    swipeHealthCard(c.text());
    EXPECT_EQ(dlg.messages(), QStringList{});
    EXPECT_EQ(text("Text1(13)"), "ĐURĐA ŠIMIZA 12");
    // A postal code missing from the list empties the place box, replacing the place typed before
    // the swipe.
    EXPECT_EQ(text("Text1(14)"), "");
    EXPECT_EQ(text("Text1(4)"), "M");

    // Typed in lower case, the window's surname is not the card's: nothing changes.
    type("Text1(0)", "čačić");
    type("Text1(13)", "stara");
    const QStringList before = cardBoxes();
    // The name check comes before any change, so the refused swipe leaves even the street typed as
    // "stara".
    swipeHealthCard(c.text(), "Prezime pacijenta s iskaznice: ČAČIĆ razlikuje se od polja Prezime: čačić");
    EXPECT_EQ(cardBoxes(), before);

    type("Text1(0)", "ČAČIĆ");
    type("Text1(1)", "Željka");
    // With the surname now equal, the first name is compared in the same way, case included.
    swipeHealthCard(c.text(), "Ime pacijenta s iskaznice: ŽELJKA razlikuje se od polja Ime: Željka");
    EXPECT_EQ(cardBoxes(), before);
}

TEST_F(PopisCard, Layouts2To4TouchOnlyTheirFields)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    pelko().exec("UPDATE Popis SET MB = '111111111', JMBG = '2222222222222', Spol = 'M' WHERE ID = ?", {id});
    open(id);

    tracks::HealthCard two;
    // An all-blank JMBG keeps the stored JMBG and sex, while the insured-person number is still
    // filled.
    two.jmbg = QString(13, u' ');
    swipeHealthCard(two.text());
    EXPECT_EQ(text("Text1(41)"), "2222222222222");
    EXPECT_EQ(text("Text1(4)"), "M");
    EXPECT_EQ(text("Text1(5)"), "111111111");
    EXPECT_EQ(text("Text1(7)"), "10112345678");

    tracks::HealthCard three;
    three.layout3 = true;
    three.insuredNumber = "30112345678";
    swipeHealthCard(three.text());
    // The third layout takes the MBO and the insured number from the card and keeps the stored
    // JMBG.
    EXPECT_EQ(text("Text1(5)"), "123456789");
    EXPECT_EQ(text("Text1(7)"), "30112345678");
    EXPECT_EQ(text("Text1(41)"), "2222222222222");

    QStringList before = cardBoxes();
    swipeHealthCard(tracks::layout4("987654321", "09", "26"));
    // Only the MBO and the card end change; every other box, the tick included, keeps the value
    // left by the earlier swipes.
    before[1] = "987654321";    // MB
    before[10] = "25.09.26";    // IskaznicaVrijediDo
    EXPECT_EQ(cardBoxes(), before);
    EXPECT_EQ(dlg.messages(), QStringList{});
}

TEST_F(PopisCard, ShortOrForeignSwipesAreRefusedAndChangeNothing)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    pelko().exec("UPDATE Popis SET MB = '111111111', IskaznicaVrijediDo = '31.12.27' WHERE ID = ?", {id});
    open(id);
    const QStringList before = cardBoxes();
    tracks::HealthCard cut;
    cut.length = 90;
    // Each of these is refused: a lone start sign, a track cut to 90 characters, text without the
    // track's start, and a good track with one extra leading character.
    for (const QString& t : {QString("%"), cut.text(), QString("ABC"), QString("X") + tracks::HealthCard().text()}) {
        swipeHealthCard(t, "Neispravno učitana zdravstvena iskaznica!");
        EXPECT_EQ(cardBoxes(), before) << t.toStdString();
    }
    // Cancel on the reader's box: nothing, and no message.
    swipeHealthCard("");
    swipeSupplementaryCard("");
    EXPECT_EQ(cardBoxes(), before);
    // The health track is foreign to the supplementary reader, and a supplementary track cut to
    // 100 characters is too short.
    for (const QString& t : {QString("%"), tracks::HealthCard().text(), tracks::supplementary().left(100)}) {
        swipeSupplementaryCard(t, "Neispravno učitana iskaznica dopunskog osiguranja!");
        EXPECT_EQ(cardBoxes(), before) << t.toStdString();
    }
    leave();
    EXPECT_EQ(stored(id, "MB"), db::Value("111111111"));
    EXPECT_EQ(stored(id, "IskaznicaVrijediDo"), db::Value("31.12.27"));
}

TEST_F(PopisCard, SupplementaryCardWithoutEndIsValidForAYear)
{
    const qint64 id = addPatient("HORVAT", "ANA");
    pelko().exec("UPDATE Popis SET DopOsiguravatelj = 'UNI' WHERE ID = ?", {id});
    open(id);
    // An end of "999999" counts as no end, so the card is valid for 365 days from the fixed
    // clock's day.
    swipeSupplementaryCard(tracks::supplementary("87654321", "999999"));
    EXPECT_EQ(dlg.lastInputTitle, "Iskaznica dopunskog osiguranja");
    EXPECT_EQ(text("Text1(24)"), "87654321");
    EXPECT_EQ(text("Text1(25)"), "15.03.25");  // 365 days after 15.03.2024
    EXPECT_TRUE(ctl<QCheckBox>("Check1(3)")->isChecked());
    leave();
    EXPECT_EQ(dlg.messages(), QStringList{});
    EXPECT_EQ(stored(id, "BrojIskDop"), db::Value("87654321"));
    // The box shows a two-digit year, while the column holds a year-first date.
    EXPECT_EQ(stored(id, "IskDopVrijediDo"), db::Value("2025-03-15"));
    // A ticked box is stored as -1, and the insurer already stored stays unchanged.
    EXPECT_EQ(stored(id, "Dopunsko"), db::Value(-1));
    EXPECT_EQ(stored(id, "DopOsiguravatelj"), db::Value("UNI"));

    open(id);
    // A real end of six digits is read as day, month and two-digit year.
    swipeSupplementaryCard(tracks::supplementary("11223344", "300626"));
    EXPECT_EQ(text("Text1(25)"), "30.06.26");
    leave();
    EXPECT_EQ(stored(id, "IskDopVrijediDo"), db::Value("2026-06-30"));
}
