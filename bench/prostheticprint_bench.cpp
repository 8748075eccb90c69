// Prosthetic invoices on a synthetic practice of 20,000 patients and 200,000 visits
// with a year of about 3,000 prosthetic invoices of ten items (3,950 invoices of
// the three kinds): one portal batch of 30 stored invoices printed by number onto
// the recording printer (one job, ended once), the insurer record that printing
// stores for an invoice of 20 items, and the insurer file of a batch of 30.
//
// The practice is made once in /tmp/pelko_bench_prostheticprint (or
// $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "invoices/files/insurerfile.h"
#include "invoices/files/prostheticfile.h"
#include "invoices/invoicecolumns.h"
#include "invoices/prostheticprint.h"
#include "invoices/prostheticprintout.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPatients = 20000;
constexpr int kVisits = 200000;
constexpr int kInvoices = 3950;

std::shared_ptr<print::RecordingPrinter> printer;
qint64 twentyItems = 0;

db::Database& practice()
{
    static std::unique_ptr<db::Database> pelko;
    if (pelko)
        return *pelko;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_prostheticprint")), kPatients, kVisits);
    pelko = std::make_unique<db::Database>(QStringLiteral("Pelko.mdb"));
    if (pelko->scalar(QStringLiteral("SELECT count(*) FROM ProtSkupRacuni")).toInt() != kInvoices + 1) {
        synth::fillInvoices(*pelko, kInvoices, 10, QDate(2017, 1, 2), QDate(2017, 12, 29), 1);
        // The columns that an earlier print stored.
        pelko->exec(QStringLiteral(
            "UPDATE ProtSkupRacuni2 SET Rezerva4 = 'P035', Rezerva5 = Sifra, Rezerva6 = '1.00', Rezerva7 = '52.00', "
            "Rezerva8 = '1.50', Rezerva9 = 'Naziv postupka', Rezerva10 = 'P035', Rezerva11 = 'DL021', "
            "Rezerva12 = '1.00', Rezerva13 = '52.00', Rezerva14 = '3.00', Rezerva15 = 'Laboratorijski rad'"));
        pelko->exec(QStringLiteral("UPDATE ProtSkupRacuni SET BrojDopunskogR = BrojOsobnogR, Dopunsko = -1 "
                                   "WHERE ID % 3 = 0"));
        pelko->exec(QStringLiteral("INSERT INTO ProtSkupRacuni (Broj, God, Pacijent, Datum, DatumOd, DatumDo, IDPac) "
                                   "VALUES (9999, 2017, 'HORVAT IVO', '15.03.17', '10.01.17', '10.01.17', 1)"));
        const qint64 id = pelko->lastInsertRowId();
        for (int i = 0; i < 20; ++i)
            pelko->exec(QStringLiteral("INSERT INTO ProtSkupRacuni2 (IDRac, Sifra, Kol) "
                                       "SELECT ?, DTP, 1 FROM ProtRadDTPN ORDER BY ID LIMIT 1 OFFSET ?"),
                        {id, i % 11});
    }
    twentyItems = pelko->scalar(QStringLiteral("SELECT ID FROM ProtSkupRacuni WHERE Broj = 9999")).toInt();
    printer = std::make_shared<print::RecordingPrinter>(QStringLiteral("HP LaserJet"));
    print::PrinterHub::instance().install({printer}, 0);
    return *pelko;
}

void BM_ThirtyInvoicesByNumber(benchmark::State& state)
{
    db::Database& pelko = practice();
    std::vector<int> numbers;
    for (const auto& r : pelko.rows(QStringLiteral("SELECT Broj FROM ProtSkupRacuni WHERE God = 2017 AND "
                                                   "substr(Pacijent, 1, 6) <> 'SKUPNI' AND substr(Pacijent, 1, 4) <> 'OS.R' "
                                                   "AND Broj < 9999 ORDER BY Broj LIMIT 30 OFFSET 900")))
        numbers.push_back(int(r[0].toInt()));
    for (auto _ : state) {
        printer->clear();
        for (int n : numbers)
            invoices::printProstheticInvoiceByNumber(pelko, n, 17, core::state().practiceData);
        print::endDocumentAndReturn();
    }
    state.counters["invoices"] = double(numbers.size());
}
BENCHMARK(BM_ThirtyInvoicesByNumber)->Unit(benchmark::kMillisecond);

void BM_InsurerRecordOfTwentyItems(benchmark::State& state)
{
    db::Database& pelko = practice();
    invoices::PrintFields f;
    f.datum = QStringLiteral("15.03.17");
    f.datumOd = f.datumDo = QStringLiteral("10.01.17");
    f.certificate = QStringLiteral("083/12345678");
    f.dg = QStringLiteral("K08.1");
    f.kat = QStringLiteral("O");
    const invoices::PrintInvoice inv{9999, QStringLiteral("1/1"), QStringLiteral("15.03.17"), QStringLiteral("K08.1"),
                                     1234.5, 250.5, 0, 78};
    const invoices::PrintPatient p{QStringLiteral("HORVAT"), QStringLiteral("IVO"), QStringLiteral("123456789"), {},
                                   QStringLiteral("O"), QStringLiteral("Ilica 1"), QStringLiteral("Zagreb")};
    for (auto _ : state) {
        const invoices::StoredRecord r =
            invoices::storeProstheticInsurerRecord(pelko, twentyItems, f, inv, p, core::state().practiceData);
        benchmark::DoNotOptimize(r.written);
    }
}
BENCHMARK(BM_InsurerRecordOfTwentyItems)->Unit(benchmark::kMillisecond);

}  // namespace

void BM_BatchFileOfThirty(benchmark::State& state)
{
    db::Database& pelko = practice();
    QStringList slotTexts;
    for (const auto& r : pelko.rows(QStringLiteral("SELECT Broj FROM ProtSkupRacuni WHERE God = 2017 AND "
                                                   "substr(Pacijent, 1, 6) <> 'SKUPNI' AND substr(Pacijent, 1, 4) <> 'OS.R' "
                                                   "AND IdSloga = '10' AND Broj < 9999 ORDER BY Broj LIMIT 30 OFFSET 1500")))
        slotTexts << r[0].toString();
    qint64 bytes = 0;
    for (auto _ : state) {
        const invoices::files::ProstheticBatch batch = invoices::files::readProstheticBatch(pelko, slotTexts, 2017);
        invoices::files::InsurerFileWriter writer(invoices::files::prostheticFilesFolder() +
                                                  QStringLiteral("56787022.P17"));
        for (const QStringList& record : batch.records)
            writer.writeInsurerRecord(record);
        if (!batch.refusal.isEmpty() || !writer.close())
            state.SkipWithError("the batch was not written");
        bytes = QFileInfo(writer.path()).size();
    }
    state.counters["invoices"] = double(slotTexts.size());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_BatchFileOfThirty)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
