/*
 * Gathers a patient's chart notes, visits, prescriptions and referrals from the database into
 * ChartEntry values, renders them as formatted runs, and sends those runs to a rich-text view or
 * an RTF document. readChartEntries calls the four readers in a fixed order, and sortChartEntries
 * then orders the result by time. renderWholeChart keeps a running format in a Renderer and
 * records each piece of text with the format in force when it is added. fillRichText and the RTF
 * functions replay the same runs, so the screen and the file show the same text.
 */
#include "chart/wholechart.h"

#include "core/state/dtptable.h"
#include "platform/format.h"
#include "platform/rtf.h"
#include "platform/text/oldtext.h"
#include "platform/ui/richtext.h"

#include <QHash>
#include <cmath>

namespace chart {

namespace {

// A prescription sorts after the day's notes and visits, a referral after that.
const QTime prescriptionTime(23, 31, 12);
const QTime referralTime(23, 45, 36);

// The rows of a magistral drug carry this package mark; their drug id is the
// Magistralni row's ID.
constexpr qint64 magistralPackage = 99999;

// A value counts as present only when it is not null and its text is not empty, so a column
// holding an empty string is treated like a missing one.
bool filled(const db::Value& v) { return !v.isNull() && !v.toString().isEmpty(); }

// The patient id as the numeric columns hold it.
db::Value numericId(const QString& text)
{
    // Whole numbers below 1e15 are passed as 64-bit integers, so "123" binds as the integer 123
    // and can match integer columns; a fraction such as 12.5 stays a double.
    const double id = oldtext::val(text);
    if (id == std::floor(id) && std::fabs(id) < 1e15) return qint64(id);
    return id;
}

// The time of day of a stored time (a full date and time, or a time alone).
QTime timeOfDay(const db::Value& v)
{
    // A null value reads as midnight; otherwise a full date-time gives its time, and plain text is
    // tried against each pattern in turn, the first valid parse winning; text that fits none also
    // reads as midnight.
    if (v.isNull()) return QTime(0, 0);
    const QDateTime dt = v.toDateTime();
    if (dt.isValid()) return dt.time();
    const QString s = v.toString().trimmed();
    for (const char* pattern : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(s, QLatin1String(pattern));
        if (t.isValid()) return t;
    }
    return QTime(0, 0);
}

// Columns of a statement by name, found once.
struct Columns {
    // Names are stored in lower case, so lookups ignore letter case; if two columns share a name,
    // the later ordinal wins.
    explicit Columns(const db::Statement& st)
    {
        for (int i = 0; i < st.columnCount(); ++i) index.insert(st.columnName(i).toLower(), i);
    }
    db::Value get(const db::Statement& st, const char* name) const
    {
        // An unknown name gives a null value, which filled() treats as absent, so a table without
        // that column still reads.
        const int i = index.value(QString::fromLatin1(name).toLower(), -1);
        return i < 0 ? db::Value() : st.column(i);
    }
    QHash<QString, int> index;
};

db::Value at(const db::Statement& st, int ordinal)
{
    // An ordinal past the last column reads as null instead of failing, so rows from tables with
    // fewer columns still read.
    return ordinal < st.columnCount() ? st.column(ordinal) : db::Value();
}

// Code (compared without regard to letter case) to text, of a table's two columns.
QHash<QString, QString> dictionary(db::Database& pelko, const QString& table, int keyOrdinal, int textOrdinal)
{
    QHash<QString, QString> out;
    // A missing table gives an empty dictionary, so every lookup in it misses. Keys are
    // lower-cased, empty keys are skipped, and the first row for a key wins over later duplicates.
    if (!pelko.hasTable(table)) return out;
    db::Statement st(pelko, QStringLiteral("SELECT * FROM ") + table);
    while (st.step()) {
        const QString key = at(st, keyOrdinal).toString().toLower();
        if (!key.isEmpty() && !out.contains(key)) out.insert(key, at(st, textOrdinal).toString());
    }
    return out;
}

QString idKey(const db::Value& v)
{
    // Ids come as numbers or as their text; both meet as the plain number's text.
    if (v.isNull()) return {};
    // A null id gives an empty key; a value such as 12.0 or "12" is cut to the integer 12 first.
    return db::Value(qint64(v.toDouble())).toString();
}

void readNotes(db::Database& pelko, const db::Value& id, std::vector<ChartEntry>& out)
{
    // The note table's id column is bound to the numeric id built by numericId. Columns are looked
    // up by name and mapped once, on the first row, then reused for the rest.
    db::Statement st(pelko, QStringLiteral("SELECT * FROM Karton WHERE IDPac = ? ORDER BY Datum, Vrijeme"));
    st.bind(1, id);
    std::optional<Columns> c;
    while (st.step()) {
        if (!c) c.emplace(st);
        ChartEntry e;
        e.kind = ChartEntry::Note;
        const QDate day = c->get(st, "Datum").toDate();
        // A row without a valid date leaves time unset, which the sort treats as neither earlier
        // nor later than anything.
        if (day.isValid()) e.time = QDateTime(day, timeOfDay(c->get(st, "Vrijeme")));
        auto put = [&](int column, const char* field) {
            const db::Value v = c->get(st, field);
            if (filled(v)) e.column[size_t(column)] = v.toString();
        };
        // The diagnoses are joined with two spaces, so Dg "K02" plus Dg2 "K04" gives "K02  K04".
        // Column numbers here match the ones read by the Note case in renderWholeChart.
        QString dg = filled(c->get(st, "Dg")) ? c->get(st, "Dg").toString() : QString();
        for (const char* more : {"Dg2", "Dg3"})
            if (filled(c->get(st, more))) dg += QStringLiteral("  ") + c->get(st, more).toString();
        e.column[3] = dg;
        put(4, "RazlogDolaska");
        put(5, "Posjeta");
        put(6, "Zub0");
        put(7, "Materijal0");
        put(8, "Zub1");
        put(9, "Materijal1");
        put(10, "Zub2");
        put(11, "Materijal2");
        put(12, "Zub3");
        put(13, "Materijal3");
        put(14, "Terapija");
        put(15, "Upucen");
        put(16, "Primjedba");
        put(26, "Anamneza");
        put(27, "Status");
        out.push_back(std::move(e));
    }
}

struct Catalogues {
    QHash<QString, QString> conservative, prosthetic, preventive, dtp;
};

// For example, code "A1", quantity 2 and text "Fill" give "A1 × 2   Fill".
QString procedureLine(const QString& code, const db::Value& quantity, const QString& text)
{
    return code + QString::fromUtf8(" × ") + quantity.toString() + QStringLiteral("   ") + text;
}

void readVisits(db::Database& pelko, const QString& patientId, const core::DtpTable& dtpTable,
                std::vector<ChartEntry>& out, std::vector<BadVisitDate>* badDates)
{
    Catalogues cat;
    cat.conservative = dictionary(pelko, QStringLiteral("KonzervativaPostupci"), 1, 4);
    cat.prosthetic = dictionary(pelko, QStringLiteral("ProtetikaPostupci"), 1, 4);
    cat.preventive = dictionary(pelko, QStringLiteral("PreventivaPostupci"), 1, 4);
    cat.dtp = dictionary(pelko, QStringLiteral("DTPPostupci"), 1, 4);

    // Br (ordinal 0) and the shortened Datum of each visit whose date ends in a full stop, kept
    // for write-back after reading.
    std::vector<std::pair<qint64, QString>> shortened;
    {
    db::Statement st(pelko, QStringLiteral("SELECT * FROM Pelko WHERE ID = ? ORDER BY Datum, Vrijeme"));
    // Unlike the other readers, this query binds the trimmed id text, not numericId's value.
    st.bind(1, patientId.trimmed());
    while (st.step()) {
        ChartEntry e;
        e.kind = ChartEntry::Visit;
        QString datum = at(st, 1).toString();
        // A date such as "15.11.19." keeps only its first eight characters, "15.11.19", both for
        // parsing and for the value written back.
        if (oldtext::like(datum, u"##.##.##.")) {
            datum = datum.left(8);
            shortened.emplace_back(at(st, 0).toInt(), datum);
        }
        const QString vrijeme = at(st, 2).toString();
        QTime time(0, 0);
        // Only a time of the form ##:##:## that also parses is used; anything else leaves the
        // visit at midnight.
        if (oldtext::like(vrijeme, u"##:##:##")) {
            const QTime t = QTime::fromString(vrijeme, QStringLiteral("HH:mm:ss"));
            if (t.isValid()) time = t;
        }
        const QDate day = oldtext::parseDate(datum.trimmed());
        // A visit with an unreadable date is still kept, dated noDay, and reported through
        // badDates when the caller passes a list.
        if (!day.isValid()) {
            if (badDates) badDates->push_back({datum, at(st, 0).toString()});
            e.time = QDateTime(noDay, time);
        } else {
            e.time = QDateTime(day, time);
        }
        // Entry columns 3..7 take ordinals 7..11 in turn.
        for (int c = 3; c <= 7; ++c) {
            const db::Value v = at(st, c + 4);  // Dg, Rp, Rpc, UpSKZ, UpBol at 7 to 11
            if (filled(v)) e.column[size_t(c)] = v.toString();
        }
        // Older-model codes: the catalogue follows the ordinal of the code.
        for (int k = 12; k <= 70; k += 2) {
            const db::Value code = at(st, k);
            if (!filled(code)) continue;
            // Codes sit at even ordinals with their quantity just after. Ordinals 12..30 use the
            // conservative catalogue, 32..50 the prosthetic one, and 52..70 the preventive one. A
            // code missing from its catalogue adds no line.
            const QHash<QString, QString>& c = k < 31 ? cat.conservative : k <= 51 ? cat.prosthetic : cat.preventive;
            const auto found = c.constFind(code.toString().toLower());
            if (found != c.constEnd()) e.procedures << procedureLine(code.toString(), at(st, k + 1), *found);
        }
        for (int k = 73; k <= 91; k += 2) {
            const db::Value code = at(st, k);
            if (!filled(code)) continue;
            const auto found = cat.dtp.constFind(code.toString().toLower());
            if (found != cat.dtp.constEnd()) e.procedures << procedureLine(code.toString(), at(st, k + 1), *found);
        }
        // The sixteen DTP slots, each with its diagnosis and tooth in the older pairs.
        for (int k = 96; k <= 111; ++k) {
            const db::Value code = at(st, k);
            if (!filled(code)) continue;
            const int row = dtpTable.find(code.toString());
            if (row <= 0) continue;
            // For slot k the quantity sits at k+16, and the diagnosis and tooth sit at 2k-180 and
            // 2k-179. So k=96 reads ordinals 112, 12 and 13, and k=111 reads 127, 42 and 43. Codes
            // for which dtpTable.find returns zero or less are skipped.
            const db::Value dg = at(st, 2 * k - 180), tooth = at(st, 2 * k - 179);
            const QString dgPart = filled(dg) ? QStringLiteral("  Dg.: ") + dg.toString() + QLatin1Char(' ') : QString();
            const QString toothPart = filled(tooth) ? QStringLiteral("Zub.: ") + tooth.toString() : QString();
            e.procedures << code.toString() + QString::fromUtf8(" × ") + at(st, k + 16).toString() + dgPart +
                                toothPart + QStringLiteral("   ") + dtpTable.name(row);
        }
        out.push_back(std::move(e));
    }
    }  // the visit query ends before the writes
    // These updates run only after the block above has closed and destroyed the reading statement,
    // so the table is not written while the query over it is still open.
    for (const auto& [br, datum] : shortened)
        pelko.exec(QStringLiteral("UPDATE Pelko SET Datum = ? WHERE Br = ?"), {datum, br});
}

void readPrescriptions(db::Database& pelko, const db::Value& id, std::vector<ChartEntry>& out)
{
    // Without the consumption table there are no prescriptions to read. The other lookup tables
    // are optional: if one is missing, its part of the line stays empty.
    if (!pelko.hasTable(QStringLiteral("RpPotrosnja"))) return;
    const auto drugCodes = dictionary(pelko, QStringLiteral("RpSifraLijeka"), 0, 1);
    const auto packages = dictionary(pelko, QStringLiteral("RpPakiranje"), 0, 1);
    const auto signatures = dictionary(pelko, QStringLiteral("RpSignatura"), 0, 1);
    const bool haveDrugs = pelko.hasTable(QStringLiteral("Recepti"));
    const bool haveMagistral = pelko.hasTable(QStringLiteral("Magistralni"));
    std::optional<db::Statement> drug, magistral;
    // Both lookups are prepared once and then reset and rebound for each prescription row.
    if (haveDrugs) drug.emplace(pelko, QStringLiteral("SELECT * FROM Recepti WHERE Sifra = ? ORDER BY ID LIMIT 1"));
    if (haveMagistral) magistral.emplace(pelko, QStringLiteral("SELECT Naziv FROM Magistralni WHERE ID = ?"));

    db::Statement st(pelko, QStringLiteral("SELECT * FROM RpPotrosnja WHERE Sfp = ? ORDER BY Datum"));
    st.bind(1, id);
    std::optional<Columns> c;
    while (st.step()) {
        if (!c) c.emplace(st);
        ChartEntry e;
        e.kind = ChartEntry::Prescription;
        const QDate day = c->get(st, "Datum").toDate();
        // The fixed late time puts each prescription after that day's notes and visits in the
        // sort.
        if (day.isValid()) e.time = QDateTime(day, prescriptionTime);
        const db::Value drugId = c->get(st, "SifraLijeka");
        const db::Value package = c->get(st, "Pakiranje");
        QString name, dose;
        if (!package.isNull() && qint64(package.toDouble()) == magistralPackage) {
            // A magistral drug is named by its own catalogue, not by the drug lists.
            if (magistral && !drugId.isNull()) {
                // The drug id is bound as an integer, since stored ids may come back as doubles.
                magistral->reset();
                magistral->bind(1, qint64(drugId.toDouble()));
                if (magistral->step()) name = magistral->column(0).toString();
            }
        } else if (const auto code = drugCodes.constFind(idKey(drugId)); code != drugCodes.constEnd() && drug) {
            // The drug id is first mapped through RpSifraLijeka to a code, and the first Recepti
            // row with that code, by ID, gives the name (ordinal 1) and dose (ordinal 2).
            drug->reset();
            drug->bind(1, *code);
            if (drug->step()) {
                name = at(*drug, 1).toString();
                dose = at(*drug, 2).toString();
            }
        }
        // Every part that is not found reads as empty, yet the line is still built, so its
        // separators remain.
        e.column[3] = name + QLatin1Char(' ') + dose + QStringLiteral("   D. ") + packages.value(idKey(package)) +
                      QStringLiteral("   ") + signatures.value(idKey(c->get(st, "Signatura")));
        out.push_back(std::move(e));
    }
}

void readReferrals(db::Database& pelko, const db::Value& id, std::vector<ChartEntry>& out)
{
    if (!pelko.hasTable(QStringLiteral("Uputnice"))) return;
    db::Statement st(pelko, QStringLiteral("SELECT * FROM Uputnice WHERE SifPac = ? ORDER BY Datum"));
    st.bind(1, id);
    while (st.step()) {
        ChartEntry e;
        e.kind = ChartEntry::Referral;
        // Referral fields are read by ordinal: date at 2, texts at 4, 5, 6 and 8.
        const QDate day = at(st, 2).toDate();
        if (day.isValid()) e.time = QDateTime(day, referralTime);
        e.column[3] = at(st, 4).toString() + QLatin1Char(' ') + at(st, 5).toString() + QLatin1Char(' ') +
                      at(st, 6).toString() + QStringLiteral("   ") + at(st, 8).toString();
        out.push_back(std::move(e));
    }
}

}  // namespace

std::vector<ChartEntry> readChartEntries(db::Database& pelko, const QString& patientId, const core::DtpTable& dtp,
                                         std::vector<BadVisitDate>* badDates)
{
    std::vector<ChartEntry> entries;
    // The numeric id is computed once and shared by the notes, prescriptions and referrals
    // queries.
    const db::Value id = numericId(patientId);
    // Entries come out grouped by kind in this order, each group in its query's order, until
    // sortChartEntries runs.
    readNotes(pelko, id, entries);
    readVisits(pelko, patientId, dtp, entries, badDates);
    readPrescriptions(pelko, id, entries);
    readReferrals(pelko, id, entries);
    return entries;
}

void sortChartEntries(std::vector<ChartEntry>& entries)
{
    const size_t n = entries.size();
    // Both loops cover every index. For example, times 3,1,2 become 1,3,2 when i=1 and j=0, and
    // then 1,2,3 when i=2 and j=1.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            const auto& a = entries[i].time;
            const auto& b = entries[j].time;
            if (a && b && *a < *b) std::swap(entries[i], entries[j]);
        }
}

