// The orders for the insurer on a synthetic practice of 20,000 patients with
// 20,000 travel orders and 20,000 ambulance transport orders:
//  - the list of all travel orders (Opcije, "Prikaz svih naloga"): the join of the
//    orders with the register read into the grid, against raw SQLite running the
//    same join; the list of one patient's orders likewise;
//  - recording a travel order: the menu item of the single-trip order with both
//    questions answered, the two sides on the recording printer and the row
//    written, also as the first order of a run; the row alone, against raw SQLite
//    inserting it;
//  - recording a transport order: "Ispis" with the row written and the order
//    printed.
//
// The practice is made once in /tmp/pelko_bench_orders (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "documents/install.h"
#include "documents/putnalog.h"
#include "documents/sanprij.h"
#include "platform/clock.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(20000);
const int kOrders = benchpractice::sized(20000);
constexpr qint64 kPatient = 4321;

benchpractice::AnswerAtOnce answers;
std::shared_ptr<print::RecordingPrinter> printer;

// The orders of the register's patients in turn, dated over 2013 to 2017.
void fillOrders(db::Database& pelko)
{
    if (pelko.scalar(QStringLiteral("SELECT count(*) FROM PutniNalog")).toInt() == kOrders &&
        pelko.scalar(QStringLiteral("SELECT count(*) FROM SanitPrijevoz")).toInt() == kOrders)
        return;
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral("DELETE FROM PutniNalog"));
    pelko.exec(QStringLiteral("DELETE FROM SanitPrijevoz"));
    const auto patients = pelko.rows(QStringLiteral("SELECT ID FROM Popis ORDER BY ID"));
    db::Statement travel(pelko, QStringLiteral("INSERT INTO PutniNalog (Sfp, Datum, UpucujeSe, Dg, PrijevoznoSredstvo, "
                                               "Pratitelj, DjelatnostA, DjelatnostB, DjelatnostC, DjelatnostD, Oznaka, "
                                               "VrstaPregleda, SifraSpecijalista) "
                                               "VALUES (?, ?, ?, ?, 'autobus', ?, '1100000', '', '', '', 0, ?, "
                                               "'1100000')"));
    db::Statement transport(pelko, QStringLiteral("INSERT INTO SanitPrijevoz (IDPac, Datum, SifraDg, Polaziste, "
                                                  "Odrediste, DatumPrijevoza, Vozilo, PolozajBolesnika, "
                                                  "NapomenaPrijevoza, Oznaka) VALUES (?, ?, ?, 'Zagreb, Ilica 1', "
                                                  "?, ?, ?, ?, 'Kontrola nakon ekstrakcije', 0)"));
    const char* const places[] = {"KB Dubrava, Zagreb", "KBC Rijeka", "KBC Osijek", "KBC Split", "OB Varaždin"};
    const char* const kinds[] = {"A1", "A2", "B1", "B2", "C1", "D2"};
    const QDate first(2013, 4, 1);
    for (int i = 0; i < kOrders; ++i) {
        const db::Value patient = patients[size_t(i * 13) % patients.size()][0];
        const QDate day = first.addDays(i % 1735);
        const QString dg = QStringLiteral("K0%1.%2").arg(i % 9).arg(i % 7);
        travel.reset();
        travel.bindAll({patient, day, QString::fromLatin1(places[i % 5]), dg, i % 4 == 0 ? QStringLiteral("NIJE") : QStringLiteral("JE"),
                        QString::fromLatin1(kinds[i % 6])});
        travel.step();
        transport.reset();
        transport.bindAll({patient, day, dg, QString::fromLatin1(places[(i + 2) % 5]), day.toString("dd.MM.yy"),
                           i % 3, i % 5 == 0 ? db::Value() : db::Value(i % 3)});
        transport.step();
    }
    travel.reset();
    transport.reset();
    tx.commit();
}

void practice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_orders"), kPatients, kVisits)) return;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        fillOrders(pelko);
    }
    pclock::set(QDateTime(QDate(2017, 12, 14), QTime(9, 0)));
    ui::setDialogs(&answers);
    benchpractice::registerStandInMain();
    documents::installDocumentWindows();
    auto& pr = core::state().practiceData;
    pr[core::PracticeData::OfficeCode] = QString("041");
    pr[core::PracticeData::PracticeCode] = QString("123456789");
    pr[core::PracticeData::DoctorCode] = QString("1234567");
    pr[core::PracticeData::Place] = QString("Zagreb");
    printer = benchpractice::installRecordingPrinter();
}

