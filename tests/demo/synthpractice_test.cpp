// A synthetic practice made by the generator bills as a working practice does: its
// first month gives a group invoice with its insurer file and the monthly file for
// the portal, both under the practice's codes; the private invoice, the offer and
// the old prosthetic invoice take an item from its lists; and the invoices it makes
// itself store the totals that follow from their items, no code twice in one.
#include "demo/synthpractice.h"

#include "app/installwindows.h"
#include "core/companion/agent.h"
#include "core/loaders/catalogue_loader.h"
#include "core/loaders/codelists_loader.h"
#include "core/loaders/practicedata_loader.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/db/database.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return codec::fromWin1250(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class SyntheticPractice : public ::testing::Test {
protected:
    SyntheticPractice()
    {
        core::resetState();
        pclock::set(QDateTime(QDate(2017, 3, 7), QTime(10, 0)));
        print::PdfPrinter::setViewer([](const QString&) {});
        print::PrinterHub::instance().install(
            {std::make_shared<print::PdfPrinter>(), std::make_shared<print::RecordingPrinter>()}, 1);
        launcher.install(QStringLiteral("lowriter"));
        // The companion's agent is alive, so the portal window opens without a word.
        folder.write(core::heartbeatFileName, "1");
    }
    ~SyntheticPractice() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        print::PrinterHub::instance().reset();
        print::PdfPrinter::setViewer({});
        pclock::reset();
        core::resetState();
    }

    // A small practice of January and February 2017, with the program's shared
    // data read from it as the start window reads them. PELKO_SYNTH_TEST_SIZE=default
    // gives the benchmarks' practice of 20,000 patients and 200,000 visits, "large"
    // sixteen times that, for a run by hand.
    void make(int invoices = 0, const QDate& first = QDate(2017, 1, 2))
    {
        const QString size = qEnvironmentVariable("PELKO_SYNTH_TEST_SIZE");
        const int scale = size == QLatin1String("large") ? 16 : 1;
        const bool small = size.isEmpty();
        synth::Options o;
        o.patients = small ? 60 : 20000 * scale;
        o.visits = small ? 240 : 200000 * scale;
        o.first = first;
        o.last = QDate(2017, 2, 28);
        o.invoices = invoices;
        o.seed = 11;
        synth::generate(o);
        core::loadPracticeData();
        core::loadDtpTable();
        core::loadCodeLists();
        core::loadCustomisation();
        core::loadProcedureButtons();
    }
    // The main window on the first visit, all windows of the program at hand.
    reception::prijem* openMain()
    {
        app::installWindows();
        main = ui::window<reception::prijem>();
        main->showWindow();
        EXPECT_TRUE(main->data()->setBookmark(1));
        return main;
    }
    ui::Window* openFromMain(const QString& item, const QString& window)
    {
        testsupport::chooseMenu(main, item);
        ui::Window* w = ui::loadedWindow(window);
        EXPECT_NE(w, nullptr) << qPrintable(window);
        return w;
    }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    reception::prijem* main = nullptr;
};