namespace {

// The public fields form the current format. Each one stays in force for every later run until it
// is changed.
class Renderer {
public:
    std::vector<Run> runs;
    QColor colour = Qt::black;
    double size = 11;
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft;

    void add(const QString& text)
    {
        // Adding empty text creates no run, so an empty value adds no formatting of its own.
        if (!text.isEmpty()) runs.push_back({text, colour, size, bold, italic, align});
    }
    void add(const QString& text, const QColor& c)
    {
        // The colour change persists and also applies to later runs added without a colour.
        colour = c;
        add(text);
    }
    // A grey label on a new line and its value in navy.
    void field(const QString& label, const QString& value)
    {
        // An empty value prints neither its label nor the line break before it.
        if (value.isEmpty()) return;
        add(QStringLiteral("\r\n") + label, chartcolour::label);
        add(value, chartcolour::value);
    }
};

const QString crlf = QStringLiteral("\r\n");

}  // namespace

std::vector<Run> renderWholeChart(const ChartHeader& h, const std::vector<ChartEntry>& entries)
{
    Renderer r;
    r.colour = Qt::black;
    r.size = 14;
    r.bold = true;
    // Italic is never switched off afterwards, so every run of the chart is italic.
    r.italic = true;
    r.add(h.practiceName + QStringLiteral(",   ") + h.practiceCode);
    r.add(crlf + h.doctorFirstName + QLatin1Char(' ') + h.doctorSurname + QStringLiteral(",   ") + h.doctorCode);
    r.add(crlf + crlf + crlf + crlf);
    r.align = Qt::AlignHCenter;
    r.size = 16;
    r.add(QStringLiteral("KARTON PACIJENTA") + crlf + crlf);
    r.align = Qt::AlignLeft;
    r.size = 10;
    r.add(QStringLiteral("PACIJENT:  "));
    r.size = 14;
    r.add(h.patientFirstName + QLatin1Char(' ') + h.patientSurname + crlf);
    r.size = 10;
    r.add(QString::fromUtf8("DATUM ROĐENJA:  "));
    r.size = 14;
    r.add(h.birthDate + crlf);
    r.bold = false;
    r.add(crlf + crlf);
    r.size = 11;

    // Starting at noDay means entries dated noDay, which the sort places first, print no day line,
    // because their date equals lastDay.
    QDate lastDay = noDay;
    auto dayLine = [&](const QDateTime& t) {
        // Only the first entry of each date prints the date heading; later entries on the same day
        // go under it.
        if (t.date() == lastDay) return;
        r.add(crlf + fmt::text(t) + QStringLiteral(":  "));
        lastDay = t.date();
    };
    for (const ChartEntry& e : entries) {
        const auto& c = e.column;
        switch (e.kind) {
        case ChartEntry::Note: {
            r.colour = chartcolour::note;
            r.bold = true;
            // A note without a date shows under the first day of 2001.
            dayLine(e.time.value_or(QDateTime(QDate(2001, 1, 1), QTime(0, 0))));
            r.bold = false;
            r.field(QStringLiteral("Dg: "), c[3]);
            r.field(QStringLiteral("Razlog dolaska: "), c[4]);
            r.field(QStringLiteral("Anamneza: "), c[26]);
            r.field(QStringLiteral("Posjeta: "), c[5]);
            r.field(QStringLiteral("Status: "), c[27]);
            // Tooth and material pairs come from entry columns 6/7, 8/9, 10/11 and 12/13. Either
            // part of a pair may be missing.
            for (int p = 0; p < 4; ++p) {
                const QString& tooth = c[size_t(6 + 2 * p)];
                const QString& material = c[size_t(7 + 2 * p)];
                if (!tooth.isEmpty()) {
                    r.add(crlf + QStringLiteral("Zub: "), chartcolour::label);
                    r.add(tooth + QStringLiteral("   "), chartcolour::tooth);
                }
                if (!material.isEmpty()) {
                    r.add(QStringLiteral("Materijal: "), chartcolour::label);
                    r.add(material + QStringLiteral("      "), chartcolour::value);
                }
            }
            r.field(QStringLiteral("Terapija: "), c[14]);
            r.field(QString::fromUtf8("Upućen: "), c[15]);
            r.field(QStringLiteral("Preporuka: "), c[16]);
            break;
        }
        case ChartEntry::Visit:
            r.colour = chartcolour::visit;
            r.bold = true;
            // A visit always carries a time, even noDay, so this guard only skips entries without
            // any.
            if (e.time) dayLine(*e.time);
            r.bold = false;
            r.field(QStringLiteral("Glavna dg: "), c[3]);
            r.field(QString::fromUtf8("Rp. plavi × "), c[4]);
            r.field(QString::fromUtf8("Rp. crveni × "), c[5]);
            r.field(QString::fromUtf8("Up. SKZ × "), c[6]);
            r.field(QString::fromUtf8("Up. BOL × "), c[7]);
            for (const QString& line : e.procedures) r.field(QStringLiteral("Post. "), line);
            break;
        case ChartEntry::Prescription:
        case ChartEntry::Referral: {
            r.bold = false;
            const bool rx = e.kind == ChartEntry::Prescription;
            r.colour = rx ? chartcolour::prescription : chartcolour::referral;
            // Prescriptions and referrals print no day heading; each line starts with its own
            // short date, or nothing if it has none.
            const QString day = e.time ? fmt::formatDate(e.time->date(), u"dd.MM.yy") : QString();
            r.add(crlf + day + (rx ? QStringLiteral(":  Rp./ ") : QStringLiteral(":  Up./ ")) + c[3]);
            break;
        }
        default:
            break;
        }
    }
    // The closing space in black ends the document in the default colour.
    r.colour = Qt::black;
    r.add(QStringLiteral(" "));
    return r.runs;
}

void fillRichText(ui::RichTextView& view, const std::vector<Run>& runs)
{
    // Setting the selection format before each insert makes the inserted text take that run's
    // format.
    view.clearAll();
    for (const Run& run : runs) {
        view.setSelColor(run.colour);
        view.setSelFontSize(run.size);
        view.setSelBold(run.bold);
        view.setSelItalic(run.italic);
        view.setSelAlignment(run.align);
        view.insertText(run.text);
    }
    view.moveToEnd();
}

namespace {
rtf::Writer rtfOf(const std::vector<Run>& runs)
{
    // Arial 11 is the document's base font, and each run then sets every attribute explicitly.
    rtf::Writer w(QStringLiteral("Arial"), 11);
    for (const Run& run : runs) {
        w.color(run.colour).size(run.size).bold(run.bold).italic(run.italic).align(run.align);
        w.text(run.text);
    }
    return w;
}
}  // namespace

// The screen view, this byte document and the saved file all come from the same runs.
QByteArray wholeChartRtf(const std::vector<Run>& runs) { return rtfOf(runs).document(); }

bool saveWholeChartRtf(const std::vector<Run>& runs, const QString& path, QString* error)
{
    return rtfOf(runs).save(path, error);
}

}  // namespace chart
