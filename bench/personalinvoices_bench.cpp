// Personal invoices on a synthetic practice of 20,000 patients and 200,000 visits
// with about 6,000 invoices of the three kinds (a fifth of them personal, five
// items each): creating a personal invoice with the visit's 16 slots copied in,
// adding one item, the totals query against raw SQLite's SUM over the same items,
// a batch of 100 personal invoices printed by number onto the recording printer,
// and the personal export of 300 listed invoices out of a year of 5,000 personal
// invoices of 5 items (the file written, no medium, no letter) against raw SQLite
// reading the same rows.
//
// The practice is made once in /tmp/pelko_bench_personal (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "invoices/files/insurerfile.h"
#include "invoices/personalinvoice.h"
#include "invoices/protskuprac.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "startup/prilagodba.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);
const int kInvoices = benchpractice::sized(6000);
// The personal invoices of the exported year.
const int kExportInvoices = benchpractice::sized(5000);
const QStringList kCodes = {"DM001", "DM002", "DM010", "DM030", "DM040", "DM050", "DM001", "DM002",
                            "DM010", "DM030", "DM040", "DM050", "DM001", "DM002", "DM010", "DM030"};

benchpractice::ListedAnswers answers;
benchpractice::NoLauncher launcher;
std::shared_ptr<print::RecordingPrinter> printer;

// The main window's current visit: a convention patient with 16 procedure slots.
class Visit : public ui::Window {
public:
    Visit() : ui::Window(QStringLiteral("prijem"))
    {
        for (int i = 0; i <= 3; ++i)
            ui::make<QLabel>(this, QStringLiteral("Label2(%1)").arg(i));
        ui::make<QLineEdit>(this, QStringLiteral("Text6"))->setText(QStringLiteral("K02.1"));
        ui::make<QLineEdit>(this, QStringLiteral("Text4(0)"));
        for (int i = 0; i < 32; ++i)
            ui::make<QLabel>(this, QStringLiteral("Lb1(%1)").arg(i))
                ->setText(i < 16 ? kCodes[i] : QString::number(1 + i % 3));
        ctl(QStringLiteral("Label2(3)"))->setProperty("text", QStringLiteral("8"));
    }
};

invoices::protskuprac* window()
{
    static invoices::protskuprac* w = nullptr;
    if (w) return w;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_personal")), kPatients, kVisits);
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        if (pelko.scalar(QStringLiteral("SELECT count(*) FROM ProtSkupRacuni WHERE God < 2020")).toInt() != kInvoices)
            synth::fillInvoices(pelko, kInvoices, 5, QDate(2013, 4, 1), QDate(2017, 12, 29), 1);
    }
    answers.cancelledQuestion = QStringLiteral("Želite li ispisati");
    ui::setDialogs(&answers);
    ui::setLauncher(&launcher);
    printer = benchpractice::installRecordingPrinter(QStringLiteral("Probni pisač"));
    ui::registerWindow<Visit>(QStringLiteral("prijem"));
    ui::windowByName(QStringLiteral("prijem"));
    core::PatientData& p = core::state().patientData;
    p[core::PatientData::Surname] = QStringLiteral("MÜLLER");
    p[core::PatientData::FirstName] = QStringLiteral("HANS");
    p[core::PatientData::InsuranceCategory] = QStringLiteral("H");
    p[core::PatientData::ConventionCountry] = QStringLiteral("DEU");
    p[core::PatientData::ConventionNumber] = QStringLiteral("EU123");
    p[core::PatientData::ConventionIndicator] = QStringLiteral("1");
    p[core::PatientData::Mbo] = QStringLiteral("123456789");
    ui::window<startup::prilagodba>()->ctl<QLineEdit>(QStringLiteral("Text1(0)"))->setText(QStringLiteral("1"));
    invoices::installInvoiceWindow();
    w = ui::window<invoices::protskuprac>();
    w->showWindow();
    w->Frame4->setVisible(true);
    w->Text21->setText(QStringLiteral("05.03.17"));
    return w;
}

