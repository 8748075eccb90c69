// The statement for a new patient: the reason codes, the date's check, the print
// values of every copy (the holder included) and the two pictures on each copy.
#include "documentsfixture.h"
#include "documents/izjnovpac.h"
#include "documents/newpatientstatement.h"
#include "prosthetics/potvoprotpom.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace documentstest {
namespace {

// The copies question must show exactly this prompt. print() primes the dialog stub with an answer
// for it and then expects nothing left pending, so a change in the wording fails every printing
// test.
const QString copiesPrompt = "Koliko kopija izjave želite ispisati?";
// This is the message the statement must show when the date box fails its check. The refused dates
// queue an Ok answer for it before the print menu is chosen.
const QString badDate = "Neispravno upisan format datuma (mora biti dd.mm.gg - npr. 15.03.09)";

// Before every test the fixture sets the practice data that the statement prints. It opens the
// statement for a new patient and reads the printed values back through a probe layout written
// into Lista.mdb.
class NewPatientStatement : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // These values come back in the expected slots: office name in 3, 19 and 27, city in 0 and
        // 17, practice code in 14, locative in 7 and 15, office code in 16 and doctor's code in
        // 13.
        auto& pr = core::state().practiceData;
        pr[core::PracticeData::OfficeName] = QString("Regionalni ured Rijeka");
        pr[core::PracticeData::OfficeCode] = QString("293");
        pr[core::PracticeData::OfficeCity] = QString("Rijeka");
        pr[core::PracticeData::PracticeCode] = QString("123456789");
        pr[core::PracticeData::PlaceLocative] = QString("Rijeci");
        pr[core::PracticeData::DoctorCode] = QString("1234565");
    }
    // Adds a female patient, picks the statement from the menu and checks that Label2 shows that
    // patient's id as decimal text. The checks are EXPECTs, so the pointer is returned even when
    // they fail.
    documents::izjnovpac* openStatement()
    {
        const qint64 id = patient("Ž");
        choose("izjavnovpac");
        auto* s = static_cast<documents::izjnovpac*>(ui::loadedWindow("izjnovpac"));
        EXPECT_TRUE(s && s->isVisible());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(s->ctl("Label2")->property("text").toString(), QString::number(id));
        return s;
    }
    // This is the read-only view of what the code box Text1(2) produced. It is read from the
    // loaded window, so it needs no pointer from the caller.
    QString reason() const { return ui::loadedWindow("izjnovpac")->ctl<QPlainTextEdit>("Text1(3)")->toPlainText(); }
    // A layout that prints every slot on a line of its own, so that the values handed
    // to the engine can be read back.
    void probeLayout()
    {
        // Slot n becomes row n + 1 at the vertical position 10 + 5n. For example, slot 6 prints at
        // 40, and slotValues() turns 40 back into (40 - 10) / 5 = 6.
        db::Database lista("Lista.mdb");
        // Emptying the table first means only these 28 rows drive the print, so no line of the
        // real layout can overwrite a slot.
        lista.exec("DELETE FROM Izjava");
        for (int slot = 0; slot <= 27; ++slot)
            lista.exec("INSERT INTO Izjava VALUES (?, 91, 20, ?, 0, 0, 8, ?, NULL)",
                       {slot + 1, 10 + 5 * slot, QString::number(slot)});
    }
    // The slots as one copy printed them (copy 1 the first).
    std::map<int, QString> slotValues(int copy = 1) const
    {
        // The statement only prints copies, so every EndDoc closes one copy. Counting from 1 makes
        // the ops before the first EndDoc copy 1, those after it copy 2, and so on.
        std::map<int, QString> out;
        int document = 1;
        for (const print::RecordedOp& op : printer->ops()) {
            if (op.kind == print::RecordedOp::Kind::EndDoc) ++document;
            if (document != copy || op.kind != print::RecordedOp::Kind::Text) continue;
            // Rounding absorbs a small offset in y. If two texts land on the same slot, the later
            // one overwrites the earlier.
            out[int(std::lround((op.text.y - 10) / 5))] = op.text.text;
        }
        return out;
    }
    void print(const QString& copies)
    {
        // The answer must be queued before the menu is chosen, because the copies question is
        // asked during printing.
        dialogs.input(copies, copiesPrompt);
        testsupport::chooseMenu(ui::loadedWindow("izjnovpac"), "isp");
        EXPECT_EQ(dialogs.pending(), 0);
    }
};

