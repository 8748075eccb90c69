// The work-injury invoice register on the synthetic practice with 10,000 invoices
// and 50,000 items: an activation from the main window, the creation of an
// invoice (F1), the adding of an item (Command2), the print (F12) of a
// work-injury and of a personal invoice, and the insurer file of 900 printed
// invoices with its raw twin.
//
// The practice is made once in /tmp/pelko_bench_injury (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "injuryinvoices/install.h"
#include "injuryinvoices/insurerfilerecords.h"
#include "injuryinvoices/insurerfilerun.h"
#include "injuryinvoices/osrac.h"
#include "injuryinvoices/ozljnaradu.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "reception/prijem.h"
#include "startup/prilagodba.h"

#include <QFile>
#include <QLineEdit>

#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

// The practice sizes go through benchpractice::sized, so a larger run scales them all together;
// 10,000 invoices of kItemsPerInvoice items each give the 50,000 items.
const int kPatients = benchpractice::sized(5000);
const int kVisits = benchpractice::sized(20000);
const int kInvoices = benchpractice::sized(10000);
constexpr int kItemsPerInvoice = 5;

// Installed as the dialogs when the practice is first set up, and put back by BM_InsurerFile_layer
// after it has used its own answers.
benchpractice::AnswerAtOnce answers;

// Fills the work-injury tables once. perYear is a tenth of the invoices, so invoice i gets number
// i % perYear + 1 and year 2016 + i / perYear; with 10,000 invoices, i = 2345 gets number 346,
// year 2018 and patient 2346. Each invoice gets five items coded 91100 to 91104.
void fillInvoices()
{
    db::Database pelko("Pelko.mdb");
    // The test is "at least", so a practice that already holds more rows is kept. Those extra rows
    // can come from invoices added by BM_CreateInvoice or from the printed year.
    if (pelko.scalar("SELECT count(*) FROM OZZRacuni").toInt() >= kInvoices) return;
    db::Transaction tx(pelko);
    pelko.exec("DELETE FROM OZZRacuni");
    pelko.exec("DELETE FROM OZZRacuni2");
    // Two procedure codes are added only when the table is empty, so an existing list is not
    // duplicated.
    if (pelko.scalar("SELECT count(*) FROM KonzervativaPostupci").toInt() == 0)
        pelko.exec("INSERT INTO KonzervativaPostupci (Sifra, Bod, Opis) VALUES ('91101', 3, 'Ispun'), ('91404', 3, 'Pregled')");
    db::Statement header(pelko, "INSERT INTO OZZRacuni (Broj, Predbroj, IDPac, Datum, Pacijent, Dg, Iznos, God, "
                                "NoviSlog) VALUES (?, 'ZR', ?, '01.03.20', 'SINTETIČKI PACIJENT', 'S52', 150, ?, 0)");
    db::Statement item(pelko, "INSERT INTO OZZRacuni2 (IDRac, Datum, Sifra, Cijena, Kol, PLM, Bod) "
                              "VALUES (?, '2020-03-01', ?, 30, 1, 'P', 3)");
    const int perYear = kInvoices / 10;
    for (int i = 0; i < kInvoices; ++i) {
        header.reset();
        header.bindAll({i % perYear + 1, i % kPatients + 1, 2016 + i / perYear});
        header.step();
        // The header's row id links its five items to it through IDRac.
        const qint64 id = pelko.lastInsertRowId();
        for (int k = 0; k < kItemsPerInvoice; ++k) {
            item.reset();
            item.bindAll({id, QString::number(91100 + k)});
            item.step();
        }
    }
    // Both statements are reset before the commit, so neither is left mid-step when the
    // transaction ends.
    header.reset();
    item.reset();
    tx.commit();
}

// The setup inside the if runs only when firstUse returns true. It fills the invoices, installs
// the dialogs and the register windows, fixes the clock at 10 March 2026 09:00 and sets the point
// value. Every later call goes straight to the main window.
reception::prijem* mainWindow()
{
    if (benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_injury"), kPatients, kVisits)) {
        fillInvoices();
        ui::setDialogs(&answers);
        injuryinvoices::installInjuryInvoiceWindows();
        pclock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        core::state().practiceData[core::PracticeData::PointValue] = 5.45;
    }
    return benchpractice::mainWindowOn(kVisits - 1);
}

