// The co-payment files for the insurer on a synthetic practice of 20,000 patients
// and 200,000 visits, with a co-payment for every visit billed to the insurer: the
// month file (written and handed to the portal window), against raw SQLite writing
// the same bytes, and a corrected file of 500 IDs (typed one by one; no medium, no
// letter). Each month file is a first write: no older file is there to keep.
//
// The practice is made once in /tmp/pelko_bench_copay (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "insurance/sudjelpac.h"
#include "platform/codec.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "portal/handover.h"
#include "reception/prijem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

benchpractice::ListedAnswers answers;
benchpractice::NoLauncher launcher;
benchpractice::MemoryClipboard clipboard;

insurance::sudjelpac* window()
{
    static insurance::sudjelpac* w = nullptr;
    if (w) return w;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_copay")), kPatients, kVisits);
    answers.cancelledQuestion = QStringLiteral("Želite li ispisati popratni dopis");
    ui::setDialogs(&answers);
    ui::setLauncher(&launcher);
    ui::setClipboard(&clipboard);
    insurance::installCoPaymentWindow();
    portal::installPortal();
    core::state().practiceData[13] = QStringLiteral("123456789");
    auto* main = ui::window<reception::prijem>();
    main->showWindow();
    w = ui::window<insurance::sudjelpac>();
    ui::openFrom(main, w);
    return w;
}

const QString kMonth = QStringLiteral("05.2017");
const QString kFolder = QStringLiteral("Arhiva/HZZO");

// The month file's name: the practice's code, 0, the month, ".PS", the year's last
// two digits.
QString monthFileName()
{
    return core::state().practiceData[13].toString() + u'0' + kMonth.left(2) + QStringLiteral(".PS") + kMonth.right(2);
}

// Nothing of the month file in the folder (no older file, no file kept under a
// stamped name), so that every write is a first write, for the program and the twin.
void removeMonthFiles()
{
    QDir dir(kFolder);
    const QString stem = monthFileName().left(12) + u'*';
    for (const QString& f : dir.entryList({stem, u'.' + stem}, QDir::Files | QDir::Hidden)) dir.remove(f);
}


QString monthFilePath() { return QDir(kFolder).filePath(monthFileName()); }

// The program writes the month file (the portal window it is handed to may tell
// that the companion's agent is not running); false when no file was written.
bool writeByProgram(insurance::sudjelpac* w)
{
    answers.inputs = {kMonth};
    answers.next = 0;
    w->krerek();
    return QFileInfo::exists(monthFilePath());
}

void MonthFile_layer(benchmark::State& state)
{
    auto* w = window();
    for (auto _ : state) {
        state.PauseTiming();
        removeMonthFiles();
        state.ResumeTiming();
        if (!writeByProgram(w)) {
            state.SkipWithError("the program wrote no file");
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(monthFilePath()).size());
}

// The twin's record fields. A field may hold no ":" and no line break.
bool breaksFields(std::string_view s) { return s.find_first_of(":\r\n") != std::string_view::npos; }

// The length of UTF-8 text in UTF-16 units, as the program counts characters.
qsizetype utf16Size(std::string_view s)
{
    qsizetype n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? (c >= 0xF0 ? 2 : 1) : 0;
    return n;
}

// Appends UTF-8 text in Windows-1250: ASCII as it is, other text through the codec.
void appendWin1250(std::string& out, std::string_view utf8)
{
    for (const unsigned char c : utf8) {
        if (c < 0x80) continue;
        const QByteArray bytes = codec::toWin1250(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        out.append(bytes.constData(), size_t(bytes.size()));
        return;
    }
    out += utf8;
}

std::string_view column(sqlite3_stmt* s, int c)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(s, c))) : std::string_view();
}

bool twoDigits(std::string_view s, size_t at)
{
    return s[at] >= '0' && s[at] <= '9' && s[at + 1] >= '0' && s[at + 1] <= '9';
}

int number(std::string_view s, size_t at, size_t digits)
{
    int n = 0;
    for (size_t i = at; i < at + digits; ++i) n = n * 10 + (s[i] - '0');
    return n;
}

