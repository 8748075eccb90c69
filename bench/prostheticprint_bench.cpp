// Prosthetic invoices on a synthetic practice of 20,000 patients and 200,000 visits
// with a year of about 3,000 prosthetic invoices of ten items (3,950 invoices of
// the three kinds; sixteen times all of it with PELKO_BENCH_SIZE=large): one portal
// batch of 30 stored invoices printed by number onto the recording printer (one
// job, ended once), the insurer record that printing stores for an invoice of 20
// items, and the insurer file of a batch of 30. The batch and the file have raw
// twins: the same rows read through the C API (and for the file the same bytes
// written); the printed batch's twin reads the rows and formats the item lines.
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


#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>

namespace {

// Builds one practice database for every benchmark through practice(), then times three parts of
// the prosthetic invoice code, most of them beside hand-written SQLite twins. practice() fills the
// year's invoices, stamps item columns, gives invoices whose ID is a multiple of three a second
// number, and adds one twenty-item invoice numbered 999999. On its first call it also sets the
// file-level printer and twentyItems, so each benchmark calls it before touching either. numbersOf
// picks the same thirty numbers for a layer benchmark and its twin, and the batch-file twin is
// checked byte for byte against the program's file before it is timed.
const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);
const int kInvoices = benchpractice::sized(3950);
// The number of the invoice of twenty items, above every number of the year.
constexpr int kTwentyItems = 999999;

// Set by the first practice() call; the printing benchmark clears it every iteration and reports
// how many operations it recorded.
std::shared_ptr<print::RecordingPrinter> printer;
// Row ID of invoice 999999. It is read on the first practice() call even when the fill below was
// skipped, so a rerun on an existing database still finds it.
qint64 twentyItems = 0;

// The static pointer makes every call after the first return at once, so the folder setup, the
// fill and the printer install each happen once per process.
db::Database& practice()
{
    static std::unique_ptr<db::Database> pelko;
    if (pelko)
        return *pelko;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_prostheticprint")), kPatients, kVisits);
    pelko = std::make_unique<db::Database>(QStringLiteral("Pelko.mdb"));
    // A filled database holds kInvoices plus the one twenty-item invoice, e.g. 3,950 + 1 = 3,951
    // rows, and a rerun then skips the whole block. Any other count runs it.
    if (pelko->scalar(QStringLiteral("SELECT count(*) FROM ProtSkupRacuni")).toInt() != kInvoices + 1) {
        synth::fillInvoices(*pelko, kInvoices, 10, QDate(2017, 1, 2), QDate(2017, 12, 29), 1);
        // The columns that an earlier print stored.
        pelko->exec(QStringLiteral(
            "UPDATE ProtSkupRacuni2 SET Rezerva4 = 'P035', Rezerva5 = Sifra, Rezerva6 = '1.00', Rezerva7 = '52.00', "
            "Rezerva8 = '1.50', Rezerva9 = 'Naziv postupka', Rezerva10 = 'P035', Rezerva11 = 'DL021', "
            "Rezerva12 = '1.00', Rezerva13 = '52.00', Rezerva14 = '3.00', Rezerva15 = 'Laboratorijski rad'"));
        // Copies BrojOsobnogR into BrojDopunskogR and sets Dopunsko to -1 on about a third of the
        // invoices, so batches mix both forms.
        pelko->exec(QStringLiteral("UPDATE ProtSkupRacuni SET BrojDopunskogR = BrojOsobnogR, Dopunsko = -1 "
                                   "WHERE ID % 3 = 0"));
        // Inserted after the two UPDATEs, so neither touches it. Its number lies above every
        // number of the year and is excluded by numbersOf's Broj < 999999.
        pelko->exec(QStringLiteral("INSERT INTO ProtSkupRacuni (Broj, God, Pacijent, Datum, DatumOd, DatumDo, IDPac) "
                                   "VALUES (999999, 2017, 'HORVAT IVO', '15.03.17', '10.01.17', '10.01.17', 1)"));
        const qint64 id = pelko->lastInsertRowId();
        // Item i takes the row at OFFSET i % 11 of ProtRadDTPN by ID, so the twenty items cycle
        // over the first eleven codes; items 0 and 11 share a code.
        for (int i = 0; i < 20; ++i)
            pelko->exec(QStringLiteral("INSERT INTO ProtSkupRacuni2 (IDRac, Sifra, Kol) "
                                       "SELECT ?, DTP, 1 FROM ProtRadDTPN ORDER BY ID LIMIT 1 OFFSET ?"),
                        {id, i % 11});
    }
    twentyItems = pelko->scalar(QStringLiteral("SELECT ID FROM ProtSkupRacuni WHERE Broj = 999999")).toInt();
    printer = benchpractice::installRecordingPrinter();
    return *pelko;
}

