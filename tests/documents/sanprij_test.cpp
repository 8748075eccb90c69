// The ambulance transport order: opened from the main window, the diagnosis
// look-up while the code is typed, and every print recorded and printed.
#include "documentsfixture.h"

#include "platform/print/fonts.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace documentstest {
namespace {

// Fixture for the transport order. It adds two diagnosis codes, K02 and its subcode K02.1, each
// with a Latin name, and the practice codes the form prints.
class TransportOrder : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        db::Database lista("Lista.mdb");
        lista.exec("INSERT INTO MKB (Sifra, Hrvatski, Latinski) VALUES ('K02', 'Zubni karijes', 'Caries dentium'), "
                   "('K02.1', 'Karijes dentina', 'Caries dentini')");
        auto& pr = core::state().practiceData;
        pr[core::PracticeData::OfficeCode] = QString("293");
        pr[core::PracticeData::PracticeCode] = QString("123456789");
        pr[core::PracticeData::DoctorCode] = QString("1234565");
    }
    // Adds a patient of the given sex and surname and opens the order from the main window, which
    // must then be hidden.
    ui::Window* openOrder(const QString& sex = "M", const QString& surname = "KOVAČ")
    {
        patient(sex, surname);
        choose("saniprij");
        ui::Window* s = ui::loadedWindow("sanprij");
        EXPECT_TRUE(s && s->isVisible());
        EXPECT_FALSE(w->isVisible());
        return s;
    }
    QString text(ui::Window* s, const QString& box) { return s->ctl(box)->property("text").toString(); }
    // The probe table gets 41 rows, slot 0 to 40, which slotValues reads back from each text's y
    // as (y - 10) / 5.
    void probeLayout()
    {
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM SanitetskiPrijevoz");
        for (int slot = 0; slot <= 40; ++slot)
            lista.exec("INSERT INTO SanitetskiPrijevoz VALUES (?, 91, 20, ?, 0, 0, 8, ?, NULL)",
                       {slot + 1, 10 + 5 * slot, QString::number(slot)});
    }
    std::map<int, QString> slotValues() const
    {
        std::map<int, QString> out;
        for (const print::TextOp& t : printer->texts()) out[int(std::lround((t.y - 10) / 5))] = t.text;
        return out;
    }
    // Column indexes used below: 2 SifraDg, 3 Polaziste, 5 DatumPrijevoza, 6 Vozilo, 7
    // PolozajBolesnika and 9 Oznaka.
    std::vector<std::vector<db::Value>> orders()
    {
        return pelko.rows("SELECT IDPac, Datum, SifraDg, Polaziste, Odrediste, DatumPrijevoza, Vozilo, "
                          "PolozajBolesnika, NapomenaPrijevoza, Oznaka FROM SanitPrijevoz ORDER BY ID");
    }
};

TEST_F(TransportOrder, TheDiagnosisIsLookedUpOnlyForAWholeCode)
{
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
    choose("saniprij");
    EXPECT_EQ(ui::loadedWindow("sanprij"), nullptr);

    // The main window's Text6 holds the visit diagnosis. Opening the order upper-cases it and
    // shows its Latin name in Text1(1).
    setText("Text6", "k02.1");  // the visit's diagnosis, handed over by the opener
    ui::Window* s = openOrder();
    EXPECT_EQ(text(s, "Text6"), "K02.1");
    EXPECT_EQ(text(s, "Text1(1)"), "Caries dentini");
    EXPECT_EQ(text(s, "Label1"), "IVA KOVAČ");

    // The look-up needs at least three characters, and the code is upper-cased at that point. A
    // trailing point keeps the name of K02, and an unknown code clears the name. After each
    // rewrite the cursor must stay at the end of the code.
    const struct {
        const char* typed;
        QString code, name;
    } steps[] = {
        {"k0", "k0", "Caries dentini"},   // too short: nothing changes
        {"k02", "K02", "Caries dentium"},  // the third character looks it up
        {"k02.", "K02.", "Caries dentium"},  // upper-cased at its third key, the point looks nothing up
        {"k02.1", "K02.1", "Caries dentini"},
        {"x99", "X99", ""},  // unknown: no name of another code stays beside it
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.typed);
        testsupport::typeInto(s, "Text6", st.typed);
        EXPECT_EQ(text(s, "Text6"), st.code);
        EXPECT_EQ(text(s, "Text1(1)"), st.name);
        EXPECT_EQ(s->ctl<QLineEdit>("Text6")->cursorPosition(), st.code.size());
    }
}