// Each benchmark opens the register through this, so the practice and the main window exist first.
injuryinvoices::ozljnaradu* openRegister() { return benchpractice::openOver<injuryinvoices::ozljnaradu>(mainWindow()); }

void BM_Activation(benchmark::State& state)
{
    auto* main = mainWindow();
    auto* w = openRegister();
    benchpractice::timeActivation(state, w, main);
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond)->Iterations(50);

// Each iteration must add exactly one OZZRacuni row. With 50 iterations the count must grow by 50,
// or the run is marked as failed.
void BM_CreateInvoice(benchmark::State& state)
{
    auto* w = openRegister();
    const int before = db::Database("Pelko.mdb").scalar("SELECT count(*) FROM OZZRacuni").toInt();
    for (auto _ : state) {
        w->createInvoice();
        benchmark::DoNotOptimize(w->currentKey());
    }
    if (db::Database("Pelko.mdb").scalar("SELECT count(*) FROM OZZRacuni").toInt() != before + int(state.iterations()))
        state.SkipWithError("no invoice created");
}
BENCHMARK(BM_CreateInvoice)->Unit(benchmark::kMillisecond)->Iterations(50);

// One invoice is created first, so every Command2 click adds an item to that invoice.
void BM_AddItem(benchmark::State& state)
{
    auto* w = openRegister();
    w->createInvoice();
    for (auto _ : state) {
        w->ctl<QPushButton>("Command2")->click();
        benchmark::DoNotOptimize(w->currentKey());
    }
}
BENCHMARK(BM_AddItem)->Unit(benchmark::kMillisecond)->Iterations(50);

// F12 on an invoice of 30 items in the table named (and its items' table), of a
// patient of its own, one copy on the recording printer.
template <class W>
void timePrint(benchmark::State& state, W* w, const QString& table, const QString& surname, const QString& prefix,
               const QString& diagnosis, const QString& law, const QString& copiesBox)
{
    // The recording printer is made once per process, but it is installed in the hub as the only
    // printer on every call, because the other print benchmark calls this too.
    static auto printer = benchpractice::installRecordingPrinter();
    print::PrinterHub::instance().install({printer}, 0);
    // The patient, the invoice (number 999, year 2027) and its 30 items go in within one
    // transaction. Odd k gets code 91101; even k gets 91200 + k, so k = 0 gives 91200 and k = 2
    // gives 91202. The items go into the table named with "2" appended.
    qint64 id = 0;
    {
        db::Database pelko("Pelko.mdb");
        db::Transaction tx(pelko);
        pelko.exec(
            "INSERT INTO Popis (Prezime, Ime, BrojOsigOsobe, SifraIspostave, KatOsig, MB, Ulica, Grad) "
            "VALUES (?, 'PACIJENT', '12345678901', '041', 'AO', '123456789', 'Ilica 1', 'Zagreb')",
            {surname});
        const qint64 patient = pelko.lastInsertRowId();
        pelko.exec("INSERT INTO " + table +
                       " (Broj, Predbroj, IDPac, Datum, Pacijent, Dg, God, NoviSlog, "
                       "DatumNastankaOzljede, ZakonOZO) VALUES (999, ?, ?, '10.03.26', ?, ?, 2027, 0, '1003/26', ?)",
                   {prefix, patient, surname + QStringLiteral(" PACIJENT"), diagnosis, law});
        id = pelko.lastInsertRowId();
        for (int k = 0; k < 30; ++k)
            pelko.exec("INSERT INTO " + table +
                           "2 (IDRac, Datum, Sifra, Cijena, Kol, PLM, Bod) "
                           "VALUES (?, '2026-03-10', ?, 16.35, 1, 'P', 3)",
                       {id, k % 2 ? QStringLiteral("91101") : QString::number(91200 + k)});
        tx.commit();
    }
    // Refreshing makes the new row visible to the data control, and findFirst makes it the current
    // invoice that F12 prints.
    w->Data2()->refresh();
    w->Data2()->findFirst("ID = ?", {id});
    // The copies box on the settings window is set to "1", so each F12 ends exactly one document;
    // the check after the loop relies on that.
    ui::window<startup::prilagodba>()->ctl<QLineEdit>(copiesBox)->setText("1");
    const int before = printer->documentsEnded();
    for (auto _ : state) {
        w->printInvoice();
        benchmark::DoNotOptimize(printer->documentsEnded());
    }
    if (printer->documentsEnded() - before != int(state.iterations())) state.SkipWithError("not printed");
}