// The thirty numbers printed, and the thirty printed ones of the batch file.
std::vector<int> numbersOf(db::Database& pelko, const char* condition, int offset)
{
    std::vector<int> numbers;
    // condition is pasted into the SQL text as is, and offset picks the window in ascending number
    // order, e.g. offset 900 takes the 901st to 930th matching numbers. If fewer rows match, the
    // vector is shorter than thirty.
    for (const auto& r : pelko.rows(QStringLiteral("SELECT Broj FROM ProtSkupRacuni WHERE God = 2017 AND "
                                                   "substr(Pacijent, 1, 6) <> 'SKUPNI' AND substr(Pacijent, 1, 4) <> "
                                                   "'OS.R' AND Broj < 999999 %1 ORDER BY Broj LIMIT 30 OFFSET %2")
                                        .arg(QLatin1String(condition))
                                        .arg(offset)))
        numbers.push_back(int(r[0].toInt()));
    return numbers;
}

// Copies the byte length that SQLite reports, so the string ends where the column does. A NULL
// column gives an empty string.
std::string text(sqlite3_stmt* s, int c)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return t ? std::string(t, size_t(sqlite3_column_bytes(s, c))) : std::string();
}

// The reads object is built inside the loop, so each iteration pays its preparation.
// endDocumentAndReturn ends the single job after all thirty invoices.
void ThirtyInvoicesByNumber_layer(benchmark::State& state)
{
    db::Database& pelko = practice();
    const std::vector<int> numbers = numbersOf(pelko, "", 900);
    for (auto _ : state) {
        // Cleared first so the ops counter reflects only the last iteration.
        printer->clear();
        // As the portal copies print them: the reads prepared once for the batch.
        invoices::ProstheticByNumberReads reads(pelko);
        for (int n : numbers)
            reads.print(n, 17, core::state().practiceData);
        print::endDocumentAndReturn();
    }
    state.counters["invoices"] = double(numbers.size());
    state.counters["ops"] = double(printer->ops().size());
}

