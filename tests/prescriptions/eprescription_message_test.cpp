// The e-prescription as written for the companion: the request row and its drug
// line, the queue row last, the visit links, four consecutive counter values, then
// the list tab, the consumption log, "DM020" and the visit's prescription counter.
#include "eprescriptionfixture.h"

#include "platform/ui/timer.h"

#include <QCheckBox>
#include <QComboBox>

namespace prescriptionstest {
namespace {

using A = ui::Answer;
using Row = std::vector<db::Value>;

class Message : public EPrescriptionTest {
protected:
    Message()
    {
        add({.name = "AMOKSIL", .form = "caps. 16x500 mg", .signature = "3x1", .sifra = "J01CA04011"});
        add({.name = "DOPUNSKI", .form = "tbl. 20", .sifra = "C10AA05011", .boja = "C"});
        add({.name = "MORFIN", .form = "tbl. 10x10 mg", .sifra = "N02AA01011"});
        add({.name = "ZAVOJ", .form = "5 cm", .sifra = "V20AA01011"});
        add({.name = "BUPRENORFIN", .form = "tbl. 7", .sifra = "N07BC02011"});
        add({.name = "OKTREOTID", .form = "amp. 1", .sifra = "H05AA02071"});
        for (const auto& [code, name, form] : std::vector<std::array<QString, 3>>{
                 {"C10AA05011", "DOPUNSKI", "tbl. 20"},
                 {"N02AA01011", "MORFIN", "tbl. 10x10 mg"},
                 {"V20AA01011", "ZAVOJ", "5 cm"},
                 {"N07BC02011", "BUPRENORFIN", "tbl. 7"},
                 {"H05AA02071", "OKTREOTID", "amp. 1"}})
            listDrug(code, name, form);
        auto& lists = core::state().codeLists;
        lists.narcoticSubstances[0] = {"N02AA01011", "morfin"};
        // The last loaded exemption diagnosis gives its category too.
        lists.exemptionDiagnoses[2360] = {"Z99", "44"};
        lists.exemptionCount = 2361;
        lists.reportTypeFlags[68] = 68;
        lists.reportTypeFlags[69] = 69;
        // genbrField looks up column names by position, so the columns are set without knowing
        // their names.
        db::Database("Pelko.mdb").exec("UPDATE Genbr SET " + genbrField(0) + " = 1000, " + genbrField(2) + " = 41");
    }
    static QString genbrField(int n)
    {
        // Reads the Genbr column name at position n; the tests use 0 for the global counter and 2
        // for the prescriptions counter.
        return db::Database("Pelko.mdb").columns("Genbr").at(size_t(n)).name;
    }
    void combo(const QString& name, const QString& item) { w->ctl<QComboBox>(name)->setCurrentText(item); }
    // Sends the composed prescription with that tooth; no other dialog expected.
    void sendWith(const QString& tooth = "")
    {
        // Messages shown before this call are excluded from the check below.
        const qsizetype before = dialogs.messages().size();
        dialogs.input(tooth, toothPrompt);
        send();
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.messages().mid(before), QStringList{});
    }
    // The newest request, which is the one with the highest Id.
    Row request() { return kovra("SELECT * FROM ReceptHRV ORDER BY Id DESC").at(0); }
};

TEST_F(Message, EveryWrittenColumnOfOnePrescription)
{
    // Holds a µ, which the request's address line stores as "u".
    core::state().patientData[13] = "Trg µ 2";
    compose();
    type("Text1(4)", "2");
    type("Text1(5)", "2401878");
    type("Text9", "");
    combo("Combo1(0)", "cito");
    combo("Combo1(1)", "dopušteno");
    combo("Combo1(2)", "da");
    combo("Combo1(3)", "Prometna");
    type("Text10", "12/26");
    w->ctl<QCheckBox>("Check1(0)")->setChecked(true);
    main->set("Text8(1)", "12345678");
    sendWith("36");

    // The case of the visit was opened first (one global value); the prescription
    // then takes four in a row.
    const Row r = request();
    ASSERT_EQ(r.size(), 30u);
    // Global counter 1000: 1001 went to the case and 1002 to the request.
    EXPECT_EQ(r[0].toInt(), 1002);
    const QString identifier = r[1].toString();
    EXPECT_TRUE(identifier.startsWith("ROOT/0")) << identifier.toStdString();
    EXPECT_EQ(identifier.size(), 4 + 13 + 8);
    // 42 written in hexadecimal is 2A, padded to eight characters.
    EXPECT_TRUE(identifier.endsWith("0000002A"));  // the prescriptions counter 42
    EXPECT_TRUE(r[2].isNull());
    EXPECT_EQ(r[3].toString(), "HZZOZZR");
    EXPECT_EQ(r[4].toString(),
              "AMOKSIL caps. 16x500 mg\r\nTel. ord.: 01 234 567\r\nTel. pac.: 098 111 222\r\n"
              "Adresa pac.: Trg u 2 10000 Zagreb ");
    EXPECT_EQ(r[5].toDateTime(), sendTime);
    const std::vector<std::pair<int, qint64>> numbers = {{6, 2}, {7, 2}, {8, 1}, {9, 0}, {10, 1}, {11, 1}, {13, 1}};
    for (const auto& [i, v] : numbers) EXPECT_EQ(r[size_t(i)].toInt(), v) << i;
    EXPECT_TRUE(r[12].isNull());
    EXPECT_EQ(r[14].toString(), "12/26");
    EXPECT_EQ(r[15].toString(), "PN");
    EXPECT_EQ(r[16].toString(), "K04");
    EXPECT_EQ(r[17].toString(), "123456782");
    EXPECT_EQ(r[18].toString(), "MBOsiguraneOsobe");
    EXPECT_EQ(r[19].toString(), "ANA");
    EXPECT_EQ(r[20].toString(), "HORVAT");
    EXPECT_EQ(r[21].toString(), "Zensko");
    EXPECT_EQ(r[22].toDate(), QDate(1980, 5, 7));
    EXPECT_TRUE(r[23].isNull());
    EXPECT_TRUE(r[24].isNull());
    EXPECT_EQ(r[25].toString(), "HZZO");
    EXPECT_EQ(r[26].toString(), "12345678");
    EXPECT_EQ(r[27].toString(), "1050000");
    EXPECT_EQ(r[28].toString(), "Specialist");
    EXPECT_EQ(r[29].toString(), "2401878");

    EXPECT_EQ(kovra("SELECT * FROM ReceptHRVLijekovi"),
              (std::vector<Row>{{qint64(1003), qint64(1002), QString("Lijek"), QString("J01CA04011"),
                                 QString("S. 3x1"), 2.0}}));
    const auto queue = kovra("SELECT ID, TipPoruke, IdentifikatorPoruke, Verzija, StatusPoruke, Exception, "
                             "RequestId, Prioritet FROM PorukeZaSlanje");
    ASSERT_EQ(queue.size(), 1u);
    // Queue row 1004 refers to request 1002 and is stored with version 1, status 0 and priority 7.
    EXPECT_EQ(queue[0], (Row{qint64(1004), QString("ReceptHRV_NMW"), qint64(1002), qint64(1), qint64(0), db::Value(),
                             db::Value(), qint64(7)}));
    const QString caseId = core::state().caseId;
    EXPECT_FALSE(caseId.isEmpty());
    // Visit 17 of patient 15, linked by the request identifier and the case id kept in
    // core::state().
    EXPECT_EQ(vuru("SELECT IDPosjete, IDPac, IDentIzvjesca, VrstaIzvjesca, Dijagnoza, SlucajIdent FROM SlucajIzvjesca"),
              (std::vector<Row>{{qint64(17), qint64(15), identifier, qint64(68), QString("K04"), caseId}}));
    EXPECT_EQ(vuru("SELECT * FROM HZZORecepti"),
              (std::vector<Row>{{qint64(1005), qint64(17), identifier, QString("000000000"), QString("J01CA04011"),
                                 QString("K04"), QString("2"), caseId}}));

    // Then: the list tab with its timer, the log, the visit's procedure and counter.
    EXPECT_EQ(tab(), 1);
    EXPECT_TRUE(w->findChild<ui::Timer*>("Timer2")->isEnabled());
    EXPECT_FALSE(w->ctl("Label1(9)")->isVisible());
    EXPECT_EQ(countOf("Pelko.mdb", "RpPotrosnja"), 1);
    EXPECT_EQ(pelko.scalar("SELECT Prevencija FROM RpPotrosnja").toString(), "P");
    // The visit's first procedure row gets DM020 with tooth 36, the answer given to the prompt.
    EXPECT_EQ(visit.code[0], "DM020");
    EXPECT_EQ(visit.tooth[0], "36");
    // AMOKSIL counts in Text5(0); DOPUNSKI, whose boja is "C", counts in Text5(1) instead, as the
    // next tests show.
    EXPECT_EQ(main->get("Text5(0)"), "1");
    EXPECT_EQ(main->get("Text5(1)"), "");
    EXPECT_EQ(main->get("Text6"), "K04");
    // The drug without a package-form code took the one shown.
    EXPECT_EQ(pelko.scalar("SELECT SifraPakiranja FROM Recepti WHERE Sifra = 'J01CA04011'").toString(), "1");
}

TEST_F(Message, CategoryAndSupplementaryInsuranceRules)
{
    // Drafts that give only category leave insurer and cardOut as empty strings.
    struct Draft {
        const char* name;
        QString born, drug, exemption, diagnosis, card;
        QString category, insurer, cardOut;
    };
    // On the send day, born 09.03.2026 gives 70 while born today gives nothing, and born
    // 11.03.2008 gives 70 while 10.03.2008 gives nothing. Where a category is expected, card
    // 12345678, which the first test stores as HZZO, leaves insurer and card empty.
    const std::vector<Draft> drafts = {
        {"a child of one day, with every other rule", "09.03.2026", "BUPRENORFIN", "56", "Z99", "12345678", "70"},
        {"born today", "10.03.2026", "AMOKSIL", "", "K04", "", "", "", ""},
        {"18 years less a day", "11.03.2008", "AMOKSIL", "", "K04", "", "70"},
        {"18 years", "10.03.2008", "AMOKSIL", "", "K04", "", "", "", ""},
        {"N07BC02", "07.05.1980", "BUPRENORFIN", "56", "Z99", "", "60"},
        {"one of the 57 codes", "07.05.1980", "OKTREOTID", "56", "K04", "", "57"},
        {"exemption 56", "07.05.1980", "AMOKSIL", "56", "Z99", "", "56"},
        {"exemption 50", "07.05.1980", "AMOKSIL", "50", "K04", "", "", "", ""},
        {"exemption 80", "07.05.1980", "AMOKSIL", "80", "K04", "", "", "", ""},
        {"the last exemption diagnosis", "07.05.1980", "AMOKSIL", "", "Z99", "12345678", "44"},
        {"card of eight letters and digits", "07.05.1980", "AMOKSIL", "", "K04", "1234567A", "", "", ""},
        {"card of 9", "07.05.1980", "AMOKSIL", "", "K04", "123456789", "", "00253359", "123456789"},
        {"card of 12", "07.05.1980", "AMOKSIL", "", "K04", "ABCDEFGHIJKL", "", "01446452", "ABCDEFGHIJKL"},
        {"card of 16", "07.05.1980", "AMOKSIL", "", "K04", "1234567890123456", "", "01808435", "1234567890123456"},
    };
    for (const Draft& d : drafts) {
        SCOPED_TRACE(d.name);
        core::state().patientData[3] = d.born;
        main->set("Text8(0)", d.exemption);
        main->set("Text8(1)", d.card);
        compose(d.drug, d.diagnosis);
        sendWith();
        const Row r = request();
        EXPECT_EQ(r[24].toString(), d.category);
        EXPECT_EQ(r[25].toString(), d.insurer);
        EXPECT_EQ(r[26].toString(), d.cardOut);
        // Emptying both tables keeps the sent-today question away and makes request() return this
        // draft's row.
        db::Database("kovradb.mdb").exec("DELETE FROM ReceptHRV; DELETE FROM ReceptHRVLijekovi");
    }
}

TEST_F(Message, EveryReportKindReachesTheRequestWithItsCode)
{
    // Work injuries and occupational diseases get no e-prescription; the other kinds
    // go with their network code.
    const QString refused = "E-recept se ne šalje kod ozljeda na radu ili prof. bolesti";
    // OR and PB carry an empty code, marking the kinds that are refused.
    const std::vector<std::pair<QString, QString>> kinds = {{"OR", ""},
                                                            {"PB", ""},
                                                            {"Evid. prij.", "LI_BR_EV_PRIJAVE"},
                                                            {"Prometna", "PN"},
                                                            {"Tučnjava", "TJO"}};
    for (const auto& [kind, code] : kinds) {
        SCOPED_TRACE(kind.toStdString());
        compose();
        combo("Combo1(3)", kind);
        // Stops the run if the combo has no such item, so an unchanged combo cannot pass
        // unnoticed.
        ASSERT_EQ(w->ctl<QComboBox>("Combo1(3)")->currentText(), kind);
        type("Text10", "12/26");
        if (code.isEmpty()) {
            dialogs.message(A::Ok, refused);
            send();
            EXPECT_EQ(dialogs.pending(), 0);
            EXPECT_EQ(countOf("kovradb.mdb", "ReceptHRV"), 0);
            continue;
        }
        sendWith();
        const Row r = request();
        EXPECT_EQ(r[14].toString(), "12/26");
        EXPECT_EQ(r[15].toString(), code);
        db::Database("kovradb.mdb").exec("DELETE FROM ReceptHRV; DELETE FROM ReceptHRVLijekovi");
    }
}

TEST_F(Message, SupplementaryListNarcoticDressingAndMarks)
{
    // The supplementary list with a report number: "HZZOZZR", report flag 69, Rpc.
    compose("DOPUNSKI");
    combo("Combo1(3)", "Evid. prij.");
    type("Text10", "7");
    w->ctl<QCheckBox>("Check1(0)")->setChecked(true);
    w->ctl<QCheckBox>("Check1(1)")->setChecked(true);
    // A null slot 16 leaves the patient's phone empty in the request text.
    core::state().patientData[16] = db::Value();
    core::state().patientData[3] = "07.05.2045";  // a two-digit year read into the future
    sendWith();
    Row r = request();
    EXPECT_EQ(r[3].toString(), "HZZOZZR");
    // With both checkboxes ticked this column is 2, compared with 1 for a single tick in the first
    // test.
    EXPECT_EQ(r[13].toInt(), 2);
    EXPECT_EQ(r[15].toString(), "LI_BR_EV_PRIJAVE");
    EXPECT_EQ(r[22].toDate(), QDate(1945, 5, 7));
    EXPECT_TRUE(r[4].toString().contains("\r\nTel. pac.: \r\n"));
    EXPECT_EQ(vuru("SELECT VrstaIzvjesca FROM SlucajIzvjesca")[0][0].toInt(), 69);
    // The supplementary drug raises Text5(1) and leaves Text5(0) empty.
    EXPECT_EQ(main->get("Text5(1)"), "1");
    EXPECT_EQ(main->get("Text5(0)"), "");

    // Without a report number: the supplementary paying list, kind 6.
    type("Text10", "");
    combo("Combo1(3)", "");
    // DOPUNSKI already went to this MBO today, so the resend question comes first and is answered
    // OK.
    dialogs.message(A::Ok).input("", toothPrompt);  // sent today already: OK
    send();
    EXPECT_EQ(request()[3].toString(), "HZZO_DOP");
    EXPECT_EQ(vuru("SELECT VrstaIzvjesca FROM SlucajIzvjesca ORDER BY ID DESC")[0][0].toInt(), 6);

    // A narcotic: kind 2 and its key; a dressing: the line kind of sanitary material.
    compose("MORFIN");
    // A narcotic with any repetitions value is refused, so the box must be empty.
    w->ctl<QLineEdit>("Text9")->clear();
    dialogs.message(A::Ok, "Lijek MORFIN sadrži opojnu tvar morfin\r\nŽelite li ipak nastaviti?");
    dialogs.input("", toothPrompt);
    send();
    r = request();
    // The narcotic sets this column to 2 and fills column 12 with its key.
    EXPECT_EQ(r[8].toInt(), 2);
    EXPECT_EQ(r[12].toString(), "0-17-100326100000");
    EXPECT_EQ(r[3].toString(), "HZZO_OSN");
    compose("ZAVOJ");
    sendWith();
    EXPECT_EQ(kovra("SELECT VrstaProizvoda FROM ReceptHRVLijekovi ORDER BY Id DESC")[0][0].toString(),
              "SanitetskiMaterijal");
}

// r[24] and r[25] in the drafts above are category and insurer; here the MBO is only checked after
// the tooth prompt, once counters are already taken.
TEST_F(Message, AWrongMboStoresNothingButUsesItsCounterValues)
{
    const struct {
        QString mbo, message;
    } cases[] = {{"000000000", "Neispravno upisan matični broj pacijenta!"},
                 {"123456789", "Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"},
                 {"800000000", "Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"}};
    // Starts at the seeded 41; each refused send still raises it, giving 42, 43 and 44.
    qint64 counter = 41;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mbo.toStdString());
        patient(15, c.mbo);
        compose();
        // The tooth prompt comes before the MBO message, so both are queued in that order.
        dialogs.input("", toothPrompt).message(A::Ok, c.message);
        send();
        EXPECT_EQ(dialogs.pending(), 0);
        expectNothingSent();
        // The prescriptions counter stays raised.
        EXPECT_EQ(db::Database("Pelko.mdb").scalar("SELECT " + genbrField(2) + " FROM Genbr").toInt(), ++counter);
    }
}

TEST_F(Message, TwoPrescriptionsOfOneVisit)
{
    compose();
    sendWith();
    compose("DOPUNSKI");
    sendWith();
    compose("ZAVOJ");
    sendWith();
    const auto ids = kovra("SELECT Id, IdentifikatorRecepta FROM ReceptHRV ORDER BY Id");
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NE(ids[0][1], ids[1][1]);
    // Each prescription takes four global values and the case only one, so the second request's Id
    // is 1006.
    EXPECT_EQ(ids[1][0].toInt(), ids[0][0].toInt() + 4);
    // The visit's DM020 procedure is recorded once, with quantity 1, however many prescriptions
    // follow.
    EXPECT_EQ(visit.code[0], "DM020");
    EXPECT_EQ(visit.quantity[0], "1");
    EXPECT_EQ(visit.code[1], "");
    // AMOKSIL and ZAVOJ count in Text5(0), and DOPUNSKI in Text5(1).
    EXPECT_EQ(main->get("Text5(0)"), "2");
    EXPECT_EQ(main->get("Text5(1)"), "1");
    EXPECT_EQ(countOf("Vuru.mdb", "HZZORecepti"), 3);
}

}  // namespace
}  // namespace prescriptionstest
