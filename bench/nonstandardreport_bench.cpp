// The period report of non-standard procedures over a year of 5,000 register rows,
// from the query to the end of the document on a recording printer.
#include "benchpractice.h"
#include "app/allschemas.h"

#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/recordingprinter.h"
#include "procedures/nonstandardreport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_NonStandardReportOverAYear(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    app::declareAllTables();
    synth::Options o;
    o.patients = 200;
    o.visits = 0;
    synth::generate(o);
    db::Database d("Pelko.mdb");
    {
        db::Transaction tx(d);
        const QDate first(2023, 1, 1);
        const char* const texts[] = {"Izbjeljivanje zuba 11 i 21", "Estetska ljuskica 12", "Keramička krunica 36",
                                     "Inlay kompozitni 46", "ab", ""};
        for (int i = 0; i < 5000; ++i)
            d.exec("INSERT INTO IzvanstandPostupci (IDPac, Datum, Prezime, Ime, DatRodj, MBO, Postupak1, Postupak2, "
                   "Postupak3, Postupak4, Postupak5, Iznos) VALUES (?, ?, ?, ?, '1980-05-07', '123456789', ?, ?, ?, "
                   "'', '', ?)",
                   {1 + i % 200, fmt::isoDate(first.addDays(i % 365)), QString("PREZIME%1").arg(i % 200),
                    QString("IME"), texts[i % 4], texts[(i + 1) % 6], texts[(i + 3) % 6], 50.0 + i % 17});
        tx.commit();
    }
    print::RecordingPrinter printer;
    size_t ops = 0;
    for (auto _ : state) {
        printer.clear();
        const auto rows = procedures::nonStandardRows(d, QDate(2023, 1, 1), QDate(2023, 12, 31));
        procedures::drawNonStandardReport(printer, rows, QDate(2023, 1, 1), QDate(2023, 12, 31));
        printer.endDoc();
        ops = printer.ops().size();
        benchmark::DoNotOptimize(ops);
    }
    state.counters["ops"] = double(ops);
}
BENCHMARK(BM_NonStandardReportOverAYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