// Raw SQLite: each invoice by its number, its items and its patient's numbers, and
// the item lines of the printout (date, code and name, quantity, kind, points,
// point value, amount) formatted.
void ThirtyInvoicesByNumber_raw(benchmark::State& state)
{
    db::Database& pelko = practice();
    const std::vector<int> numbers = numbersOf(pelko, "", 900);
    benchpractice::Raw raw;
    qint64 lines = 0;
    for (auto _ : state) {
        // Reset each pass so the counter reports one pass, not a running total.
        lines = 0;
        std::string page;
        for (int n : numbers) {
            sqlite3_stmt* head = raw.st("SELECT * FROM ProtSkupRacuni WHERE Broj = ? AND God = ? ORDER BY ID");
            sqlite3_bind_int(head, 1, n);
            sqlite3_bind_int(head, 2, 2017);
            // A number with no 2017 row is skipped silently, so the twin may format fewer than
            // thirty invoices.
            if (sqlite3_step(head) != SQLITE_ROW) continue;
            // Every column of the invoice row is appended as text, standing for the printout's
            // header.
            for (int c = 0; c < sqlite3_column_count(head); ++c) page += text(head, c);
            // Each item line starts with this DatumDo value.
            const std::string until = text(head, invoices::inv::DatumDo);
            sqlite3_stmt* patient = raw.st("SELECT * FROM Popis WHERE ID = ?");
            sqlite3_bind_int64(patient, 1, sqlite3_column_int64(head, invoices::inv::IDPac));
            if (sqlite3_step(patient) == SQLITE_ROW) page += text(patient, 5) + text(patient, 6) + text(patient, 7);
            sqlite3_stmt* items = raw.st("SELECT * FROM ProtSkupRacuni2 WHERE IDRac = ? ORDER BY ID");
            sqlite3_bind_int64(items, 1, sqlite3_column_int64(head, invoices::inv::ID));
            while (sqlite3_step(items) == SQLITE_ROW) {
                const long long quantity = sqlite3_column_int64(items, invoices::pitem::Kol);
                // Each item gives two lines, side 0 from the doctor's columns and side 1 from the
                // technician's. With ten items per invoice, thirty invoices give 600 lines.
                for (int side = 0; side < 2; ++side) {
                    using namespace invoices::pitem;
                    const int kind = side ? VrstaTehn : VrstaDr, code = side ? SifraTehn : SifraDr,
                              name = side ? CijenaPolje11 : CijenaPolje4, points = side ? CijenaPolje10 : CijenaPolje6,
                              value = side ? FaktorTehn : FaktorDr;
                    char amount[48];
                    // amount is quantity times points times point value, printed to two places,
                    // e.g. 2 × 52.00 × 1.50 prints 156.00.
                    std::snprintf(amount, sizeof amount, "%.2f",
                                  double(quantity) * sqlite3_column_double(items, points) *
                                      sqlite3_column_double(items, value));
                    page += until + text(items, code) + "  " + text(items, name) + ' ' + std::to_string(quantity) +
                            ' ' + text(items, kind) + text(items, points) + text(items, value) + amount + '\n';
                    ++lines;
                }
            }
        }
        // Keeps the compiler from dropping the formatted page.
        benchmark::DoNotOptimize(page);
    }
    state.counters["invoices"] = double(numbers.size());
    state.counters["lines"] = double(lines);
}
PELKO_TWIN(ThirtyInvoicesByNumber);


// The fields, invoice and patient are built once outside the loop, and each iteration stores the
// record for the same row, twentyItems.
void BM_InsurerRecordOfTwentyItems(benchmark::State& state)
{
    db::Database& pelko = practice();
    invoices::PrintFields f;
    f.datum = QStringLiteral("15.03.17");
    f.datumOd = f.datumDo = QStringLiteral("10.01.17");
    f.certificate = QStringLiteral("083/12345678");
    f.dg = QStringLiteral("K08.1");
    f.kat = QStringLiteral("O");
    const invoices::PrintInvoice inv{kTwentyItems, QStringLiteral("1/1"), QStringLiteral("15.03.17"), QStringLiteral("K08.1"),
                                     1234.5, 250.5, 0, 78};
    const invoices::PrintPatient p{QStringLiteral("HORVAT"), QStringLiteral("IVO"), QStringLiteral("123456789"), {},
                                   QStringLiteral("O"), QStringLiteral("Ilica 1"), QStringLiteral("Zagreb")};
    for (auto _ : state) {
        const invoices::StoredRecord r =
            invoices::storeProstheticInsurerRecord(pelko, twentyItems, f, inv, p, core::state().practiceData);
        // Keeps the store call's result alive so the call is not optimised away.
        benchmark::DoNotOptimize(r.written);
    }
}
BENCHMARK(BM_InsurerRecordOfTwentyItems)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

QStringList batchSlots(db::Database& pelko)
{
    QStringList slotTexts;
    // Uses the same condition and offset as BatchFileOfThirty_raw's numbersOf call, so both twins
    // read the same thirty invoices.
    for (int n : numbersOf(pelko, "AND IdSloga = '10'", 1500))
        slotTexts << QString::number(n);
    return slotTexts;
}

// Both twins write to this one name inside prostheticFilesFolder(), so each run overwrites the
// last file written.
const QString batchFile = QStringLiteral("56787022.P17");


