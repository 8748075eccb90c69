// The old prosthetic register with 5,000 invoices of 5 items each (sixteen times as
// many with PELKO_BENCH_SIZE=large): activation onto
// the last invoice (its items read and the lock applied), adding a work to an
// invoice (the item written, the amounts computed from every item and the invoice
// row saved), and the insurer file of 30 printed invoices of 10 items each (read,
// checked and written whole) beside raw SQLite reading the same rows and writing
// the same bytes.
//
// The practice is made once in /tmp/pelko_bench_oldprosthetic (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "invoices/files/insurerfile.h"
#include "oldprosthetic/exportfile.h"
#include "oldprosthetic/oldinvoices.h"
#include "oldprosthetic/protrac.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace {

// Invoices are spread evenly over five years in fill(), so this count is divided by five there;
// 5,000 gives 1,000 invoices a year for 2008 to 2012.
const int kInvoices = benchpractice::sized(5000);
constexpr int kItems = 5;

benchpractice::AnswerAtOnce answers;

// Empties both invoice tables and refills them inside one transaction, committed only at the end.
// Every invoice gets kItems items whose codes cycle through the ProtRad codes in ID order, and
// thirty of the 2012 invoices are then turned into printed ones.
void fill(db::Database& pelko)
{
    // Items are deleted before their invoice headers, and both go before the refill, so the
    // numbering starts over on every fill.
    pelko.exec(QStringLiteral("DELETE FROM ProtRacuni2"));
    pelko.exec(QStringLiteral("DELETE FROM ProtRacuni"));
    const auto codes = pelko.rows(QStringLiteral("SELECT Sifra FROM ProtRad ORDER BY ID"));
    db::Transaction tx(pelko);
    db::Statement header = pelko.prepare(QStringLiteral(
        "INSERT INTO ProtRacuni (Broj, God, Pacijent, Datum, VrBodaDr, VrBodaTehn, Ispis, IDPac) "
        "VALUES (?, ?, ?, ?, 3, 2, ?, 1)"));
    db::Statement item = pelko.prepare(QStringLiteral("INSERT INTO ProtRacuni2 (IDRac, Sifra, Kol) VALUES (?, ?, 1)"));
    for (int i = 0; i < kInvoices; ++i) {
        const int perYear = kInvoices / 5;
        // With 5,000 invoices perYear is 1,000: i = 0..999 is 2008 with Broj 1..1000, and i = 4999
        // is 2012 with Broj 1000.
        const int year = 2008 + i / perYear;
        header.reset();
        // The date is "15.MM.YY", e.g. i = 13 in 2008 gives "15.02.08"; Ispis is -1 for odd i and
        // 0 for even i.
        header.bindAll({i % perYear + 1, year, QStringLiteral("PACIJENT %1").arg(i),
                        QStringLiteral("15.%1.%2").arg(i % 12 + 1, 2, 10, QChar(u'0')).arg(year % 100, 2, 10, QChar(u'0')),
                        i % 2 ? -1 : 0});
        header.step();
        // The header's new ID becomes the IDRac of its items below.
        const qint64 id = pelko.lastInsertRowId();
        for (int k = 0; k < kItems; ++k) {
            item.reset();
            item.bindAll({id, codes[size_t(k) % codes.size()][0]});
            item.step();
        }
    }
    // Thirty invoices of 2012 printed, with ten items each.
    const QString printedOnes = QStringLiteral("SELECT ID FROM ProtRacuni WHERE God = 2012 AND Broj <= 30");
    pelko.exec(QStringLiteral("UPDATE ProtRacuni SET IdSloga = '10', Zapis32 = '123456789', Zapis33 = 'ORDINACIJA', "
                              "Zapis34 = 'PR1' || Broj, Zapis36 = '15.03.2012', Zapis37 = '00', Zapis44 = '14.03.2012', "
                              "Zapis56 = 'PACIJENT', Zapis57 = 'IME', Zapis64 = '1000.00', Zapis68 = '4200.00' "
                              "WHERE ID IN (") + printedOnes + u')');
    // Items kItems..9 are added to each printed invoice, so each ends with ten items, their codes
    // continuing the same cycle.
    for (const auto& r : pelko.rows(printedOnes))
        for (int k = kItems; k < 10; ++k) {
            item.reset();
            item.bindAll({r[0], codes[size_t(k) % codes.size()][0]});
            item.step();
        }
    // Export columns are set on every item of the printed invoices, the five original ones
    // included, with Sifra copied into Zapis5 and Zapis18.
    pelko.exec(QStringLiteral("UPDATE ProtRacuni2 SET Zapis4 = 'G011', Zapis5 = Sifra, Zapis6 = '1.00', Zapis7 = "
                              "'3.00', Zapis8 = '1000.00', Zapis10 = 'P035', Zapis11 = 'P001', Zapis12 = '1.00', "
                              "Zapis13 = '2.00', Zapis14 = '500.00', Zapis16 = 'P035', Zapis18 = Sifra, Zapis19 = "
                              "'1.00', Zapis20 = '200.00' WHERE IDRac IN (") + printedOnes + u')');
    tx.commit();
}

