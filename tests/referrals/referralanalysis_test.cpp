// The analysis of issued referrals: the report's lines against a golden file, the
// period's ends, the kinds outside the list, the names of an activity, and a
// cancelled or empty period, driven through the e-referral window's menu.
#include "platform/clock.h"
#include "referrals/referralanalysis.h"
#include "skzuputnfixture.h"
#include "support/recordinglauncher.h"

#include <QFile>

namespace referralstest {
namespace {

using testsupport::chooseMenu;

QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class IssuedReferrals : public SkzUputn {
protected:
    IssuedReferrals()
    {
        pclock::set(QDateTime(QDate(2024, 4, 20), QTime(10, 0)));
        core::state().practiceData[core::PracticeData::PracticeName] = QString("Ordinacija dentalne medicine Ana Zubić");
        launcher.install("lowriter");
    }
    ~IssuedReferrals() override { pclock::reset(); }

    void logged(const QString& day, const QString& code, const QString& name, const db::Value& kind)
    {
        db::Database("Pelko.mdb")
            .exec("INSERT INTO Uputnice (SifPac, Datum, SifraDjel, Djelatnost, VrUp, Oznaka) VALUES (1, ?, ?, ?, ?, 0)",
                  {day, code, name, kind});
    }
    void runFromMenu(const QString& from, const QString& to)
    {
        open();
        dialogs.input(from, "Početni datum (u formatu dd.mm.gg ili ddmmgg)");
        if (!from.isEmpty()) dialogs.input(to);
        chooseMenu(w(), "pregianup");
    }

    testsupport::RecordingLauncher launcher;
};

TEST_F(IssuedReferrals, TheReportEqualsTheGoldenFile)
{
    db::Database("Pelko.mdb").exec("INSERT INTO VrstaUputnice (Broj, Vrsta) VALUES (12, 'E1')");
    logged("2024-02-29", "1100000", "Oralna kirurgija", 0);         // the day before
    logged("2024-03-01", "1100000", "Oralna kirurgija", 0);         // first day, A1
    logged("2024-03-31", "1100000", "Oralna kirurgija - nova", 3);  // last day, B1; the earlier name is shown
    logged("2024-04-01", "1130000", "Endodoncija", 11);             // the day after
    logged("2024-03-05", "2200000", "Radiologija stara", db::Value());  // no kind
    logged("2024-03-10", "2200000", "Radiologija", 12);             // a kind outside the twelve
    logged("2024-03-12", "3010000", "Mikrobiologija", -1);          // only referrals without a kind
    logged("2024-03-15", "123456789012345", "Dugi kod", 7);         // D1; code and count over 16 characters
    logged("2024-03-15", "1130000", "Endodoncija", 11);             // B2
    logged("2024-03-16", "1130000", "Endodoncija", 11);

    runFromMenu("01.03.24", "31.03.2024");
    EXPECT_EQ(readFile("Temp.rtx"), readFile(PELKO_TEST_DATA "/referrals/referralanalysis.golden"));
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().args.value(0), QDir::current().filePath("Temp.rtx"));

    // Running it again replaces the report.
    runFromMenu("16.03.24", "16.03.24");
    const QStringList lines = QString::fromUtf8(readFile("Temp.rtx")).split("\r\n");
    EXPECT_TRUE(lines.contains("B2: 1"));
    EXPECT_TRUE(lines.contains("Ukupno uputnica: 1"));
}

TEST_F(IssuedReferrals, ACancelledOrMistypedPeriodWritesAndOpensNothing)
{
    logged("2024-03-01", "1100000", "Oralna kirurgija", 0);
    runFromMenu("", "");
    open();
    dialogs.input("01.03.24");
    dialogs.inputCancel();
    chooseMenu(w(), "pregianup");
    dialogs.input("32.03.24");
    dialogs.message(ui::Answer::Ok, "Neispravno upisan datum. Datum mora biti u formatu dd.mm.gg");
    chooseMenu(w(), "pregianup");
    EXPECT_FALSE(QFile::exists("Temp.rtx"));
    EXPECT_TRUE(launcher.empty());
}

TEST_F(IssuedReferrals, AnEmptyPeriodGivesZeroForEveryKind)
{
    logged("2024-03-01", "1100000", "Oralna kirurgija", db::Value());
    db::Database pelko("Pelko.mdb");
    const QStringList lines = referrals::issuedReferralReport(pelko, QDate(2024, 3, 1), QDate(2024, 3, 31), "Ordinacija");
    for (const char* k : {"A1", "A2", "A3", "A4", "A5", "B1", "B2", "C1", "C2", "C3", "D1", "D2"})
        EXPECT_TRUE(lines.contains(QString(k) + ": 0")) << k;
    EXPECT_TRUE(lines.contains("1100000: 1      Oralna kirurgija"));
    EXPECT_EQ(lines.back(), "Ukupno uputnica: 0");
    const QStringList none = referrals::issuedReferralReport(pelko, QDate(2025, 1, 1), QDate(2025, 1, 31), "Ordinacija");
    EXPECT_EQ(none.size(), 6 + 12 + 4 + 2);
}

}  // namespace
}  // namespace referralstest