void BatchFileOfThirty_layer(benchmark::State& state)
{
    db::Database& pelko = practice();
    const QStringList slotTexts = batchSlots(pelko);
    qint64 bytes = 0;
    for (auto _ : state) {
        // The batch is read again on each iteration, and its records are then written one by one.
        const invoices::files::ProstheticBatch batch = invoices::files::readProstheticBatch(pelko, slotTexts, 2017);
        invoices::files::InsurerFileWriter writer(invoices::files::prostheticFilesFolder() + batchFile);
        for (const QStringList& record : batch.records)
            writer.writeInsurerRecord(record);
        if (!batch.refusal.isEmpty() || !writer.close())
            state.SkipWithError("the batch was not written");
        // bytes keeps the file size of the last iteration.
        bytes = QFileInfo(writer.path()).size();
    }
    state.counters["invoices"] = double(slotTexts.size());
    state.counters["bytes"] = double(bytes);
}

// Raw SQLite: each invoice by its number and its items, the header record from the
// invoice's columns, a doctor's line per item and a technician's line per code (with
// the extra elements of a denture), encoded once and written under a temporary
// name, then renamed; a repair brings its DL020 line as the program's does.
void writeBatchRaw(benchpractice::Raw& raw, const std::vector<int>& numbers, const std::string& path)
{
    using namespace invoices;
    // The whole file is built in memory and written once at the end.
    std::string out;
    for (int n : numbers) {
        sqlite3_stmt* head = raw.st("SELECT * FROM ProtSkupRacuni WHERE Broj = ? AND God = ? ORDER BY ID");
        sqlite3_bind_int(head, 1, n);
        sqlite3_bind_int(head, 2, 2017);
        if (sqlite3_step(head) != SQLITE_ROW) continue;
        // The header record holds IdSloga through ImePac, one empty field, DrzavaKonv through
        // RacunDopunsko, then BrojPotvrde14 and seven empty fields, joined by ':' and ended by
        // CRLF.
        for (int c = inv::IdSloga; c <= inv::ImePac; ++c) out += text(head, c) + ':';
        out += ':';
        for (int c = inv::DrzavaKonv; c <= inv::RacunDopunsko; ++c) out += text(head, c) + ':';
        out += text(head, inv::BrojPotvrde14) + ":::::::\r\n";
        // Every item line starts with "11" and the same four invoice columns, so this prefix is
        // built once per invoice.
        const std::string lead = "11:" + text(head, inv::SifraOrdinacije) + ':' + text(head, inv::BrojOsobnogR) + ':' +
                                 text(head, inv::BrojDopunskogR) + ':' + text(head, inv::DatumRacuna) + ':';
        const std::string end = text(head, inv::ZavrsetakLijecenja);
        // One technician line per distinct technician code, in first-seen order, with the
        // quantities summed. extra counts the DL022 elements.
        struct Group {
            std::string kind, code, price;
            long long quantity = 0, extra = 0;
        };
        // noElements records a NULL BrElem, which text() would otherwise show as the same empty
        // string as an empty value.
        struct Item {
            std::string code, kind, lineCode, quantityText, doctorPrice, dl020Kind, techKind, techCode, techPrice,
                elements;
            long long quantity = 0;
            bool noElements = true;
        };
        std::vector<Item> list;
        sqlite3_stmt* items = raw.st("SELECT * FROM ProtSkupRacuni2 WHERE IDRac = ? ORDER BY ID");
        sqlite3_bind_int64(items, 1, sqlite3_column_int64(head, inv::ID));
        // The flags are gathered over all items first, because the DL020 rule applied to each line
        // depends on the whole invoice.
        bool repairs = false, plainRepairs = false, upper = false, lower = false;
        while (sqlite3_step(items) == SQLITE_ROW) {
            Item it{text(items, pitem::Sifra), text(items, pitem::VrstaDr), text(items, pitem::SifraDr),
                    text(items, pitem::KolDr), text(items, pitem::CijenaDr), text(items, pitem::VrstaDL020),
                    text(items, pitem::VrstaTehn), text(items, pitem::SifraTehn), text(items, pitem::CijenaTehn),
                    text(items, pitem::BrElem), sqlite3_column_int64(items, pitem::Kol),
                    sqlite3_column_type(items, pitem::BrElem) == SQLITE_NULL};
            repairs = repairs || it.lineCode == "DM713" || it.lineCode == "DM714";
            plainRepairs = plainRepairs || it.lineCode == "DM613" || it.lineCode == "DM614";
            upper = upper || it.lineCode == "DM713";
            lower = lower || it.lineCode == "DM714";
            list.push_back(std::move(it));
        }
        std::vector<Group> groups;
        for (const Item& it : list) {
            // DM713 and DM714 are written as DM613 and DM614.
            const std::string shown = it.lineCode == "DM713" ? "DM613" : it.lineCode == "DM714" ? "DM614" : it.lineCode;
            out += lead + it.kind + ':' + end + ':' + shown + ':' + it.quantityText + ':' + it.doctorPrice + ":::\r\n";
            // With both DM713 and DM714 present, only the DM713 line adds a DL020 line of quantity
            // 2.00. Otherwise each DM713 or DM714 adds a DL020 line of its own quantity, unless
            // the invoice also has a DM613 or DM614.
            if (upper && lower) {
                if (it.lineCode == "DM713") out += lead + it.dl020Kind + ':' + end + ":DL020:2.00:79.56:::\r\n";
            } else if (!plainRepairs && (it.lineCode == "DM713" || it.lineCode == "DM714")) {
                out += lead + it.dl020Kind + ':' + end + ":DL020:" + it.quantityText + ":79.56:::\r\n";
            }
            auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.code == it.techCode; });
            if (g == groups.end()) {
                groups.push_back({it.techKind, it.techCode, it.techPrice});
                g = groups.end() - 1;
            }
            g->quantity += it.quantity;
            // For a DL021 group, a DM615 or DM616 item with BrElem set adds its elements beyond
            // two, e.g. BrElem 5 adds 3. Only a positive total emits a DL022 line.
            if (it.techCode == "DL021" && (it.code == "DM615" || it.code == "DM616") && !it.noElements)
                g->extra += std::atoll(it.elements.c_str()) - 2;
        }
        for (Group& g : groups) {
            // An invoice with both kinds of repair gets one more DL020 unit.
            if (repairs && plainRepairs && g.code == "DL020") g.quantity += 1;
            // Quantities are printed as integers with ".00" appended, e.g. 3 becomes "3.00".
            out += lead + g.kind + ':' + end + ':' + g.code + ':' + std::to_string(g.quantity) + ".00:" + g.price +
                   ":::\r\n";
            if (g.code == "DL021" && g.extra > 0)
                out += lead + g.kind + ':' + end + ":DL022:" + std::to_string(g.extra) + ".00:39.52:::\r\n";
        }
    }
    benchpractice::writeRawWin1250(path, out);
}