TEST_F(NewPatientStatement, TheReasonCodeFillsItsTextOnlyWhenWhole)
{
    auto* s = openStatement();
    // The reason text follows only complete two-digit codes. After "01" it stays through a third
    // digit and through backspacing down to one digit, and "02", which is not a known code,
    // empties it.
    const struct {
        const char* typed;  // appended (or "<" for a backspace)
        QString text;
    } steps[] = {
        {"0", ""},
        {"1", "Prvi izbor - novorođeni"},
        {"5", "Prvi izbor - novorođeni"},  // a third digit
        {"<", "Prvi izbor - novorođeni"},
        {"<", "Prvi izbor - novorođeni"},  // back to "0"
        {"2", ""},                         // "02" has no text
    };
    // Focus has to be on the code box so that the backspace key presses reach it.
    s->ctl("Text1(2)")->setFocus();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        if (QString(step.typed) == "<") testsupport::pressKey(s, Qt::Key_Backspace);
        else testsupport::typeInto(s, "Text1(2)", step.typed, false);
        EXPECT_EQ(reason(), step.text);
    }
    // Without the flag the whole box is replaced, so each of these is a fresh two-digit code.
    testsupport::typeInto(s, "Text1(2)", "15");
    EXPECT_TRUE(reason().contains("više od maksimalnog broja osiguranih osoba")) << reason().toStdString();
    testsupport::typeInto(s, "Text1(2)", "16");
    EXPECT_TRUE(reason().contains("bez svoga znanja")) << reason().toStdString();
    // These are the only codes that have a text. The loop checks all 100 codes from "00" to "99",
    // so any code added to or dropped from changeReasonText shows up here.
    const QStringList known{"01", "03", "04", "05", "06", "07", "10", "12", "14", "15", "16"};
    for (int n = 0; n < 100; ++n) {
        // The number is padded to two digits with zeros, for example 7 becomes "07".
        const QString code = QString("%1").arg(n, 2, 10, QChar('0'));
        EXPECT_EQ(documents::changeReasonText(code).isEmpty(), !known.contains(code)) << code.toStdString();
    }
}

