// The monthly list of issued private invoices: the month prompt and its checks, and
// Temp.rtx byte for byte against a list written by hand from the line table.
#include "privatefixture.h"

#include <QDir>

namespace privtest {
namespace {

using ui::Answer;

// run() registers the scripted answer against this exact text, so the month dialog has to show it
// word for word.
const QString prompt = "Za koji mjesec želite kreirati popis izdatih privatnih računa?";

class MonthlyList : public PrivateTest {
protected:
    MonthlyList()
    {
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PracticeName] = "DEMO Ordinacija dentalne medicine";
        p[core::PracticeData::DoctorFirstName] = "Ana";
        p[core::PracticeData::DoctorSurname] = "Demo";
        p[core::PracticeData::PracticeAddress] = "Ilica 1, Zagreb";
        p[core::PracticeData::Telephone] = "01 1234 567";
        p[core::PracticeData::Giro] = "HR1210010051863000160";
        p[core::PracticeData::Oib] = "12345678903";
        // The clock stands at 10.10.2017. Fifteen days earlier is 25.09.2017, which is why the
        // prompt is expected to propose "09.2017".
        pclock::set(QDateTime(QDate(2017, 10, 10), QTime(9, 0)));
        const qint64 a = addDocument("PrivatniRacuni", 3, 2017, "2017-09-05", "HORVAT IVAN", 150.0);
        addItemRow("PrivatniRacuni2", a, "P00012", 150);
        // Another business year, dated in September.
        const qint64 b = addDocument("PrivatniRacuni", 12, 2016, "2017-09-01", "ČIŽMEK ŠIME", 1234.5);
        addItemRow("PrivatniRacuni2", b, "P00020", 1234.5);
        // Only document b gets a birth date here, so the byte comparison with the golden list
        // depends on this value.
        pelko.exec("UPDATE PrivatniRacuni SET DatRodj = '15.06.1975' WHERE ID = ?", {b});
        // No items, no amount.
        addDocument("PrivatniRacuni", 4, 2017, "2017-09-05", "KOVAČ ANA");
        // August and an offer of September are not listed.
        addDocument("PrivatniRacuni", 1, 2017, "2017-08-31", "KOLOVOZ", 99.0);
        addDocument("Ponude", 1, 2017, "2017-09-10", "PONUDA", 77.0);
        open(priv::invoiceKind());
    }
    // The queued answer and the optional Ok-answered message are consumed in order by the menu
    // action. A pending count of 0 proves that each queued dialog appeared, and an empty message
    // queues no second dialog.
    void run(const QString& answer, const QString& message = {})
    {
        dialogs.input(answer, prompt);
        if (!message.isEmpty()) dialogs.message(Answer::Ok, message);
        testsupport::chooseMenu(w, "priksvihracumj");
        EXPECT_EQ(dialogs.pending(), 0);
    }
};

TEST_F(MonthlyList, SeptemberEqualsTheListWrittenByHand)
{
    run("09.2017");
    QFile want(golden("monthly_092017.rtx"));
    ASSERT_TRUE(want.open(QIODevice::ReadOnly));
    // Both sides are compared as std::string so that a mismatch prints the bytes that differ
    // instead of an opaque QByteArray.
    EXPECT_EQ(fileBytes("Temp.rtx").toStdString(), want.readAll().toStdString());
    // The prompt proposes the month of 15 days ago.
    EXPECT_EQ(dialogs.shown()[0].title, "Upišite mjesec!");
    EXPECT_EQ(dialogs.shown()[0].defaultText, "09.2017");
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "lowriter");
    // The list is handed to lowriter by its absolute path in the current directory, not by the
    // bare file name.
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtx")});
}

TEST_F(MonthlyList, AMonthWithoutInvoicesOrMistypedIsRefused)
{
    // "10.2017" is well formed but empty, being the clock's own month. "13.2017" is also accepted
    // by the format check and only fails for lack of invoices. The next three break the two-digit
    // month, the dot or the separator. An empty answer cancels silently.
    struct Case {
        const char* answer;
        const char* message;
    } cases[] = {
        {"10.2017", "Nema evidentiranih privatnih računa za 10.2017"},
        {"13.2017", "Nema evidentiranih privatnih računa za 13.2017"},
        {"9.2017", "Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"},
        {"09/2017", "Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"},
        {"092017", "Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"},
        {"", nullptr},  // Cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A null message becomes an empty QString, so run() queues no message dialog for the
        // cancel case.
        run(QString::fromUtf8(c.answer), c.message ? QString::fromUtf8(c.message) : QString());
    }
    // No case writes the list or starts the viewer.
    EXPECT_FALSE(QFile::exists("Temp.rtx"));
    EXPECT_TRUE(launcher.empty());
}

}  // namespace
}  // namespace privtest
