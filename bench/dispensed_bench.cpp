// The dispensed e-prescriptions window over 100,000 e-prescriptions of 10,000
// patients (sixteen times as many of both with PELKO_BENCH_SIZE=large), each sent, accepted and dispensed, with a drug table of 5,000 drugs:
// the window's activation (the list built, the newest prescription's status and
// dispensings read) and one tick of its poll.
//
// The practice is made once in /tmp/pelko_bench_dispensed (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "prescriptions/install.h"
#include "prescriptions/realiziranirecepti.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kDrugs = 5000;
const int kPrescriptions = benchpractice::sized(100000);
const int kPatients = benchpractice::sized(10000);

QString mbo(int patient) { return QStringLiteral("%1").arg(100000000 + patient); }

void fillPrescriptions()
{
    db::Database kovra("kovradb.mdb");
    // The practice folder outlives a run, so a table that already holds exactly kPrescriptions
    // rows is kept and the costly fill is skipped.
    if (kovra.scalar("SELECT count(*) FROM ReceptHRV").toInt() == kPrescriptions) return;
    db::Database pelko("Pelko.mdb");
    QStringList codes;
    // window() fills the drug table before this runs, so the codes are the drug codes in insertion
    // order; they are then used in turn, one per prescription.
    for (const auto& r : pelko.rows("SELECT Sifra FROM Recepti ORDER BY rowid")) codes << r[0].toString();
    db::Transaction tx(kovra);
    // All six tables are emptied inside the transaction, so a set left at another size is replaced
    // whole rather than topped up.
    for (const char* t : {"ReceptHRV", "ReceptHRVLijekovi", "PorukeZaSlanje", "StatusPoruka", "OReceptHRV",
                          "OReceptHRVLijekovi"})
        kovra.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    db::Statement rx(kovra, "INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, DatumVrijemePropisivanja, "
                            "SifraDijagnoze, IdentifikacijskiBrojPacijenta) VALUES (?, ?, ?, 'K04.0', ?)");
    db::Statement line(kovra, "INSERT INTO ReceptHRVLijekovi (Id, IdReceptHRV, SifraLijekaSupstance, Kolicina) "
                              "VALUES (?, ?, ?, 1)");
    db::Statement queue(kovra, "INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) "
                               "VALUES (?, 'ReceptHRV', ?, 1, ?)");
    db::Statement ack(kovra, "INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES (?, 'Accepted')");
    db::Statement out(kovra, "INSERT INTO OReceptHRV (Id, IdentifikatorRecepta, VrijemeIzdavanjaLijeka, "
                             "InformacijaOIzdavanjuLijeka) VALUES (?, ?, ?, 'Ljekarna')");
    db::Statement outLine(kovra, "INSERT INTO OReceptHRVLijekovi (IdOReceptHRV, SifraLijeka, Kolicina, NacinUpotrebe) "
                                 "VALUES (?, ?, 1, '3x1')");
    const QDateTime start(QDate(2023, 1, 1), QTime(8, 0));
    for (int i = 1; i <= kPrescriptions; ++i) {
        const QString ident = QStringLiteral("RP-%1").arg(i);
        const QString request = QStringLiteral("REQ-%1").arg(i);
        const QString code = codes.value(i % codes.size());
        // Each prescription comes five minutes after the one before. For example, i = 12 gives
        // 08:00 + 3600 s = 09:00 on 2023-01-01, and its dispensing comes an hour later.
        const QDateTime when = start.addSecs(qint64(i) * 300);
        // Each statement is reset before it is rebound, so the six prepared inserts are reused for
        // every prescription.
        auto run = [](db::Statement& s, const db::Params& p) {
            s.reset();
            s.bindAll(p);
            s.step();
        };
        // Patients repeat every kPatients prescriptions. At the default size, i = 10,000 goes to
        // patient 0 ("100000000") and patient 1234 gets prescriptions 1234, 11234 and so on, ten
        // in all.
        run(rx, {i, ident, when, mbo(i % kPatients)});
        run(line, {i, i, code});
        // The queue row and its 'Accepted' acknowledgement share the request id, which is how a
        // sent prescription is paired with its status.
        run(queue, {i, i, request});
        run(ack, {request});
        run(out, {i, ident, when.addSecs(3600)});
        run(outLine, {i, code});
    }
    tx.commit();
}

prescriptions::realiziranirecepti* window()
{
    // The window is static, so the practice is built and the window shown once per process, and
    // all three benchmarks share it.
    static prescriptions::realiziranirecepti* w = nullptr;
    if (w) return w;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_dispensed")), 50, 100);
    db::Database pelko("Pelko.mdb");
    db::Database lista("Lista.mdb");
    // The drug table is refilled only when its count differs from kDrugs.
    if (pelko.scalar("SELECT count(*) FROM Recepti").toInt() != kDrugs) synth::fillDrugs(pelko, lista, kDrugs, 100);
    fillPrescriptions();
    static benchpractice::AnswerAtOnce silent;
    // Dialogs are answered at once, so no dialog blocks a timed call.
    ui::setDialogs(&silent);
    prescriptions::installPrescriptionWindows();
    // The patient is set before the window is created, so activation lists that patient's
    // prescriptions.
    core::state().patientData[core::PatientData::Mbo] = mbo(1234);
    w = ui::window<prescriptions::realiziranirecepti>();
    w->showWindow();
    return w;
}

void BM_DispensedActivation(benchmark::State& state)
{
    auto* w = window();
    for (auto _ : state) {
        // Hiding is outside the timed part, so only showWindow is measured.
        state.PauseTiming();
        w->hideWindow();
        state.ResumeTiming();
        w->showWindow();
    }
    state.counters["rows"] = w->list()->rowCount();
    state.counters["dispensed"] = w->dispensings()->rowCount();
}
BENCHMARK(BM_DispensedActivation)->Unit(benchmark::kMillisecond);

void BM_DispensedTick(benchmark::State& state)
{
    auto* w = window();
    // Runs the poll tick alone, again and again, on the shown window.
    for (auto _ : state) w->showPrescriptionStatus();
    state.counters["dispensed"] = w->dispensings()->rowCount();
}
BENCHMARK(BM_DispensedTick)->Unit(benchmark::kMillisecond);

void BM_DispensedTwentyOpenings(benchmark::State& state)
{
    window();
    benchpractice::twentyOpenings<prescriptions::realiziranirecepti>(
        state, [] { ui::window<prescriptions::realiziranirecepti>()->showWindow(); });
}
// One iteration only, because twentyOpenings does its twenty openings inside it.
BENCHMARK(BM_DispensedTwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