void BatchFileOfThirty_raw(benchmark::State& state)
{
    db::Database& pelko = practice();
    // These are the same numbers that batchSlots gives, kept as ints for binding.
    const std::vector<int> numbers = numbersOf(pelko, "AND IdSloga = '10'", 1500);
    const QString path = invoices::files::prostheticFilesFolder() + batchFile;
    benchpractice::Raw raw;
    {
        // The twin writes what the program writes.
        const invoices::files::ProstheticBatch batch =
            invoices::files::readProstheticBatch(pelko, batchSlots(pelko), 2017);
        invoices::files::InsurerFileWriter writer(path);
        for (const QStringList& record : batch.records)
            writer.writeInsurerRecord(record);
        writer.close();
        const QByteArray program = benchpractice::readAll(path);
        writeBatchRaw(raw, numbers, path.toStdString());
        // Any byte difference stops the benchmark before timing, since the twin would then be
        // measuring other work.
        if (benchpractice::readAll(path) != program) {
            state.SkipWithError("the raw twin writes other bytes");
            return;
        }
    }
    // Each iteration rewrites the same path. The bytes counter reads the file that the last
    // iteration left.
    for (auto _ : state) writeBatchRaw(raw, numbers, path.toStdString());
    state.counters["bytes"] = double(QFileInfo(path).size());
}

}  // namespace

PELKO_TWIN(BatchFileOfThirty);

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