TEST_F(NewPatientStatement, TheDateIsACalendarDateOrEmpty)
{
    probeLayout();
    auto* s = openStatement();
    // A valid dd.mm.yy date prints twice. In slot 6 it appears as ddmmyyyy with the year 20yy
    // ("09" becomes "2009"). In slot 11 it appears as typed, after the office city, a comma and
    // three spaces. An empty date still prints. One-digit fields, 31 February and a four-digit
    // year are refused.
    const struct {
        const char* typed;
        bool printed;
        QString slot6, slot11;
    } cases[] = {
        {"15.03.09", true, "15032009", "Rijeka,   15.03.09"},
        {"", true, "", "Rijeka,   "},
        {"1.3.09", false, "", ""},
        {"31.02.09", false, "", ""},
        {"15.03.2009", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing the printer per case makes documentsEnded() count only this case's print.
        printer->clear();
        testsupport::typeInto(s, "Text1(5)", c.typed);
        if (c.printed) {
            print("1");
            ASSERT_EQ(printer->documentsEnded(), 1);
            auto v = slotValues();
            EXPECT_EQ(v[6], c.slot6);
            EXPECT_EQ(v[11], c.slot11);
        } else {
            // Only the error answer is queued and no copies answer. A pending count of zero
            // therefore shows the error was shown and the copies question never came.
            dialogs.message(ui::Answer::Ok, badDate);
            testsupport::chooseMenu(s, "isp");  // nothing is asked
            EXPECT_EQ(dialogs.pending(), 0);
            EXPECT_EQ(printer->documentsEnded(), 0);
        }
    }
}

TEST_F(NewPatientStatement, EverySlotOfACopyAndTheHolderByItsPrecedence)
{
    probeLayout();
    auto* s = openStatement();
    // Text1(0) reaches slot 9 and Text1(4) reaches slot 22. Code 14 shows as itself in slot 18 and
    // as its reason text in slot 10.
    testsupport::typeInto(s, "Text1(0)", "dr. Ivo Ivić");
    testsupport::typeInto(s, "Text1(2)", "14");
    testsupport::typeInto(s, "Text1(4)", "1800");
    testsupport::typeInto(s, "Text1(5)", "15.03.26");
    print("1");
    auto v = slotValues();
    // Slots 12, 20, 21 and 23 must stay empty. Slot 2 joins the patient's name and address with a
    // comma and three spaces. Slot 24 prints the same address city first.
    const std::map<int, QString> expected{
        {0, "Rijeka"},
        {1, "IVA KOVAČ"},
        {2, "IVA KOVAČ,   Ilica 1 Zagreb"},
        {3, "Regionalni ured Rijeka"},
        {4, "12345678903"},
        {5, "01.02.1977"},
        {6, "15032026"},
        {7, "Rijeci"},
        {8, "ANA ZUBIĆ"},
        {9, "dr. Ivo Ivić"},
        {10, "Promjena nakon isteka godine dana"},
        {11, "Rijeka,   15.03.26"},
        {13, "1234565"},
        {14, "123456789"},
        {15, "Rijeci"},
        {16, "293"},
        {17, "Rijeka"},
        {18, "14"},
        {19, "Regionalni ured Rijeka"},
        {22, "1800"},
        {24, "Zagreb  Ilica 1"},
        {25, "12345678903"},
        {26, "123456782"},
        {27, "Regionalni ured Rijeka"},
    };
    // Every slot from 0 to 27 is checked, so a value appearing in a slot meant to be blank also
    // fails.
    for (int slot = 0; slot <= 27; ++slot)
        EXPECT_EQ(v[slot], expected.count(slot) ? expected.at(slot) : QString()) << slot;

    // The holder: the file's two lines; one line with the doctor's code; a code of
    // "99" without a file gives the practice; an empty file counts as none.
    const struct {
        const char* what;
        const char* file;  // nullptr: no file
        const char* doctorCode;
        QString name, code;
    } holders[] = {
        {"two lines", "Dr. Marko Horvat\r\n7654321\r\n", "1234565", "Dr. Marko Horvat", "7654321"},
        {"one line", "Dr. Marko Horvat\r\n", "1234565", "Dr. Marko Horvat", "1234565"},
        {"a code of 99, no file", nullptr, "9912345", "Ordinacija dentalne medicine Ana Zubić", "9912345"},
        {"an empty file", "", "9912345", "Ordinacija dentalne medicine Ana Zubić", "9912345"},
        {"neither", nullptr, "1234565", "ANA ZUBIĆ", "1234565"},
    };
    for (const auto& h : holders) {
        SCOPED_TRACE(h.what);
        // Removing the file before each case keeps a file left by the previous case from deciding
        // the holder.
        QFile::remove(folder.file("Nositeljordinacijeizjava.txt"));
        if (h.file) folder.write("Nositeljordinacijeizjava.txt", QByteArray(h.file));
        // The doctor's code decides the fallback. A code starting with "99" gives the practice
        // name, and any other code gives the doctor's name.
        core::state().practiceData[core::PracticeData::DoctorCode] = QString(h.doctorCode);
        printer->clear();
        print("1");
        v = slotValues();
        EXPECT_EQ(v[8], h.name);
        EXPECT_EQ(v[13], h.code);
    }
    // The file is read in Windows-1250.
    folder.write("Nositeljordinacijeizjava.txt", QByteArray("Dr. \x8a" "ime \x8eupi\xe6\r\n7654321"));
    printer->clear();
    print("1");
    EXPECT_EQ(slotValues()[8], "Dr. Šime Župić");
}

TEST_F(NewPatientStatement, EachCopyIsADocumentWithBothPictures)
{
    openStatement();
    const struct {
        const char* answer;  // nullptr: Cancel
        int documents;
    } cases[] = {{"2", 2}, {nullptr, 0}, {"0", 0}, {"2,5", 2}, {"-1", 0}, {"dva", 0}, {"3", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "Cancel");
        printer->clear();
        if (c.answer) dialogs.input(c.answer, copiesPrompt);
        else dialogs.inputCancel(copiesPrompt);
        testsupport::chooseMenu(ui::loadedWindow("izjnovpac"), "isp");
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(printer->documentsEnded(), c.documents);
        // There is one document per copy, each named "Izjava", and an empty list when nothing
        // printed.
        EXPECT_EQ(printer->documentNames(), QStringList(c.documents, "Izjava"));
        int copy = 0;
        QStringList pictures;
        // Pictures are gathered per copy and compared at each EndDoc. Each copy must carry both
        // pictures, in this order, at these positions and pixel sizes.
        for (const print::RecordedOp& op : printer->ops()) {
            if (op.kind == print::RecordedOp::Kind::Picture) pictures << print::RecordingPrinter::format(op);
            if (op.kind == print::RecordedOp::Kind::EndDoc) {
                ++copy;
                EXPECT_EQ(pictures, (QStringList{"picture 157.00 9.00 31.00 12.00 238x93",
                                                 "picture 184.00 260.30 15.00 13.00 141x131"}))
                    << copy;
                pictures.clear();
            }
        }
        EXPECT_EQ(copy, c.documents);
    }
    // The statement's own layout prints whole.
    printer->clear();
    print("1");
    QStringList texts;
    for (const print::TextOp& t : printer->texts()) texts << t.text;
    EXPECT_TRUE(texts.contains("IZJAVA"));
    EXPECT_TRUE(texts.contains("IVA KOVAČ"));
    EXPECT_TRUE(texts.contains("Regionalni ured Rijeka"));
}

}  // namespace
}  // namespace documentstest
