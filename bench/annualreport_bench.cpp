// The annual statistical report for 2016 on a synthetic practice of 20,000
// patients and 200,000 visits: each side as its button prints it on a recording
// printer, and beside each raw SQLite reading the same rows and computing the same
// counts.
//
// The practice is made once in /tmp/pelko_bench_annual (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/text/collation.h"
#include "reports/annualreport.h"
#include "reports/godstatizv.h"

#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kPatients = 20000;
constexpr int kVisits = 200000;

int collateHr(void*, int na, const void* a, int nb, const void* b)
{
    return collation::compareUtf8(static_cast<const char*>(a), size_t(na), static_cast<const char*>(b), size_t(nb));
}

class Answers : public benchpractice::AnswerAtOnce {
public:
    QString input(const QString&, const QString&, const QString&) override { return QStringLiteral("3"); }
};
Answers answers;
std::shared_ptr<print::RecordingPrinter> printer;

reports::godstatizv* window()
{
    static reports::godstatizv* w = nullptr;
    if (w) return w;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_annual")), kPatients, kVisits);
    ui::setDialogs(&answers);
    printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
    print::PrinterHub::instance().install({printer}, 0);
    w = ui::window<reports::godstatizv>();
    w->showWindow();
    w->ctl<QLineEdit>("Text1")->setText("2016");
    return w;
}

void side(benchmark::State& state, int index)
{
    auto* w = window();
    for (auto _ : state) {
        printer->clear();
        w->Command1_Click(index);
    }
    if (answers.shown > 0) state.SkipWithError("a message was shown");
    state.counters["ops"] = double(printer->ops().size());
}
void BM_FrontSide(benchmark::State& state) { side(state, 0); }
BENCHMARK(BM_FrontSide)->Unit(benchmark::kMillisecond);
void BM_BackSide(benchmark::State& state) { side(state, 1); }
BENCHMARK(BM_BackSide)->Unit(benchmark::kMillisecond);

// ---- raw SQLite ----

sqlite3* openRawDb()
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2("Pelko.mdb", &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) throw std::runtime_error("open");
    sqlite3_create_collation(db, "HR", SQLITE_UTF8, nullptr, collateHr);
    return db;
}
sqlite3_stmt* prepareRaw(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}
QDate dotted(const unsigned char* t)
{
    return t ? QDate::fromString(QString::fromLatin1(reinterpret_cast<const char*>(t)), "dd.MM.yy").addYears(100)
             : QDate();
}
int group(const QDate& r, const QDate& b)
{
    const qint64 d = b.daysTo(r);
    return d > 23741 || b >= r ? 3 : d > 7305 ? 2 : d > 2556 ? 1 : 0;
}

struct RawVisit {
    qint64 id, br;
    QDate day, birth;
    int codes;
};

void BM_FrontSideRaw(benchmark::State& state)
{
    window();
    const QDate today = QDate::currentDate();
    double check = 0;
    for (auto _ : state) {
        sqlite3* db = openRawDb();
        std::array<qint64, 4> registered{}, visited{};
        std::array<double, 4> visits{}, procedures{};
        sqlite3_stmt* p = prepareRaw(db, "SELECT ID, DatRodj, Neprijeporan FROM Popis ORDER BY ID");
        QSet<qint64> known;
        while (sqlite3_step(p) == SQLITE_ROW) {
            const QDate b = QDate::fromString(QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(p, 1))).left(10), "yyyy-MM-dd");
            if (!b.isValid()) continue;
            known.insert(sqlite3_column_int64(p, 0));
            if (sqlite3_column_int(p, 2) != 0) ++registered[size_t(group(today, b))];
        }
        sqlite3_finalize(p);
        sqlite3_stmt* v = prepareRaw(db, "SELECT * FROM Pelko WHERE substr(Datum, -2) = '16'");
        std::vector<RawVisit> rows;
        while (sqlite3_step(v) == SQLITE_ROW) {
            RawVisit r{sqlite3_column_int64(v, 3), sqlite3_column_int64(v, 0), dotted(sqlite3_column_text(v, 1)),
                       QDate::fromString(QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(v, 6))), "dd.MM.yyyy"), 0};
            for (int k = 96; k < 112; ++k) r.codes += sqlite3_column_type(v, k) != SQLITE_NULL;
            if (r.day.isValid() && r.birth.isValid() && known.contains(r.id)) rows.push_back(r);
        }
        sqlite3_finalize(v);
        sqlite3_close(db);
        std::sort(rows.begin(), rows.end(), [](const RawVisit& a, const RawVisit& b) {
            return a.id != b.id ? a.id < b.id : a.day != b.day ? a.day < b.day : a.br < b.br;
        });
        qint64 previous = -1;
        int g = 0;
        for (const RawVisit& r : rows) {
            if (r.id != previous) {
                previous = r.id;
                g = group(r.day, r.birth);
                ++visited[size_t(g)];
            }
            visits[size_t(g)] += 1;
            procedures[size_t(g)] += r.codes;
        }
        check = double(registered[0] + visited[1]) + visits[2] + procedures[3];
    }
    benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_FrontSideRaw)->Unit(benchmark::kMillisecond);

void BM_BackSideRaw(benchmark::State& state)
{
    window();
    double check = 0;
    for (auto _ : state) {
        sqlite3* db = openRawDb();
        sqlite3_stmt* p = prepareRaw(db, "SELECT ID FROM Popis WHERE DatRodj IS NOT NULL");
        QSet<qint64> known;
        while (sqlite3_step(p) == SQLITE_ROW) known.insert(sqlite3_column_int64(p, 0));
        sqlite3_finalize(p);
        sqlite3_stmt* v = prepareRaw(db, "SELECT * FROM Pelko WHERE substr(Datum, -2) = '16' AND Dg IS NOT NULL");
        QSet<QByteArray> seen;
        std::array<qint64, 4> total{};
        while (sqlite3_step(v) == SQLITE_ROW) {
            if (!known.contains(sqlite3_column_int64(v, 3))) continue;
            const QDate day = dotted(sqlite3_column_text(v, 1));
            const QDate birth = QDate::fromString(QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(v, 6))), "dd.MM.yyyy");
            const int g = group(day, birth);
            const QByteArray id(reinterpret_cast<const char*>(sqlite3_column_text(v, 3)));
            for (int i = 0; i < 10; ++i) {
                const unsigned char* d = sqlite3_column_text(v, 12 + 2 * i);
                if (!d || !*d) break;
                const unsigned char* t = sqlite3_column_text(v, 13 + 2 * i);
                const QByteArray key = id + reinterpret_cast<const char*>(d) + (t && *t ? reinterpret_cast<const char*>(t) : "00");
                if (seen.contains(key)) continue;
                seen.insert(key);
                if (d[0] == 'K' && d[1] == '0') ++total[size_t(g)];
            }
        }
        sqlite3_finalize(v);
        sqlite3_close(db);
        check = double(total[0] + total[3]);
    }
    benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_BackSideRaw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