// Raw SQLite and plain C++: the holder's code looked for in the program folder, the
// month's rows in the file's order, each record built field by field in
// Windows-1250 (a field other than ASCII through the codec), and written as the
// program writes its insurer files: under a temporary name beside the file, the
// bytes on disk, then the name taken in one step and the folder synced. Returns
// the error when a row cannot make its record.
std::string writeRaw(benchpractice::Raw& raw)
{
    const core::PracticeData& practice = core::state().practiceData;
    // The practice's part of every record; the holder's code from line 2 of the
    // holder's file, when there is one.
    std::string doctor = practice[27].toString().toStdString();
    if (FILE* h = std::fopen("Nositeljordinacijeizjava.txt", "rb")) {
        std::string bytes;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, h)) > 0;) bytes.append(buf, n);
        std::fclose(h);
        // Lines end in CR LF, CR or LF.
        const QStringList lines = codec::fromWin1250(QByteArrayView(bytes.data(), qsizetype(bytes.size())))
                                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                      .replace(u'\r', u'\n')
                                      .split(u'\n');
        if (!lines.join(QString()).trimmed().isEmpty() && !lines.value(1).isEmpty())
            doctor = lines.value(1).toStdString();
    }
    const std::string code = practice[13].toString().toStdString(),
                      name = practice[0].toString().left(45).toStdString();
    if (breaksFields(code) || breaksFields(name) || breaksFields(doctor)) return "the practice's fields";
    std::string head;
    for (const std::string& field : {code, name, doctor}) {
        appendWin1250(head, field);
        head += ':';
    }

    sqlite3_stmt* s = raw.st("SELECT ID, Datum, MB, BrojKonvencije, SifraDZO, BrojIskDopOs, Iznos, DopOs, Postupak, "
                             "Autorizacija FROM SudjelovanjePacijenata WHERE Datum >= ? AND Datum < ? "
                             "ORDER BY Datum, ID");
    sqlite3_bind_text(s, 1, "2017-05-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, "2017-06-01", -1, SQLITE_STATIC);
    std::string text;
    std::string error;
    auto put = [&](std::string_view field) {
        if (breaksFields(field)) error = "a field breaks the record";
        appendWin1250(text, field);
        text += ':';
    };
    auto orBlank = [](std::string_view v) { return v.empty() ? std::string_view(" ") : v; };
    while (error.empty() && sqlite3_step(s) == SQLITE_ROW) {
        // The date "yyyy-MM-dd" (a time may follow), a real day, as "dd.MM.yyyy".
        const std::string_view day = column(s, 1);
        if (day.size() < 10 || (day.size() > 10 && day[10] != ' ') || day[4] != '-' || day[7] != '-' ||
            !twoDigits(day, 0) || !twoDigits(day, 2) || !twoDigits(day, 5) || !twoDigits(day, 8) ||
            !QDate::isValid(number(day, 0, 4), number(day, 5, 2), number(day, 8, 2))) {
            error = "a row without a date";
            break;
        }
        // Fields 5 to 8 carry the patient's number by its length.
        const std::string_view mb = column(s, 2);
        std::string_view office = " ", insured = " ", jmbg = " ", mbo = " ";
        std::string left3, right8;  // an 11-character number other than ASCII, cut by characters
        switch (utf16Size(mb)) {
        case 11:
            if (mb.size() == 11) {
                office = mb.substr(0, 3);
                insured = mb.substr(3);
            } else {
                const QString m = QString::fromUtf8(mb.data(), qsizetype(mb.size()));
                left3 = m.left(3).toStdString();
                right8 = m.right(8).toStdString();
                office = left3;
                insured = right8;
            }
            break;
        case 13: jmbg = mb; break;
        case 9: mbo = mb; break;
        }
        const bool fifteen = sqlite3_column_double(s, 6) == 15 || sqlite3_column_double(s, 7) == 15;
        text += head;
        text += day.substr(8, 2);
        text += '.';
        text += day.substr(5, 2);
        text += '.';
        text += day.substr(0, 4);
        text += ':';
        put(office);
        put(insured);
        put(jmbg);
        put(mbo);
        put(orBlank(column(s, 3)));
        put(orBlank(column(s, 4)));
        put(orBlank(column(s, 5)));
        text += fifteen ? "15.00:" : "10.00:";
        put(orBlank(column(s, 8)));
        const std::string_view authorization = column(s, 9);
        put(utf16Size(authorization) > 7 ? authorization : std::string_view(" "));
        text += "\r\n";
    }
    sqlite3_reset(s);
    if (!error.empty()) return error;
    if (text.empty()) return "no rows";

    if (!QDir().mkpath(kFolder)) return "no folder";
    return benchpractice::writeRawFile(QDir(kFolder).absoluteFilePath(monthFileName()).toStdString(), text);
}

// The program's file and the twin's compared once before the timing: the twin
// fails when they differ by a byte.
void MonthFile_raw(benchmark::State& state)
{
    auto* w = window();
    benchpractice::Raw raw;
    const QString path = monthFilePath();
    // The twin writes what the program writes.
    removeMonthFiles();
    if (!writeByProgram(w)) {
        state.SkipWithError("the program wrote no file");
        return;
    }
    const QByteArray program = benchpractice::readAll(path);
    removeMonthFiles();
    if (const std::string error = writeRaw(raw); !error.empty()) {
        state.SkipWithError(("the raw twin wrote no file: " + error).c_str());
        return;
    }
    const QByteArray twin = benchpractice::readAll(path);
    if (twin != program || program.isEmpty()) {
        const std::string why = "the raw twin writes other bytes: " + std::to_string(twin.size()) +
                                " against the program's " + std::to_string(program.size());
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        removeMonthFiles();
        state.ResumeTiming();
        if (const std::string error = writeRaw(raw); !error.empty()) {
            state.SkipWithError(("the raw twin wrote no file: " + error).c_str());
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
PELKO_TWIN(MonthFile);

void BM_CorrectedFile500(benchmark::State& state)
{
    auto* w = window();
    QStringList ids;
    for (int i = 0; i < 500; ++i) ids << QString::number(100000 + i * 37);
    for (auto _ : state) {
        answers.inputs = ids;
        answers.next = 0;
        w->krfisprs();
    }
    state.counters["ids"] = double(ids.size());
}
BENCHMARK(BM_CorrectedFile500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