// F12 on a work-injury invoice: the checks, the insurer record and the printout.
void BM_Print(benchmark::State& state)
{
    // Work-injury register: table OZZRacuni, prefix ZR, diagnosis S52, law "2", copies box
    // Text1(2).
    timePrint(state, openRegister(), QStringLiteral("OZZRacuni"), QStringLiteral("TISKANI"), QStringLiteral("ZR"),
              QStringLiteral("S52"), QStringLiteral("2"), QStringLiteral("Text1(2)"));
}
BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond)->Iterations(30);

// F12 on a personal accident invoice: the checks, the insurer record filled once,
// the amount split and the printout.
void BM_PrintPersonal(benchmark::State& state)
{
    // Personal invoices: the osrac window over the main window, table OsobniRacuni, prefix OS,
    // diagnosis S02, law "3", copies box Text1(0).
    timePrint(state, benchpractice::openOver<injuryinvoices::osrac>(mainWindow()), QStringLiteral("OsobniRacuni"),
              QStringLiteral("OSOBNI"), QStringLiteral("OS"), QStringLiteral("S02"), QStringLiteral("3"),
              QStringLiteral("Text1(0)"));
}
BENCHMARK(BM_PrintPersonal)->Unit(benchmark::kMillisecond)->Iterations(30);

constexpr int kFileYear = 2031;
constexpr int kFileInvoices = 900;

// 900 printed invoices of five items in one business year, with their records.
void fillPrintedYear()
{
    // Runs once per practice: a year that already holds 900 invoices is left as it is.
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM OZZRacuni WHERE God = ?", {kFileYear}).toInt() >= kFileInvoices) return;
    db::Transaction tx(pelko);
    // Nine fixed columns, with IDPac 1 and Ispisan 1, plus the bound Zapis1 to Zapis41. The marks
    // list is kept parallel, so the parameters bind as Broj, God, then Zapis1 to Zapis41.
    QStringList headerColumns{"Broj", "Predbroj", "IDPac", "Datum", "Pacijent", "Iznos", "God", "NoviSlog", "Ispisan"};
    QStringList marks{"?", "'ZR'", "1", "'10.03.31'", "'ŠIMIĆ ĐURĐA'", "150", "?", "0", "1"};
    for (int i = 1; i <= 41; ++i) {
        headerColumns << QString("Zapis%1").arg(i);
        marks << "?";
    }
    const QString insertHeader =
        "INSERT INTO OZZRacuni (" + headerColumns.join(',') + ") VALUES (" + marks.join(',') + ")";
    QStringList itemColumns{"IDRac", "Datum", "Sifra", "Cijena", "Kol", "PLM", "Bod"};
    QStringList itemMarks{"?", "'2031-03-10'", "'91101'", "30", "1", "'P'", "3"};
    for (int i = 1; i <= 11; ++i) {
        itemColumns << QString("Zapis%1").arg(i);
        itemMarks << "?";
    }
    const QString insertItem =
        "INSERT INTO OZZRacuni2 (" + itemColumns.join(',') + ") VALUES (" + itemMarks.join(',') + ")";
    for (int n = 1; n <= kFileInvoices; ++n) {
        // Zero-padded to four digits, so n = 7 gives "ZR0007" and n = 900 gives "ZR0900".
        const QString number = QString("ZR%1").arg(n, 4, 10, QChar('0'));
        db::Params h{n, kFileYear};
        for (int i = 1; i <= 41; ++i)
            h.push_back(i == 4 || i == 8 ? db::Value(number) : i % 5 == 0 ? db::Value() : db::Value(QString("P%1").arg(i)));
        pelko.exec(insertHeader, h);
        const qint64 id = pelko.lastInsertRowId();
        for (int k = 0; k < 5; ++k) {
            db::Params it{id};
            // Each of the five items binds Zapis1 to Zapis11, with Zapis4 NULL and the others "S"
            // plus the index.
            for (int i = 1; i <= 11; ++i) it.push_back(i == 4 ? db::Value() : db::Value(QString("S%1").arg(i)));
            pelko.exec(insertItem, it);
        }
    }
    tx.commit();
}