TEST_F(TransportOrder, EveryPrintRecordsTheOrderAndFillsItsSlots)
{
    probeLayout();
    ui::Window* s = openOrder();
    testsupport::typeInto(s, "Text6", "k02.1");
    testsupport::typeInto(s, "Text1(2)", "Rijeka, Ilica 1");
    testsupport::typeInto(s, "Text1(3)", "KBC Rijeka");
    testsupport::typeInto(s, "Text1(4)", "12.03.26");
    testsupport::typeInto(s, "Text1(5)", "Pratnja medicinske sestre");
    // Each print through "isp" fills the probe layout and adds one row to SanitPrijevoz.
    testsupport::chooseMenu(s, "isp");
    ASSERT_EQ(printer->documentsEnded(), 1);
    auto v = slotValues();
    // The diagnosis splits at its point: slot 24 holds K02 and slot 25 holds 1, with its Latin
    // name in slot 23. Slot 10 is the patient's sex and slot 40 the current day as dd.mm.yy.
    const std::map<int, QString> expected{
        {0, "293"},         {3, "IVA KOVAČ"},      {4, "01.02.1977   123456782"}, {5, "Zagreb"},
        {6, "Ilica 1"},     {7, "123456789"},      {8, "1234565"},              {10, "M"},
        {23, "Caries dentini"}, {24, "K02"},       {25, "1"},                   {26, "Rijeka, Ilica 1"},
        {28, "KBC Rijeka"}, {30, "12.03.26"},      {37, "Pratnja medicinske sestre"}, {39, "Rijeka"},
        {40, "10.03.26"},   {2, "12345678903"},
    };
    for (int slot = 0; slot <= 40; ++slot)
        EXPECT_EQ(v[slot], expected.count(slot) ? expected.at(slot) : QString()) << slot;
    auto rows = orders();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(rows[0][2].toString(), "K02.1");
    EXPECT_EQ(rows[0][5].toString(), "12.03.26");
    EXPECT_TRUE(rows[0][6].isNull());  // no vehicle chosen
    EXPECT_TRUE(rows[0][7].isNull());
    EXPECT_EQ(rows[0][9].toInt(), 0);

    // The options mark their slots and columns; a print again is a row again.
    testsupport::press(s, "Option1(2)");
    testsupport::press(s, "Option2(1)");
    printer->clear();
    testsupport::chooseMenu(s, "isp");
    v = slotValues();
    EXPECT_EQ(v[31] + v[32] + v[33], "X");
    EXPECT_EQ(v[33], "X");
    EXPECT_EQ(v[34] + v[35] + v[36], "X");
    EXPECT_EQ(v[35], "X");
    rows = orders();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][6].toInt(), 2);
    EXPECT_EQ(rows[1][7].toInt(), 1);
    // The order's grid now shows this patient's two rows.
    EXPECT_EQ(testsupport::gridColumn(s, "DBGrid1", 4).size(), 2);

    // Another patient: the entries stay, the grid shows only that patient's orders.
    testsupport::pressKey(s, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    // The typed entries and the chosen option stay for the new patient, but the still-visible grid
    // has no rows for that patient.
    openOrder("Ž", "BABIĆ");
    EXPECT_EQ(text(s, "Text1(2)"), "Rijeka, Ilica 1");
    EXPECT_EQ(text(s, "Text1(3)"), "KBC Rijeka");
    EXPECT_EQ(text(s, "Text1(4)"), "12.03.26");
    EXPECT_EQ(s->ctl<QPlainTextEdit>("Text1(5)")->toPlainText(), "Pratnja medicinske sestre");
    EXPECT_TRUE(s->ctl<QAbstractButton>("Option1(2)")->isChecked());
    EXPECT_TRUE(testsupport::gridColumn(s, "DBGrid1", 4).isEmpty());
    EXPECT_TRUE(s->ctl("DBGrid1")->property("visible").toBool());
}

TEST_F(TransportOrder, LongValuesStayInsideTheirFieldsOfTheForm)
{
    // The form as the program prints it: the street on a line of its own across the
    // patient's frame. Each value with the right end of its field.
    const QString demoStreet = "ULICA HRVATSKIH BRANITELJA 64";
    const QString longStreet = "ULICA WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW 64";
    const QString longDeparture = QString("Dom zdravlja Zagreb-Istok, ").repeated(4);
    const struct {
        QString street;
        bool streetWhole;
    } cases[] = {{demoStreet, true}, {longStreet, false}};
    // Each case adds a new patient with long names and a long city, then prints the order once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.street.toStdString());
        const qint64 id = patient("M", "KOVAČEVIĆ-MARKOVINOVIĆ", "MARIJA-MAGDALENA");
        pelko.exec("UPDATE Popis SET Ulica = ?, Grad = ? WHERE ID = ?", {c.street, "SVETI MARTIN NA MURI", id});
        choose("saniprij");
        ui::Window* s = ui::loadedWindow("sanprij");
        ASSERT_TRUE(s && s->isVisible());
        testsupport::typeInto(s, "Text1(2)", longDeparture);
        testsupport::typeInto(s, "Text1(3)", "KB Dubrava, Zagreb");
        printer->clear();
        testsupport::chooseMenu(s, "isp");
        ASSERT_EQ(printer->documentsEnded(), 1);
        const struct {
            QString value;
            double right;
            bool whole;
        } fields[] = {
            {c.street, 195, c.streetWhole},
            {"SVETI MARTIN NA MURI", 195, true},
            {"MARIJA-MAGDALENA KOVAČEVIĆ-MARKOVINOVIĆ", 195, true},
            {longDeparture, 195, false},
            {"KB Dubrava, Zagreb", 195, true},
        };
        const auto texts = printer->texts();
        for (const auto& f : fields) {
            SCOPED_TRACE(f.value.toStdString());
            const print::TextOp* found = nullptr;
            // Any text of at least 12 characters that begins the expected value counts, and the
            // last one found wins. A value cut to fit is therefore still found, and then flagged
            // as not whole.
            for (const print::TextOp& t : texts)
                if (t.text.size() >= 12 && f.value.startsWith(t.text)) found = &t;
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->text == f.value, f.whole);
            // The right end, measured with the text's own font, must stay within 195 mm.
            EXPECT_LE(found->x + print::textWidthMm(found->font, found->text), f.right);
            if (f.value == c.street) {
                // Inside the patient's frame.
                EXPECT_GT(found->y, 40);
                EXPECT_LT(found->y + 5, 93);
            }
        }
        // The row keeps what was typed, whole.
        EXPECT_EQ(orders().back()[3].toString(), longDeparture);
        // Escape brings back the main window, so the next case can choose the menu entry again.
        testsupport::pressKey(s, Qt::Key_Escape);
    }
}

}  // namespace
}  // namespace documentstest