template <class W>
W* control(ui::Window* w, const char* name)
{
    return w->findChild<W*>(QString::fromLatin1(name));
}

// The travel order's window for the patient, filled as the user fills it.
documents::putnalog* travelOrder()
{
    practice();
    auto* w = ui::window<documents::putnalog>();
    if (!w->isVisible()) {
        control<QLabel>(w, "Label9")->setText(QString::number(kPatient));
        control<QLineEdit>(w, "Text1(0)")->setText(QStringLiteral("KB Dubrava, Zagreb"));
        control<QLineEdit>(w, "Text1(1)")->setText(QStringLiteral("K02.1"));
        control<QLineEdit>(w, "Text1(2)")->setText(QStringLiteral("autobus"));
        control<QLineEdit>(w, "Text1(4)")->setText(QStringLiteral("1100000"));
        control<QLineEdit>(w, "Text1(9)")->setText(QStringLiteral("1100000"));
        control<QLabel>(w, "Label4")->setText(QStringLiteral("A1"));
        w->showWindow();
    }
    return w;
}

const char* const listSql =
    "SELECT PutniNalog.ID, PutniNalog.Datum, Popis.Prezime, Popis.Ime, Popis.DatRodj, PutniNalog.Dg, "
    "PutniNalog.UpucujeSe, PutniNalog.PrijevoznoSredstvo, PutniNalog.Pratitelj ";

// One of the two list views shown from the entry view, its events processed.
void timeListView(benchmark::State& state, int which)
{
    auto* w = travelOrder();
    for (auto _ : state) {
        state.PauseTiming();
        w->showEntry();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->showList(which);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(w->findChild<ui::DataControl*>(QStringLiteral("Data1"))->rowCount());
}

void AllTravelOrders_layer(benchmark::State& state) { timeListView(state, 1); }

// The list's rows by raw SQL: all orders, or one patient's.
void rawTravelOrders(benchmark::State& state, bool onePatient)
{
    practice();
    benchpractice::Raw raw;
    qint64 rows = 0;
    // All orders: walked by patient (the register then read in key order) and sorted.
    const std::string where = onePatient ? "from PutniNalog, Popis WHERE PutniNalog.Sfp = ? and PutniNalog.Sfp=Popis.ID "
                                           "order by Datum"
                                         : "FROM PutniNalog INDEXED BY PutniNalog_PoPacijentu CROSS JOIN Popis ON "
                                           "Popis.ID = PutniNalog.Sfp ORDER BY PutniNalog.Datum, PutniNalog.ID";
    for (auto _ : state) {
        sqlite3_stmt* s = raw.st(std::string(listSql) + where);
        if (onePatient) sqlite3_bind_int64(s, 1, kPatient);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s, &rows));
    }
    state.counters["rows"] = double(rows);
}

void AllTravelOrders_raw(benchmark::State& state) { rawTravelOrders(state, false); }
PELKO_TWIN(AllTravelOrders);

void PatientTravelOrders_layer(benchmark::State& state) { timeListView(state, 0); }

void PatientTravelOrders_raw(benchmark::State& state) { rawTravelOrders(state, true); }
PELKO_TWIN(PatientTravelOrders);

// The orders a run recorded are taken out again; each iteration must have recorded one.
void takeBackRecordedOrders(benchmark::State& state, db::Database& pelko, int before)
{
    const int added = pelko.scalar(QStringLiteral("SELECT count(*) FROM PutniNalog")).toInt() - before;
    pelko.exec(QStringLiteral("DELETE FROM PutniNalog WHERE ID > (SELECT max(ID) - ? FROM PutniNalog)"), {added});
    if (added != int(state.iterations())) state.SkipWithError("not every order recorded");
}

// The single-trip order through its menu item: both questions answered with OK,
// the front side printed and recorded, then the back side.
void PrintAndRecordTravelOrder_layer(benchmark::State& state)
{
    auto* w = travelOrder();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    const int before = pelko.scalar(QStringLiteral("SELECT count(*) FROM PutniNalog")).toInt();
    answers.shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        printer->clear();
        state.ResumeTiming();
        w->printOrder(0);
    }
    takeBackRecordedOrders(state, pelko, before);
    if (answers.shown != 2 * int(state.iterations())) state.SkipWithError("not the two questions");
}
BENCHMARK(PrintAndRecordTravelOrder_layer)->Name("PrintAndRecordTravelOrder/layer")->Unit(benchmark::kMillisecond);

