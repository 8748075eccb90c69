// The group DTP invoice of 3,000 items, the most one invoice takes, on a synthetic
// practice of 20,000 patients with 4,000 unbilled drawer items of 2017:
//  - the insurer's file written from the run in memory;
//  - the file from the drawers: the items read and chosen, then the file written,
//    against raw SQLite reading the same rows with the same two statements and
//    writing the same bytes (checked once before timing);
//  - one printed copy on the recording printer: the form's layout, then the
//    3,000 item lines over their pages, the totals, dates and signature blocks.
//
// The practice is made once in /tmp/pelko_bench_groupinvoice (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/drawers/drawers.h"
#include "core/print/handover.h"
#include "core/state/sharedstate.h"
#include "invoices/groupinvoice.h"
#include "invoices/groupinvoicefile.h"
#include "invoices/groupinvoiceprint.h"
#include "platform/codec.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(20000);
const int kDrawerItems = benchpractice::sized(4000);
const QString kMark = QStringLiteral("022017");
const QString kFile = QStringLiteral("DTP_45677031.P17");

benchpractice::AnswerAtOnce answers;
std::shared_ptr<print::RecordingPrinter> printer;

// 4,000 unbilled items (16 times as many in the large practice) from 2 January 2017 on, of the register's patients in turn,
// quantity 1 or 2, prices with cents.
void fillDrawers(db::Database& pelko)
{
    if (pelko.scalar(QStringLiteral("SELECT count(*) FROM Ladice WHERE RnBr IS NULL")).toInt() == kDrawerItems) return;
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral("DELETE FROM Ladice"));
    const auto patients = pelko.rows(QStringLiteral("SELECT ID FROM Popis WHERE length(MB) = 9 ORDER BY ID"));
    db::Statement add(pelko, QStringLiteral("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, BrPosjete, RnBr) "
                                            "VALUES (?, ?, ?, ?, ?, 0, NULL)"));
    const char* const codes[] = {"DM101", "DM102", "DM205", "DM310", "DM610"};
    for (int i = 0; i < kDrawerItems; ++i) {
        add.reset();
        add.bindAll({patients[size_t(i * 7) % patients.size()][0], QDate(2017, 1, 2).addDays(i / (kDrawerItems / 100)),
                     QString::fromLatin1(codes[i % 5]), i % 9 == 0 ? 2 : 1, 40.0 + (i % 37) * 12.35});
        add.step();
    }
    add.reset();
    tx.commit();
}

invoices::GroupInvoiceRun& run()
{
    static invoices::GroupInvoiceRun r;
    if (!r.items.empty()) return r;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_groupinvoice")), kPatients, kVisits);
    ui::setDialogs(&answers);
    auto& practice = core::state().practiceData;
    practice[0] = QString("Ordinacija dentalne medicine Ana Anić");
    practice[2] = QString("HR1234567890123456789");
    practice[4] = QString("10000 Zagreb");
    practice[8] = QString("012");
    practice[13] = QString("0123456789");
    practice[25] = QString("Ana");
    practice[26] = QString("Anić");
    practice[27] = QString("7654321");
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    fillDrawers(pelko);
    invoices::GroupSelection sel = invoices::selectGroupInvoiceItems(pelko, kMark, 1e12);
    r.monthMark = kMark;
    r.choice = QStringLiteral("2");
    r.typedSequence = QStringLiteral("7031");
    r.sequence = QStringLiteral("7031");
    r.year = 2017;
    r.items = std::move(sel.items);
    r.total = sel.total;
    r.settlementDate = QDate(2017, 3, 15);
    r.headerId = 1;
    r.number = 7;
    r.numberText = QStringLiteral("7/1/1/17");
    r.fileName = kFile;
    printer = benchpractice::installRecordingPrinter();
    return r;
}

QString filePath() { return QDir(QStringLiteral("Arhiva/HZZO")).filePath(kFile); }

// Nothing under the file's name, so that every write is a first write.
void removeFiles()
{
    QDir dir(QStringLiteral("Arhiva/HZZO"));
    for (const QString& f : dir.entryList({QStringLiteral("DTP_*")}, QDir::Files)) dir.remove(f);
}


void GroupFile_layer(benchmark::State& state)
{
    const invoices::GroupInvoiceRun& r = run();
    for (auto _ : state) {
        state.PauseTiming();
        removeFiles();
        state.ResumeTiming();
        benchmark::DoNotOptimize(invoices::writeGroupDtpInvoiceFile(r, core::state().practiceData));
    }
    state.counters["items"] = double(r.itemCount());
    state.counters["bytes"] = double(QFile(filePath()).size());
}
BENCHMARK(GroupFile_layer)->Name("GroupFile/layer")->Unit(benchmark::kMillisecond);

// The program: the drawer items read and chosen up to the most an invoice takes,
// then the file.
void GroupFileFromDrawers_layer(benchmark::State& state)
{
    invoices::GroupInvoiceRun r = run();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        removeFiles();
        state.ResumeTiming();
        invoices::GroupSelection sel = invoices::selectGroupInvoiceItems(pelko, kMark, 1e12);
        r.items = std::move(sel.items);
        r.total = sel.total;
        benchmark::DoNotOptimize(invoices::writeGroupDtpInvoiceFile(r, core::state().practiceData));
    }
    if (r.itemCount() != invoices::groupInvoiceMostItems) state.SkipWithError("not 3,000 items");
}