void removeBenchInvoices()
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni3 WHERE IDRac IN (SELECT ID FROM ProtSkupRacuni WHERE "
                              "Pacijent = 'OS.R: MÜLLER HANS')"));
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni WHERE Pacijent = 'OS.R: MÜLLER HANS'"));
}

// "Kreiraj novi osobni račun" with OK to the copy question: the number drawn, the
// header written, the register read again and 16 slots (six codes) copied.
void BM_CreateWithSixteenSlots(benchmark::State& state)
{
    auto* w = window();
    for (auto _ : state)
        w->Command23->click();
    state.counters["items"] = double(w->Data5->rowCount());
    removeBenchInvoices();
    w->Data1->refresh();
}
BENCHMARK(BM_CreateWithSixteenSlots)->Unit(benchmark::kMillisecond)->Iterations(100);

// Command22 on an invoice of the register: one new item (a new date each time),
// the item list and the totals written.
void BM_AddOneItem(benchmark::State& state)
{
    auto* w = window();
    w->Command23->click();
    w->Data4->findFirst(QStringLiteral("Sifra = ?"), {QStringLiteral("DM002")});
    QDate d(2017, 1, 1);
    for (auto _ : state) {
        state.PauseTiming();
        w->Text21->setText(d.toString(QStringLiteral("dd.MM.yy")));
        d = d.addDays(1);
        state.ResumeTiming();
        w->Command22->click();
    }
    state.counters["items"] = double(w->Data5->rowCount());
    removeBenchInvoices();
    w->Data1->refresh();
}
BENCHMARK(BM_AddOneItem)->Unit(benchmark::kMillisecond)->Iterations(200);

// The totals of one invoice per kind: the program's query, and raw SQLite summing
// the same items.
qint64 someInvoice()
{
    window();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    return pelko.scalar(QStringLiteral("SELECT max(IDRac) FROM ProtSkupRacuni3")).toInt();
}
void BM_Totals_layer(benchmark::State& state)
{
    const qint64 id = someInvoice();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (auto _ : state)
        benchmark::DoNotOptimize(invoices::personalInvoiceTotals(pelko, id));
}
void BM_Totals_raw(benchmark::State& state)
{
    const qint64 id = someInvoice();
    benchpractice::Raw raw;
    for (auto _ : state) {
        double sums[2] = {0, 0};
        for (int kind = 1; kind <= 2; ++kind) {
            sqlite3_stmt* s = raw.st("SELECT sum(Cijena * Kol) FROM ProtSkupRacuni3 WHERE IDRac = ? AND Tip = ?");
            sqlite3_bind_int64(s, 1, id);
            sqlite3_bind_int(s, 2, kind);
            if (sqlite3_step(s) == SQLITE_ROW)
                sums[kind - 1] = sqlite3_column_double(s, 0);
        }
        benchmark::DoNotOptimize(sums);
    }
}
PELKO_TWIN(BM_Totals);

// A batch of 100 personal invoices of 2016 printed by number into one job on the
// recording printer (each looked up, its items bound, totals, register refresh,
// form and page drawn, the row stored), the job then ended.
void BM_PrintBatchOfHundred(benchmark::State& state)
{
    auto* w = window();
    QStringList numbers;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        for (const auto& r : pelko.rows(QStringLiteral("SELECT Broj FROM ProtSkupRacuni WHERE God = 2016 AND "
                                                       "Pacijent LIKE 'OS.R*' ORDER BY Broj LIMIT 100")))
            numbers << r[0].toString();
    }
    w->Text5->setText(QStringLiteral("16"));
    w->Data1->updateRecord();
    for (auto _ : state) {
        printer->clear();
        for (const QString& n : numbers)
            w->printPersonalInvoiceByNumber(n);
        print::endDocumentAndReturn();
    }
    state.counters["invoices"] = double(numbers.size());
    state.counters["texts"] = double(printer->texts().size());
}
BENCHMARK(BM_PrintBatchOfHundred)->Unit(benchmark::kMillisecond)->Iterations(5);