// The answers of one run: the year, "1-900", the file number, the date, no
// medium, no letter.
class FileRunAnswers : public benchpractice::AnswerAtOnce {
public:
    // Answers the run's input boxes strictly in order. After the fifth, every further input gets
    // an empty string. defaultText keeps whatever date the dialog offers.
    QString input(const QString&, const QString&, const QString& defaultText) override
    {
        // "1-900" fills the list, so no further number is asked.
        const QString answers[] = {QString::number(kFileYear), "1-900", "1", defaultText, "4"};
        return next_ < 5 ? answers[next_++] : QString();
    }
    // Every message box during the file run is answered Cancel.
    ui::Answer message(const QString&, const ui::MessageOptions&) override { return ui::Answer::Cancel; }
    // Must be called before each run, or the second run would get only empty answers.
    void reset() { next_ = 0; }

private:
    int next_ = 0;
};

// The file must have at least 900 × 6 × 20 = 108,000 bytes: six lines (a header and five items)
// per invoice, at 20 bytes or more each. Its name is built from four characters of the practice
// code, starting at the fifth.
void BM_InsurerFile_layer(benchmark::State& state)
{
    mainWindow();
    fillPrintedYear();
    FileRunAnswers run;
    ui::setDialogs(&run);
    for (auto _ : state) {
        run.reset();
        injuryinvoices::writeInsurerFile(injuryinvoices::workInjuryFileKind());
    }
    ui::setDialogs(&answers);
    if (QFile("Arhiva/ZZR/" + core::state().practiceData.text(core::PracticeData::PracticeCode).mid(4, 4) +
              "0001.P26")
            .size() < 900 * 6 * 20)
        state.SkipWithError("no file");
}

// The same rows read by raw SQLite, made into the file's lines and written in one piece.
void BM_InsurerFile_raw(benchmark::State& state)
{
    mainWindow();
    fillPrintedYear();
    benchpractice::Raw raw;
    for (auto _ : state) {
        QByteArray out;
        std::vector<std::pair<qint64, QByteArray>> headers;
        // All headers are read, in the order of Broj then ID, before any item statement runs. Each
        // line is the 41 columns 12 to 52, each followed by ':'.
        sqlite3_stmt* h = raw.st("SELECT * FROM OZZRacuni WHERE God = 2031 ORDER BY Broj, ID");
        while (sqlite3_step(h) == SQLITE_ROW) {
            QByteArray line;
            for (int c = 12; c <= 52; ++c) {
                line += reinterpret_cast<const char*>(sqlite3_column_text(h, c));
                line += ':';
            }
            headers.push_back({sqlite3_column_int64(h, 0), line + "\r\n"});
        }
        for (const auto& [id, line] : headers) {
            out += line;
            sqlite3_stmt* it = raw.st("SELECT * FROM OZZRacuni2 WHERE IDRac = ? ORDER BY ID");
            sqlite3_bind_int64(it, 1, id);
            // Each item line is the eleven columns 8 to 18, each followed by ':', and ends with
            // CRLF.
            while (sqlite3_step(it) == SQLITE_ROW) {
                for (int c = 8; c <= 18; ++c) {
                    out += reinterpret_cast<const char*>(sqlite3_column_text(it, c));
                    out += ':';
                }
                out += "\r\n";
            }
        }
        // The whole buffer is written in one write to raw_twin.P26 in the current folder.
        QFile f("raw_twin.P26");
        f.open(QIODevice::WriteOnly);
        f.write(out);
        f.close();
        benchmark::DoNotOptimize(out.size());
    }
}
PELKO_TWIN(BM_InsurerFile);

// Twenty openings of the work-injury register from the main window, each after it
// was unloaded and freed.
void BM_TwentyOpenings(benchmark::State& state)
{
    // The first opening sets up the practice and the main window before the twenty timed openings.
    openRegister();
    benchpractice::twentyOpenings<injuryinvoices::ozljnaradu>(state, [] { openRegister(); });
}
BENCHMARK(BM_TwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