// The first order of a program run: the window made afresh, so that the order's
// record source (all travel orders) is opened by this first record.
void FirstTravelOrderOfARun_layer(benchmark::State& state)
{
    practice();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    const int before = pelko.scalar(QStringLiteral("SELECT count(*) FROM PutniNalog")).toInt();
    for (auto _ : state) {
        state.PauseTiming();
        benchpractice::unloadAndFree<documents::putnalog>();
        auto* w = travelOrder();
        printer->clear();
        state.ResumeTiming();
        w->printOrder(0);
    }
    takeBackRecordedOrders(state, pelko, before);
}
BENCHMARK(FirstTravelOrderOfARun_layer)
    ->Name("FirstTravelOrderOfARun/layer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The row of a travel order alone: the program's record through the window's data
// control is part of the menu item above; raw SQLite inserting the same row.
void RecordTravelOrderRow_raw(benchmark::State& state)
{
    practice();
    benchpractice::Raw raw;
    sqlite3_stmt* last = raw.st("SELECT max(ID) FROM PutniNalog");
    sqlite3_step(last);
    const qint64 lastId = sqlite3_column_int64(last, 0);
    sqlite3_reset(last);
    for (auto _ : state) {
        sqlite3_stmt* s = raw.st("INSERT INTO PutniNalog (Sfp, Datum, UpucujeSe, Dg, PrijevoznoSredstvo, Pratitelj, "
                                 "DjelatnostA, DjelatnostB, DjelatnostC, DjelatnostD, Oznaka, VrstaPregleda, "
                                 "SifraSpecijalista) VALUES (?, '2017-12-14', 'KB Dubrava, Zagreb', 'K02.1', "
                                 "'autobus', '', '1100000', '', '', '', 0, 'A1', '1100000')");
        sqlite3_bind_int64(s, 1, kPatient);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_stmt* drop = raw.st("DELETE FROM PutniNalog WHERE ID > ?");
    sqlite3_bind_int64(drop, 1, lastId);
    sqlite3_step(drop);
    sqlite3_reset(drop);
}
BENCHMARK(RecordTravelOrderRow_raw)->Name("RecordTravelOrderRow/raw")->Unit(benchmark::kMillisecond);

// "Ispis" of the transport order: the row written through the window's data
// control, then the order printed.
void PrintAndRecordTransportOrder_layer(benchmark::State& state)
{
    practice();
    auto* w = ui::window<documents::sanprij>();
    if (!w->isVisible()) {
        control<QLabel>(w, "Label9")->setText(QString::number(kPatient));
        control<QLabel>(w, "Label1")->setText(QStringLiteral("DORA KATIĆ"));
        auto* data = w->findChild<ui::DataControl*>(QStringLiteral("Data1"));
        data->setRecordSource(QStringLiteral("select * from SanitPrijevoz where IDPac = ?"), {kPatient});
        data->refresh();
        w->sir1();
        control<QLineEdit>(w, "Text6")->setText(QStringLiteral("K02.1"));
        control<QLineEdit>(w, "Text1(2)")->setText(QStringLiteral("Zagreb, Ilica 1"));
        control<QLineEdit>(w, "Text1(3)")->setText(QStringLiteral("KB Dubrava, Zagreb"));
        control<QLineEdit>(w, "Text1(4)")->setText(QStringLiteral("14.12.17"));
        control<QRadioButton>(w, "Option1(0)")->setChecked(true);
        control<QRadioButton>(w, "Option2(1)")->setChecked(true);
        w->showWindow();
    }
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    const int before = pelko.scalar(QStringLiteral("SELECT count(*) FROM SanitPrijevoz")).toInt();
    for (auto _ : state) {
        state.PauseTiming();
        printer->clear();
        state.ResumeTiming();
        w->printOrder();
    }
    const int added = pelko.scalar(QStringLiteral("SELECT count(*) FROM SanitPrijevoz")).toInt() - before;
    pelko.exec(QStringLiteral("DELETE FROM SanitPrijevoz WHERE ID > (SELECT max(ID) - ? FROM SanitPrijevoz)"), {added});
    if (added != int(state.iterations())) state.SkipWithError("not every order recorded");
}
BENCHMARK(PrintAndRecordTransportOrder_layer)
    ->Name("PrintAndRecordTransportOrder/layer")
    ->Unit(benchmark::kMillisecond);

// Twenty openings of the travel order, each after it was unloaded and freed.
void BM_TwentyOpenings(benchmark::State& state)
{
    travelOrder();
    benchpractice::twentyOpenings<documents::putnalog>(state, [] { travelOrder(); });
}
BENCHMARK(BM_TwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