// A year (2019) of 5,000 personal invoices of 5 items (16 times as many in the
// large practice), made once.
constexpr int kExportYear = 2019;
void fillExportYear()
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    if (pelko.scalar(QStringLiteral("SELECT count(*) FROM ProtSkupRacuni WHERE God = ?"), {kExportYear}).toInt() == kExportInvoices)
        return;
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni3 WHERE IDRac IN (SELECT ID FROM ProtSkupRacuni WHERE God = ?)"),
               {kExportYear});
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni WHERE God = ?"), {kExportYear});
    db::Statement header(pelko, QStringLiteral(
        "INSERT INTO ProtSkupRacuni (God, Broj, Pacijent, Datum, Dg, DrzavaKonvencije, BrojKonvencije, "
        "IndikatorKonvencije, IDPac, BrojOsobnogR, PrezimePac, ImePac, MBO, IznosUkupno, IznosGlavarina, Ispis) "
        "VALUES (?, ?, 'OS.R: MÜLLER HANS', '15.03.19', 'K02.1', 'DEU', 'EU123', '1', 8, ?, 'MÜLLER', 'HANS', "
        "'123456789', 200, 0, -1)"));
    db::Statement item(pelko, QStringLiteral("INSERT INTO ProtSkupRacuni3 (IDRac, Datum, Sifra, Cijena, Kol, "
                                             "OznakaStavke, Tip) VALUES (?, '2019-03-15', ?, 40, 1, 'P', 1)"));
    for (int n = 1; n <= kExportInvoices; ++n) {
        header.reset();
        header.bindAll({kExportYear, n, QStringLiteral("%1/1/1/19").arg(n)});
        header.step();
        const qint64 id = pelko.lastInsertRowId();
        for (int k = 0; k < 5; ++k) {
            item.reset();
            item.bindAll({id, kCodes[k]});
            item.step();
        }
    }
    tx.commit();
}

// The export of 300 invoices (the range "1000-1299") to the file, without medium or letter.
void BM_ExportThreeHundred_layer(benchmark::State& state)
{
    auto* w = window();
    fillExportYear();
    w->Text5->setText(QStringLiteral("19"));
    w->Text4->setText(QStringLiteral("9993"));
    QDir(QStringLiteral("Arhiva/HZZO")).removeRecursively();
    for (auto _ : state) {
        answers.inputs = {QStringLiteral("1000-1299"), QString(), QStringLiteral("15.03.2019"), QString()};
        answers.next = 0;
        w->exportPersonalInvoices();
    }
    state.counters["bytes"] = double(QFileInfo(QStringLiteral("Arhiva/HZZO/") +
                                               invoices::files::insurerInvoiceFileName(
                                                   core::state().practiceData.text(13), QStringLiteral("9993"),
                                                   QStringLiteral("19")))
                                         .size());
    QDir(QStringLiteral("Arhiva/HZZO")).removeRecursively();
}
// Raw SQLite reading the same rows: each listed number's last row of the year
// through the year's index, and its items.
void BM_ExportThreeHundred_raw(benchmark::State& state)
{
    window();
    fillExportYear();
    benchpractice::Raw raw;
    for (auto _ : state) {
        qint64 bytes = 0;
        for (int number = 1000; number <= 1299; ++number) {
            sqlite3_stmt* h = raw.st("SELECT * FROM ProtSkupRacuni WHERE God = ? AND Broj = ? ORDER BY ID DESC LIMIT 1");
            sqlite3_bind_int(h, 1, kExportYear);
            sqlite3_bind_int(h, 2, number);
            if (sqlite3_step(h) != SQLITE_ROW) continue;
            for (int c = 0; c < sqlite3_column_count(h); ++c)
                bytes += sqlite3_column_bytes(h, c);
            const qint64 id = sqlite3_column_int64(h, 0);
            sqlite3_reset(h);
            sqlite3_stmt* s = raw.st("SELECT * FROM ProtSkupRacuni3 WHERE IDRac = ? ORDER BY ID");
            sqlite3_bind_int64(s, 1, id);
            bytes += benchpractice::Raw::drain(s);
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ExportThreeHundred_layer)->Name("BM_ExportThreeHundred/layer")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ExportThreeHundred_raw)->Name("BM_ExportThreeHundred/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