// Builds the practice and the window on the first call only; later calls return the cached window.
// The invoices are refilled only when their count differs from kInvoices.
oldprosthetic::protrac* window()
{
    static oldprosthetic::protrac* w = nullptr;
    if (w) return w;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_oldprosthetic")),
                       benchpractice::sized(1000), benchpractice::sized(1000));
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        if (pelko.scalar(QStringLiteral("SELECT count(*) FROM ProtRacuni")).toInt() != kInvoices)
            fill(pelko);
    }
    ui::setDialogs(&answers);
    benchpractice::registerStandInMain();
    oldprosthetic::installOldProstheticWindow();
    w = ui::window<oldprosthetic::protrac>();
    w->showWindow();
    return w;
}

void BM_ActivationOntoLastInvoice(benchmark::State& state)
{
    auto* w = window();
    benchpractice::timeShowingOntoLastRow(state, w);
    // The item count is read after the timing loop, from the last activation.
    state.counters["items"] = double(w->Data3->rowCount());
}
BENCHMARK(BM_ActivationOntoLastInvoice)->Unit(benchmark::kMillisecond);

// Each iteration restores the invoice's item quantities to 1 and refreshes the item list untimed,
// so every timed addItem starts from the same items. The work added is the G011 row found in
// Data2.
void BM_AddItem(benchmark::State& state)
{
    auto* w = window();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    w->showWindow();
    w->setInvoiceEditable(3);
    // This is the ID of the invoice current in Data1, which the untimed reset targets.
    const qint64 id = w->Data1->value(oldprosthetic::col::ID).toInt();
    w->Data2->findFirst(QStringLiteral("Sifra = 'G011'"));
    for (auto _ : state) {
        state.PauseTiming();
        pelko.exec(QStringLiteral("UPDATE ProtRacuni2 SET Kol = 1 WHERE IDRac = ?"), {id});
        w->Data3->refresh();
        state.ResumeTiming();
        w->addItem();
    }
    // The total is the invoice amount after the last iteration.
    state.counters["total"] = w->Data1->value(oldprosthetic::col::IznosUkupno).toDouble();
}
BENCHMARK(BM_AddItem)->Unit(benchmark::kMillisecond);

const QString exportFile = QStringLiteral("56780001.P26");

// Arhiva is resolved against the current directory, which the practice setup in window() chooses.
QString exportPath() { return QDir(QStringLiteral("Arhiva")).absoluteFilePath(exportFile); }

void ExportThirtyInvoices_layer(benchmark::State& state)
{
    auto* w = window();
    QStringList boxes;
    // The numbers 1 to 30 match the thirty printed 2012 invoices made by fill().
    for (int n = 1; n <= 30; ++n)
        boxes << QString::number(n);
    int records = 0;
    for (auto _ : state) {
        // On the window's own connection, as its export reads.
        const oldprosthetic::OldExport e = oldprosthetic::collectOldExport(w->Data1->database(), boxes, 2012);
        invoices::files::InsurerFileWriter writer(exportPath());
        for (const QStringList& r : e.records)
            writer.writeInsurerRecord(r);
        writer.close();
        // The record count is kept from the last iteration only.
        records = int(e.records.size());
    }
    state.counters["records"] = records;
    state.counters["bytes"] = double(QFileInfo(exportPath()).size());
}

