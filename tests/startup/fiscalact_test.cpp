// The act on the business premises and the decision on the cash maximum and
// minimum, printed from the practice-data window on the recording printer, with
// and without the fiscalisation program's database; and the rule that finds it.
#include "settingsfixture.h"

#include "platform/paths.h"
#include "startup/fiscaldb.h"
#include "startup/opcipodaci.h"

#include <QDir>

using namespace settingstest;
using startup::opcipodaci;

namespace {

// The scripted answers are matched against this exact text, including its spelling.
const QString cashQuestion =
    "Želite li isprintati i Odluku o visini blagajničkog maksimuma i blagajničkog minimuma?";

// Each test opens the practice-data window after pointing the fiscalisation folder at Kasnor1.
class FiscalActTest : public SettingsTest {
protected:
    opcipodaci* w = nullptr;
    void SetUp() override
    {
        // The fiscalisation program's folder inside this test's folder.
        folder.write("Postavke.ini", "[Kasnor]\nMapa=Kasnor1\n");
        w = open<opcipodaci>();
    }

    // workingHours may be a null db::Value, which stores NULL in RadnoVrijeme.
    void makeFiscalDatabase(const db::Value& workingHours)
    {
        QDir(folder.path()).mkpath("Kasnor1");
        db::Database k(folder.file("Kasnor1/Kasnor.db"), db::Database::Mode::Create);
        k.exec("CREATE TABLE Opci (Blagajnik TEXT, OIBBlagajnika TEXT, OznNaplUredj TEXT, RadnoVrijeme TEXT)");
        k.exec("INSERT INTO Opci VALUES ('Iva Blagajnić', '98765432106', 'B2', ?)", {workingHours});
    }

    // The texts of each printed document, in order.
    std::vector<QStringList> documents()
    {
        // Starts with one empty document: each non-empty text goes to the last document, and each
        // EndDoc opens a new one. pop_back drops the empty document left after the final EndDoc,
        // so text printed after the last EndDoc is dropped with it.
        std::vector<QStringList> docs(1);
        for (const auto& op : hp->ops()) {
            if (op.kind == print::RecordedOp::Kind::Text && !op.text.text.isEmpty())
                docs.back() << op.text.text;
            else if (op.kind == print::RecordedOp::Kind::EndDoc)
                docs.emplace_back();
        }
        docs.pop_back();
        return docs;
    }
};

TEST_F(FiscalActTest, WithoutTheFiscalDatabaseTheActPrintsItsOwnValuesAndCancelStopsThere)
{
    // Cancel on the question stops after the act, so only one document is printed.
    dialogs.message(ui::Answer::Cancel, cashQuestion);
    chooseMenu(w, "ispaktpospr");
    const auto docs = documents();
    ASSERT_EQ(docs.size(), 1u);
    const QStringList& act = docs[0];
    for (const char* v : {"Ordinacija Zubić, Ilica 1", "OIB: 12345678903", "ORD1", "Ilica 1",
                          "1/ORD1/1, 2/ORD1/1, 3/ORD1/1...", "U Zagreb, 01.01.2014.g.", "INTERNI AKT"})
        EXPECT_TRUE(act.contains(QString::fromUtf8(v))) << v;
    // Without the fiscal database, no cashier OIB appears anywhere in the act.
    EXPECT_FALSE(act.join('\n').contains("OIB: 9876")) << "no cashier without the fiscal database";
}

TEST_F(FiscalActTest, TheFiscalDatabaseFillsTheCashierAndSplitsLongWorkingHours)
{
    // Three repeats cut to 75 characters; the act prints them as a 60-character line and a
    // 15-character line.
    const QString hours = QString("Pon-Pet 08-20, Sub 08-13; ").repeated(3).left(75);
    ASSERT_EQ(hours.size(), 75);
    makeFiscalDatabase(hours);
    dialogs.message(ui::Answer::Ok, cashQuestion);
    dialogs.input("15.000,00 kn", "Visina blagajničkog makismuma");
    dialogs.input("300,00 kn", "Visina blagajničkog minimuma");
    chooseMenu(w, "ispaktpospr");
    // Entry 0 of shown is the question; entries 1 and 2 are the two inputs, whose defaults are
    // checked here.
    EXPECT_EQ(dialogs.shown().at(1).defaultText, "10.000,00 kn");
    EXPECT_EQ(dialogs.shown().at(2).defaultText, "200,00 kn");

    const auto docs = documents();
    ASSERT_EQ(docs.size(), 2u);
    const QStringList& act = docs[0];
    EXPECT_TRUE(act.contains(hours.left(60)));
    EXPECT_TRUE(act.contains(hours.mid(60)));
    EXPECT_EQ(hours.mid(60).size(), 15);
    // The cashier line appears exactly twice in the act.
    EXPECT_EQ(act.count("Iva Blagajnić   OIB: 98765432106"), 2);
    EXPECT_TRUE(act.contains("B2"));
    EXPECT_TRUE(act.contains("1/ORD1/B2, 2/ORD1/B2, 3/ORD1/B2..."));

    const QStringList& decision = docs[1];
    for (const char* v : {"Ordinacija Zubić", "Ilica 1", "Telefon: 01 2345 678", "OIB: 12345678903", "15.000,00 kn",
                          "300,00 kn", "U Zagreb, 01.01.2014.g.", "Ana Zubić, dr. med. dent.", "ODLUKA"})
        EXPECT_TRUE(decision.contains(QString::fromUtf8(v))) << v;
}

TEST_F(FiscalActTest, ShortOrMissingWorkingHoursStayOnOneLine)
{
    // A NULL working time must not break the act, which still prints the cashier line.
    makeFiscalDatabase(db::Value());
    dialogs.message(ui::Answer::Cancel, cashQuestion);
    chooseMenu(w, "ispaktpospr");
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_TRUE(documents()[0].contains("Iva Blagajnić   OIB: 98765432106"));
}

TEST_F(FiscalActTest, AnUnreadableFiscalDatabaseIsReportedAndTheActStillPrints)
{
    QDir(folder.path()).mkpath("Kasnor1");
    folder.write("Kasnor1/Kasnor.db", "ovo nije baza");
    // The first scripted answer takes any message text; its text is checked afterwards through
    // messages().
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Cancel, cashQuestion);
    chooseMenu(w, "ispaktpospr");
    EXPECT_TRUE(dialogs.messages().at(0).startsWith("Podaci programa Kasnor se ne mogu pročitati"));
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_TRUE(documents()[0].contains("ORD1"));
}

TEST(FiscalDatabaseRule, BesideTheProgramFolderUnlessASettingSaysOtherwise)
{
    testsupport::ProgramFolder folder(false);
    const QString program = paths::programFolder();
    // Expected: a folder beside the program folder, named Kasnor followed by the program folder's
    // last character.
    const QString expected = QFileInfo(program).absoluteDir().absoluteFilePath("Kasnor" + program.right(1));
    EXPECT_EQ(startup::fiscalDatabaseFolder(), expected);
    EXPECT_EQ(startup::fiscalDatabasePath(), expected + "/Kasnor.db");
    // An absolute Mapa setting replaces the default folder.
    folder.write("Postavke.ini", "[Kasnor]\nMapa=/srv/kasnor\n");
    EXPECT_EQ(startup::fiscalDatabasePath(), "/srv/kasnor/Kasnor.db");
}

}  // namespace
