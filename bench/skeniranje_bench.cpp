// The scanning window's activation on a findings folder of 50,000 files of 20,000
// patients (sixteen times as many with PELKO_BENCH_SIZE=large), also the first
// opening after a file was added: the patient's files listed by the prefix of the whole id.
#include "benchpractice.h"

#include "documents/skeniranje.h"
#include "platform/ui/registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

void prepare()
{
    static bool done = false;
    if (done) return;
    const QString folder = benchpractice::folder("/tmp/pelko-bench-scanning");
    QDir().mkpath(folder + "/Nalazi");
    QDir::setCurrent(folder);
    QDir findings("Nalazi");
    const int files = benchpractice::sized(50000), patients = benchpractice::sized(20000);
    int have = 0;  // counted without a sorted list of the whole folder
    for (QDirIterator it("Nalazi", QDir::Files); it.hasNext(); it.next()) ++have;
    if (have != files) {
        findings.removeRecursively();
        QDir().mkpath("Nalazi");
        // Patients 1 to 20,000 (or 320,000; the last thousand with seven-digit ids), two or three
        // files each, as scans and X-ray copies are named.
        int n = 0;
        for (int p = 1; n < files; p = p % patients + 1) {
            const int id = p > patients - 1000 ? 1000000 + p : p;
            const QString name = QString("%1 HORVAT IVAN %2 nalaz %3.jpg")
                                     .arg(id, 5, 10, QChar('0'))
                                     .arg(250308143055LL + n)
                                     .arg(n);
            QFile f("Nalazi/" + name);
            if (f.open(QIODevice::WriteOnly)) ++n;
        }
    }
    done = true;
}

void BM_ScanningActivation(benchmark::State& state)
{
    prepare();
    auto* w = ui::window<documents::skeniranje>();
    w->ctl<QLabel>("Label1")->setText(state.range(0) ? QString::number(1000000 + benchpractice::sized(20000) - 500) + " HORVAT IVAN " : "07777 HORVAT IVAN ");
    w->showWindow();  // the first opening, untimed
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->hideWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->showWindow();
        listed = w->ctl<QListWidget>("File1")->count();
    }
    state.counters["files"] = listed;
}
BENCHMARK(BM_ScanningActivation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first opening after a file was added to the folder.
void BM_ScanningAfterTheFolderChanged(benchmark::State& state)
{
    prepare();
    auto* w = ui::window<documents::skeniranje>();
    w->ctl<QLabel>("Label1")->setText("07777 HORVAT IVAN ");
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->hideWindow();
        QCoreApplication::processEvents();
        // The folder's time set back, as after a change some seconds ago.
        QFile::remove("Nalazi/07777 HORVAT IVAN nova.jpg");
        QFile("Nalazi/07777 HORVAT IVAN nova.jpg").open(QIODevice::WriteOnly);
        const QDateTime earlier = QDateTime::currentDateTime().addSecs(-60 - state.iterations());
        QFile folder("Nalazi");
        folder.open(QIODevice::ReadOnly);
        folder.setFileTime(earlier, QFileDevice::FileModificationTime);
        folder.close();
        state.ResumeTiming();
        w->showWindow();
        listed = w->ctl<QListWidget>("File1")->count();
    }
    QFile::remove("Nalazi/07777 HORVAT IVAN nova.jpg");
    state.counters["files"] = listed;
}
BENCHMARK(BM_ScanningAfterTheFolderChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScanningTwentyOpenings(benchmark::State& state)
{
    prepare();
    benchpractice::twentyOpenings<documents::skeniranje>(state, [] {
        auto* w = ui::window<documents::skeniranje>();
        w->ctl<QLabel>("Label1")->setText("07777 HORVAT IVAN ");
        w->showWindow();
    });
}
BENCHMARK(BM_ScanningTwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