std::string amount(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::copysign(std::floor(std::fabs(v) * 100 + 0.5), v) / 100);
    return buf;
}

std::string text(sqlite3_stmt* s, int c)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return t ? std::string(t, size_t(sqlite3_column_bytes(s, c))) : std::string();
}

bool digits(const std::string& s, size_t n)
{
    if (s.size() != n) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Raw SQLite: the same two statements over the same rows, the records built as
// UTF-8, encoded once and written under a temporary name, then renamed.
void writeRaw(benchpractice::Raw& raw, const invoices::GroupInvoiceRun& r, const std::string& practiceCode,
              const std::string& practiceName, const std::string& doctorCode)
{
    sqlite3_stmt* drawers = raw.st("SELECT ID, IDPac, Datum, DTP, Kol, Cijena FROM Ladice WHERE Datum > ? AND "
                                   "(+RnBr IS NULL OR +RnBr = '' OR +RnBr = ?) ORDER BY Datum, ID");
    sqlite3_bind_text(drawers, 1, "2016-12-31", -1, SQLITE_STATIC);
    sqlite3_bind_text(drawers, 2, "022017", -1, SQLITE_STATIC);
    sqlite3_stmt* patient = raw.st("SELECT MB, BrojOsigOsobe, KatOsig, Ime, Prezime FROM Popis WHERE ID = ?");
    const std::string number = r.numberText.toStdString();
    const std::string settlement = "15.03.2017";
    std::string items;
    items.reserve(size_t(r.itemCount()) * 110);
    int count = 0;
    double total = 0;
    while (count < invoices::groupInvoiceMostItems && sqlite3_step(drawers) == SQLITE_ROW) {
        sqlite3_reset(patient);
        sqlite3_bind_int64(patient, 1, sqlite3_column_int64(drawers, 1));
        if (sqlite3_step(patient) != SQLITE_ROW) continue;
        const std::string mb = text(patient, 0), insured = text(patient, 1);
        const bool mbo = digits(mb, 9);
        if (!mbo && !digits(insured, 11)) continue;
        if (text(patient, 2) == "H") continue;
        const std::string date = text(drawers, 2);  // yyyy-MM-dd
        const double quantity = sqlite3_column_double(drawers, 4), price = sqlite3_column_double(drawers, 5);
        const double lineAmount = std::floor(quantity * price * 100 + 0.5) / 100;
        total = std::floor((total + lineAmount) * 100 + 0.5) / 100;
        char qty[32];
        std::snprintf(qty, sizeof qty, "%lld", static_cast<long long>(quantity));
        items += "11DTP:" + practiceCode + ':' + number + ':' + settlement + ':' + date.substr(8, 2) + '.' +
                 date.substr(5, 2) + ".20" + date.substr(2, 2) + ':' + (mbo ? mb : std::string()) + ':' +
                 (mbo ? std::string() : insured.substr(0, 3)) + ':' + (mbo ? std::string() : insured.substr(3)) +
                 ':' + text(patient, 3) + ' ' + text(patient, 4) + ':' + text(drawers, 3) + ':' + qty + ':' +
                 amount(price) + ':' + amount(lineAmount) + ":\r\n";
        ++count;
    }
    sqlite3_reset(drawers);
    sqlite3_reset(patient);
    const std::string head = "10DTP:" + practiceCode + ':' + practiceName + ':' + number + ':' + settlement +
                             ":1050000:" + doctorCode + ':' + std::to_string(count) + ':' + amount(total) + ":\r\n";
    benchpractice::writeRawWin1250(filePath().toStdString(), head + items);
}

void GroupFileFromDrawers_raw(benchmark::State& state)
{
    const invoices::GroupInvoiceRun& r = run();
    const core::PracticeData& practice = core::state().practiceData;
    const std::string code = practice.text(13).toStdString(), name = practice.text(0).left(45).toStdString(),
                      doctor = practice.doctorCode().toStdString();
    benchpractice::Raw raw;
    // The twin writes what the program writes.
    removeFiles();
    invoices::writeGroupDtpInvoiceFile(r, practice);
    const QByteArray program = benchpractice::readAll(filePath());
    removeFiles();
    writeRaw(raw, r, code, name, doctor);
    if (benchpractice::readAll(filePath()) != program) {
        state.SkipWithError("the raw twin writes other bytes");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        removeFiles();
        state.ResumeTiming();
        writeRaw(raw, r, code, name, doctor);
    }
}
PELKO_TWIN(GroupFileFromDrawers);

// One copy for the portal (no copies asked) on the recording printer.
void PrintedCopy_layer(benchmark::State& state)
{
    const invoices::GroupInvoiceRun& r = run();
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        printer->clear();
        state.ResumeTiming();
        invoices::printGroupDtpInvoice(r, core::state().practiceData);
        state.PauseTiming();
        pages = 1;
        for (const print::RecordedOp& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::NewPage) ++pages;
        state.ResumeTiming();
    }
    state.counters["pages"] = double(pages);
    state.counters["documents"] = double(printer->documentsEnded());
    if (answers.shown != 0) state.SkipWithError("a message was shown");
}
BENCHMARK(PrintedCopy_layer)->Name("PrintedCopy/layer")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
