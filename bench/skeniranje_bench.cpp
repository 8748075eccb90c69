// The scanning window's activation on a findings folder of 50,000 files of 20,000
// patients (sixteen times as many with PELKO_BENCH_SIZE=large), also the first
// opening after a file was added: the patient's files listed by the prefix of the whole id.
#include "benchpractice.h"

#include "documents/scanfiles.h"
#include "documents/skeniranje.h"
#include "platform/ui/registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// The patient's files of the folder as the window lists them, beside the least a
// program can ask of the file system for them: the folder's entries read in blocks
// of a megabyte straight from the kernel, each name compared with the patient's
// prefix. The kernel keeps a folder's names by their hash, so no call lists the
// names that start with a prefix without reading the whole folder.
const char* const kPrefix = "07777 HORVAT IVAN ";

void PatientFiles_layer(benchmark::State& state)
{
    prepare();
    qsizetype listed = 0;
    for (auto _ : state) listed = documents::imageFiles(QStringLiteral("Nalazi"), QString::fromLatin1(kPrefix)).size();
    state.counters["files"] = double(listed);
    state.counters["folder"] = double(benchpractice::sized(50000));
}
void PatientFiles_raw(benchmark::State& state)
{
    prepare();
    std::vector<char> block(1 << 20);
    const size_t prefixSize = std::strlen(kPrefix);
    size_t listed = 0;
    for (auto _ : state) {
        std::vector<std::string> names;
        const int fd = ::open("Nalazi", O_RDONLY | O_DIRECTORY);
        for (;;) {
            const long got = ::syscall(SYS_getdents64, fd, block.data(), block.size());
            if (got <= 0) break;
            for (long at = 0; at < got;) {
                const auto* e = reinterpret_cast<const dirent64*>(block.data() + at);
                if (e->d_type == DT_REG && std::strncmp(e->d_name, kPrefix, prefixSize) == 0) names.emplace_back(e->d_name);
                at += e->d_reclen;
            }
        }
        ::close(fd);
        std::sort(names.begin(), names.end());
        listed = names.size();
    }
    state.counters["files"] = double(listed);
}
PELKO_TWIN(PatientFiles);

// The C library's pattern search over the folder: a full reading too.
void BM_PatientFilesByGlob(benchmark::State& state)
{
    prepare();
    size_t listed = 0;
    for (auto _ : state) {
        glob_t g{};
        ::glob((std::string("Nalazi/") + kPrefix + "*").c_str(), 0, nullptr, &g);
        listed = g.gl_pathc;
        globfree(&g);
    }
    state.counters["files"] = double(listed);
}
BENCHMARK(BM_PatientFilesByGlob)->Unit(benchmark::kMillisecond);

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
