// The e-referral window over 3,000 activities and 20,000 institutions (sixteen
// times both with PELKO_BENCH_SIZE=large): its activation (the activity list loaded
// again, the visit's diagnosis looked up) and one keystroke of the search box on the
// institutions and on the activities page (one that leaves a fifth of the rows and
// one that leaves none), beside raw SQLite doing the same search.
//
// The lists are made once in /tmp/pelko_bench_skzuputn (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "referrals/skzuputn.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

namespace {

const int kActivities = benchpractice::sized(3000);
const int kInstitutions = benchpractice::sized(20000);

void ensureLists()
{
    static bool ready = false;
    if (ready) return;
    benchpractice::useEmpty(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_skzuputn")));
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM Djelatnosti").toInt() != kActivities) {
        db::Transaction tx(pelko);
        pelko.exec("DELETE FROM Djelatnosti");
        const char* words[] = {"kirurgija", "Zubna protetika", "radiologija", "ortodoncija", "medicina"};
        db::Statement activity(pelko, "INSERT INTO Djelatnosti VALUES (?, ?, ?)");
        for (int i = 0; i < kActivities; ++i) {
            activity.reset();
            activity.bindAll({QString::number(1000000 + i), QString("Djelatnost %1 ").arg(i) + words[i % 5], i % 37});
            activity.step();
        }
        tx.commit();
    }
    db::Database lista("Lista.mdb");
    if (lista.scalar("SELECT count(*) FROM Ustanove").toInt() != kInstitutions) {
        db::Transaction tx(lista);
        lista.exec("DELETE FROM Ustanove");
        const char* words[] = {"KBC", "Dom zdravlja", "Poliklinika", "Opća bolnica", "Zubna ambulanta"};
        db::Statement institution(lista, "INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES (?, ?, ?)");
        for (int i = 0; i < kInstitutions; ++i) {
            institution.reset();
            institution.bindAll(
                {QString::number(100000000 + i), QString(words[i % 5]) + QString(" broj %1").arg(i), i % 53});
            institution.step();
        }
        tx.commit();
    }
    static benchpractice::AnswerAtOnce silent;
    ui::setDialogs(&silent);
    auto& p = core::state().patientData;
    p[0] = 1234;
    p[1] = QString("HORVAT");
    p[2] = QString("ANA");
    p[3] = QString("1980-05-07");
    ui::window<benchpractice::StandInMainWithDiagnosis>()->ctl<QLineEdit>("Text6")->setText("K02.1");
    ready = true;
}

referrals::skzuputn* openWindow()
{
    ensureLists();
    auto* main = ui::window<benchpractice::StandInMainWithDiagnosis>();
    main->showWindow();
    auto* w = ui::window<referrals::skzuputn>();
    ui::openFrom(main, w, 1);
    return w;
}

void BM_Activation(benchmark::State& state)
{
    auto* w = openWindow();
    auto* main = ui::window<benchpractice::StandInMainWithDiagnosis>();
    for (auto _ : state) {
        state.PauseTiming();
        w->hideWindow();
        main->showWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->showWindow();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond);

// One keystroke of the search box: "zubn" typed before, then the key (outside
// the timed part the box goes back to "zubn").
void keystroke(benchmark::State& state, int page, QChar key)
{
    auto* w = openWindow();
    w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(page);
    auto* box = w->ctl<QLineEdit>("Text2");
    box->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        box->setText("zubn");
        QCoreApplication::processEvents();
        state.ResumeTiming();
        benchpractice::typeKey(box, key);
        QCoreApplication::processEvents();
    }
    state.counters["table_rows"] = page == referrals::skzuputn::InstitutionsPage ? kInstitutions : kActivities;
    state.counters["screen_rows"] = benchpractice::screenRows(w);
}
// Raw SQLite doing what the window then does: the keys of the first 501 matches in
// the list's order (ties by key) read from the list's index, and the rows of the
// first screen read by their keys.
void rawKeystroke(benchmark::State& state, const char* database, const std::string& table, const std::string& from,
                  const char* pattern)
{
    ensureLists();
    benchpractice::Raw r(database);
    const std::string keys = "SELECT rowid " + from + ", rowid LIMIT 501";
    const std::string row = "SELECT * FROM " + table + " WHERE rowid = ?";
    constexpr int screen = 31;  // the lines the grid shows (screen_rows of the layer's run)
    qint64 rows = 0;
    std::vector<qint64> found;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(keys);
        benchpractice::Raw::bind(s, 1, QString::fromLatin1(pattern));
        found.clear();
        while (sqlite3_step(s) == SQLITE_ROW) found.push_back(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
        rows = qint64(found.size());
        for (size_t i = 0; i < found.size() && i < size_t(screen); ++i) {
            s = r.st(row);
            sqlite3_bind_int64(s, 1, found[i]);
            benchmark::DoNotOptimize(benchpractice::Raw::drain(s));
        }
    }
    state.counters["first_read"] = double(rows);
}
const std::string institutionsFrom = "FROM Ustanove WHERE NazivUstanove LIKE ? ORDER BY Broj DESC, NazivUstanove";
const std::string activitiesFrom = "FROM Djelatnosti WHERE Djelatnost LIKE ? ORDER BY Broj DESC, Djelatnost";
void SearchInstitutions_layer(benchmark::State& state) { keystroke(state, referrals::skzuputn::InstitutionsPage, u'a'); }
void SearchInstitutions_raw(benchmark::State& state)
{
    rawKeystroke(state, "Lista.mdb", "Ustanove", institutionsFrom, "%zubna%");
}
void SearchActivities_layer(benchmark::State& state) { keystroke(state, referrals::skzuputn::ActivitiesPage, u'a'); }
void SearchActivities_raw(benchmark::State& state)
{
    rawKeystroke(state, "Pelko.mdb", "Djelatnosti", activitiesFrom, "%zubna%");
}
// A keystroke that leaves no match: every name is read (no index serves a text
// looked for anywhere in the name), by the window and by raw SQLite alike.
void NoMatchInstitutions_layer(benchmark::State& state) { keystroke(state, referrals::skzuputn::InstitutionsPage, u'x'); }
void NoMatchInstitutions_raw(benchmark::State& state)
{
    rawKeystroke(state, "Lista.mdb", "Ustanove", institutionsFrom, "%zubnx%");
}
void NoMatchActivities_layer(benchmark::State& state) { keystroke(state, referrals::skzuputn::ActivitiesPage, u'x'); }
void NoMatchActivities_raw(benchmark::State& state)
{
    rawKeystroke(state, "Pelko.mdb", "Djelatnosti", activitiesFrom, "%zubnx%");
}
PELKO_TWIN(SearchInstitutions);
PELKO_TWIN(SearchActivities);
PELKO_TWIN(NoMatchInstitutions);
PELKO_TWIN(NoMatchActivities);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