// The text is copied by its byte count rather than up to a terminator; a NULL column gives an
// empty string.
std::string text(sqlite3_stmt* s, int c)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return t ? std::string(t, size_t(sqlite3_column_bytes(s, c))) : std::string();
}

// Raw SQLite: each invoice by its number and its items, the header record and three
// records per item from their columns, encoded once and written under a temporary
// name, then renamed.
void writeExportRaw(benchpractice::Raw& raw, const std::string& path)
{
    std::string out;
    for (int n = 1; n <= 30; ++n) {
        // Columns below are read by their position in SELECT *, so they follow the table's column
        // order.
        sqlite3_stmt* head = raw.st("SELECT * FROM ProtRacuni WHERE Broj = ? AND God = ? ORDER BY ID LIMIT 1");
        sqlite3_bind_int(head, 1, n);
        sqlite3_bind_int(head, 2, 2012);
        // An invoice that is missing, or whose column 31 is empty (unprinted), adds no records.
        if (sqlite3_step(head) != SQLITE_ROW || text(head, 31).empty()) continue;
        // The header record is columns 31 to 71 each followed by ':', then column 74 and five
        // empty fields, ended by CRLF.
        for (int c = 31; c <= 71; ++c) out += text(head, c) + ':';
        out += text(head, 74) + ":::::\r\n";
        // Four header fields, each between colons, that open every item record.
        const std::string common = ':' + text(head, 32) + ':' + text(head, 34) + ':' + text(head, 35) + ':' +
                                   text(head, 36) + ':';
        const std::string end = text(head, 44);
        sqlite3_stmt* items = raw.st("SELECT * FROM ProtRacuni2 WHERE IDRac = ? ORDER BY ID");
        sqlite3_bind_int64(items, 1, sqlite3_column_int64(head, 0));
        // Each item yields two "11" records and one "12" record. Thirty invoices of ten items give
        // 30 header records and 900 item records.
        while (sqlite3_step(items) == SQLITE_ROW) {
            out += "11" + common + text(items, 4) + ':' + end + ':' + text(items, 5) + ':' + text(items, 6) + ':' +
                   text(items, 7) + ':' + text(items, 8) + "::\r\n";
            out += "11" + common + text(items, 10) + ':' + end + ':' + text(items, 11) + ':' + text(items, 12) + ':' +
                   text(items, 13) + ':' + text(items, 14) + "::\r\n";
            out += "12" + common + text(items, 16) + ':' + end + ":M:" + text(items, 18) + ':' + text(items, 19) +
                   ':' + text(items, 20) + "::\r\n";
        }
    }
    benchpractice::writeRawWin1250(path, out);
}


void ExportThirtyInvoices_raw(benchmark::State& state)
{
    // Called only for its side effects: the practice, the fill and the window.
    window();
    benchpractice::Raw raw;
    const std::string path = exportPath().toStdString();
    // The twin writes what the program writes.
    const QByteArray program = benchpractice::readAll(exportPath());
    writeExportRaw(raw, path);
    // An empty file, as when the layer run has not written one yet, also skips the benchmark.
    if (program.isEmpty() || benchpractice::readAll(exportPath()) != program) {
        state.SkipWithError("the raw twin writes other bytes");
        return;
    }
    for (auto _ : state) writeExportRaw(raw, path);
    state.counters["bytes"] = double(QFileInfo(exportPath()).size());
}
PELKO_TWIN(ExportThirtyInvoices);

// Twenty openings of the old register, each after it was unloaded and freed; last,
// because the window the others use is gone after it.
void BM_TwentyOpenings(benchmark::State& state)
{
    // The window is made before the openings begin.
    window();
    benchpractice::twentyOpenings<oldprosthetic::protrac>(state,
                                                          [] { ui::window<oldprosthetic::protrac>()->showWindow(); });
}
BENCHMARK(BM_TwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