TEST_F(SyntheticPractice, ItsFirstMonthGivesTheGroupInvoiceAndThePortalFileUnderThePracticesCodes)
{
    make();
    openMain();
    ui::Window* invoices = openFromMain("protetsrn", "protskuprac");
    testsupport::typeInto(invoices, "Text5", "17");
    testsupport::typeInto(invoices, "Text4", "7011");
    // Month, limit, a CD for the insurer, the settlement date; no copies, no medium.
    dialogs.input("012017").input("20000").input("1").input("31.01.17").input("0").input("").input("0");
    testsupport::chooseMenu(invoices, "kreskuprac");

    db::Database pelko("Pelko.mdb");
    const auto group = pelko.rows("SELECT Broj, IznosUkupno FROM ProtSkupRacuni WHERE Pacijent = 'SKUPNI DTP 012017'");
    ASSERT_EQ(group.size(), 1u) << qPrintable(dialogs.texts().join("\n"));
    const double total = pelko.scalar("SELECT total(round(Cijena * Kol, 2)) FROM Ladice WHERE RnBr = '012017'").toDouble();
    EXPECT_GT(total, 0);
    EXPECT_NEAR(group[0][1].toDouble(), total, 0.005);
    const QString practice = synth::practiceCode;
    const QStringList file = linesOf(QDir("Arhiva/HZZO").filePath("DTP_" + practice.mid(4, 4) + "7011.P17"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file[0].startsWith("10DTP:" + practice + ":DEMO Ordinacija")) << qPrintable(file[0]);
    EXPECT_TRUE(file[0].contains(":1234567:")) << qPrintable(file[0]);  // the doctor's code
    EXPECT_TRUE(file[0].endsWith(QString::number(total, 'f', 2) + ":")) << qPrintable(file[0]);
    for (const QString& line : file.mid(1)) EXPECT_TRUE(line.startsWith("11DTP:" + practice + ":")) << qPrintable(line);

    ui::unload(invoices);
    main->showWindow();
    dialogs.input("012017");
    testsupport::chooseMenu(main, "mjizvport");
    const QStringList report = linesOf(QDir("Arhiva/HZZO").filePath(practice + "_mjizv_012017.unl"));
    ASSERT_FALSE(report.isEmpty()) << qPrintable(dialogs.texts().join("\n"));
    // The header names the practice, the regional office and the doctor.
    EXPECT_TRUE(report[0].startsWith("00")) << qPrintable(report[0]);
    for (const char* code : {"123456789", "041", "1234567"})
        EXPECT_TRUE(report[0].split(':').contains(code)) << code << ' ' << qPrintable(report[0]);
    EXPECT_GT(report.size(), 20);
}

TEST_F(SyntheticPractice, ThePrivateInvoiceTheOfferAndTheOldProstheticInvoiceTakeAnItem)
{
    make();
    openMain();
    db::Database pelko("Pelko.mdb");
    for (const auto& [item, window, documents, lines] :
         {std::tuple{"privracun", "privrac", "PrivatniRacuni", "PrivatniRacuni2"},
          std::tuple{"ponudrac", "ponuda", "Ponude", "Ponude2"}}) {
        SCOPED_TRACE(window);
        ui::Window* w = openFromMain(item, window);
        testsupport::press(w, "Command3");
        // A procedure, then a drug, each by the add button on its page.
        for (int page : {0, 1}) {
            w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(page);
            testsupport::press(w, "Command2");
        }
        const auto items =
            pelko.rows(QStringLiteral("SELECT Sifra, Cijena, Kol FROM %1 ORDER BY ID").arg(QString::fromLatin1(lines)));
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(pelko.scalar("SELECT Cijena FROM PrivatniPostupci WHERE Sifra = ?", {items[0][0]}).toDouble(),
                  items[0][1].toDouble());
        EXPECT_EQ(pelko.scalar("SELECT Cijena FROM Lijekovi WHERE Sifra = ?", {items[1][0]}).toDouble(),
                  items[1][1].toDouble());
        EXPECT_GT(items[0][1].toDouble(), 0);
        EXPECT_GT(items[1][1].toDouble(), 0);
        EXPECT_DOUBLE_EQ(
            pelko.scalar(QStringLiteral("SELECT Iznos FROM %1").arg(QString::fromLatin1(documents))).toDouble(),
            items[0][1].toDouble() + items[1][1].toDouble());
        testsupport::chooseMenu(w, "povr");
    }

    ui::Window* w = openFromMain("protetsracstar", "protrac");
    testsupport::press(w, "Command3");
    testsupport::press(w, "Command2");
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM ProtRacuni2").toInt(), 1);
    const auto amounts = pelko.rows("SELECT VrBodaDr, VrBodaTehn, IznosUkupno FROM ProtRacuni");
    ASSERT_EQ(amounts.size(), 1u);
    EXPECT_EQ(amounts[0][0].toDouble(), 6.5);
    EXPECT_EQ(amounts[0][1].toDouble(), 6.5);
    EXPECT_GT(amounts[0][2].toDouble(), 0);
    EXPECT_TRUE(dialogs.shown().empty()) << qPrintable(dialogs.texts().join("\n"));
}

TEST_F(SyntheticPractice, ItsInvoicesStoreTheTotalsOfTheirItemsWithNoCodeTwice)
{
    // Five months with invoices of the three kinds, group invoices from January.
    make(100, QDate(2016, 10, 3));
    db::Database pelko("Pelko.mdb");
    const auto kinds = pelko.rows(
        "SELECT sum(substr(Pacijent, 1, 11) = 'SKUPNI DTP '), sum(substr(Pacijent, 1, 5) = 'OS.R:'), count(*) FROM ProtSkupRacuni");
    ASSERT_GE(kinds[0][0].toInt(), 1);
    ASSERT_GE(kinds[0][1].toInt(), 10);
    ASSERT_EQ(kinds[0][2].toInt(), 100);

    auto mismatches = [&](const char* sql) {
        QStringList out;
        for (const auto& r : pelko.rows(QString::fromLatin1(sql)))
            if (std::abs(r[1].toDouble() - r[2].toDouble()) > 0.005)
                out << QStringLiteral("%1: %2 <> %3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out.join('\n').toStdString();
    };
    // Group invoices: the drawer items they mark.
    EXPECT_EQ(mismatches("SELECT r.Broj || '/' || r.God, r.IznosUkupno, (SELECT total(round(l.Cijena * l.Kol, 2)) "
                         "FROM Ladice l WHERE 'SKUPNI DTP ' || l.RnBr = r.Pacijent) FROM ProtSkupRacuni r "
                         "WHERE substr(r.Pacijent, 1, 11) = 'SKUPNI DTP '"),
              "");
    // Personal invoices: procedures in the total, drugs apart.
    EXPECT_EQ(mismatches("SELECT r.Broj || '/' || r.God, r.IznosUkupno, (SELECT total(Cijena * Kol) FROM "
                         "ProtSkupRacuni3 WHERE IDRac = r.ID AND Tip = 1) FROM ProtSkupRacuni r "
                         "WHERE substr(r.Pacijent, 1, 5) = 'OS.R:'"),
              "");
    EXPECT_EQ(mismatches("SELECT r.Broj || '/' || r.God, coalesce(r.IznosGlavarina, 0), (SELECT total(Cijena * Kol) "
                         "FROM ProtSkupRacuni3 WHERE IDRac = r.ID AND Tip = 2) FROM ProtSkupRacuni r "
                         "WHERE substr(r.Pacijent, 1, 5) = 'OS.R:'"),
              "");
    // Prosthetic invoices of plain works: the doctor's and the technician's prices.
    EXPECT_EQ(mismatches("SELECT r.Broj || '/' || r.God, r.IznosUkupno, (SELECT total(round((p.CijenaDr + "
                         "p.CijenaTehn) * i.Kol, 2)) FROM ProtSkupRacuni2 i JOIN ProtRadDTPN p ON p.ID = (SELECT "
                         "min(ID) FROM ProtRadDTPN WHERE DTP = i.Sifra) WHERE i.IDRac = r.ID) FROM ProtSkupRacuni r "
                         "WHERE substr(r.Pacijent, 1, 11) <> 'SKUPNI DTP ' AND substr(r.Pacijent, 1, 5) <> 'OS.R:' AND NOT EXISTS "
                         "(SELECT 1 FROM ProtSkupRacuni2 WHERE IDRac = r.ID AND Sifra IN ('DM615', 'DM616', "
                         "'DM713', 'DM714'))"),
              "");
    EXPECT_GT(pelko.scalar("SELECT count(*) FROM ProtSkupRacuni WHERE IznosUkupno > 0 AND substr(Pacijent, 1, "
                           "11) <> 'SKUPNI DTP ' AND substr(Pacijent, 1, 5) <> 'OS.R:'")
                  .toInt(),
              10);
    // A printed invoice carries its insurer record's mark, and every one the prefix.
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM ProtSkupRacuni WHERE (Ispis <> 0) <> (coalesce(IdSloga, '') = '10') "
                           "OR PredbrojRac <> '1/1'")
                  .toInt(),
              0);
    for (const char* items : {"ProtSkupRacuni2", "ProtSkupRacuni3"})
        EXPECT_EQ(pelko.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 GROUP BY IDRac, Sifra "
                                              "HAVING count(*) > 1)")
                                   .arg(QString::fromLatin1(items)))
                      .toInt(),
                  0)
            << items;
}

}  // namespace
