/*
 * Counts the annual statistical report from the visit table Pelko and the patient register Popis,
 * then fills the printed front side and draws the back side. Both counts read the register once
 * through registerPatients and walk the year's visits day by day through forEachYearVisit. They
 * sort the collected visits by patient, day and number before tallying by age group, so a
 * patient's earliest visit of the year is always met first. The front side keeps the age group of
 * a patient's first visit for all their visits; the back side counts each patient, diagnosis and
 * tooth once. fillFrontValues and drawBackSide turn the two results into print values and page
 * figures, and missingSexReport lists the visits skipped for an unrecorded sex.
 */
#include "reports/annualreport.h"

#include "core/print/handover.h"
#include "core/state/practicedata.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printer.h"
#include "platform/text/oldtext.h"
#include "reception/closechecks.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace reports {

namespace {

using namespace visitcol;

// An empty cell starts at 0 before the addition, so a cell becomes printable as soon as anything
// is added to it, even a zero quantity.
void add(Cells& cells, int group, double v) { cells[size_t(group)] = cells[size_t(group)].value_or(0) + v; }

// A patient id as a number: digits only; nothing for an empty or other text.
std::optional<qint64> patientNumber(const QString& text)
{
    // Surrounding spaces are ignored; more than 18 characters is refused so the digits always fit
    // in a qint64, since eighteen nines is below its maximum.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit()) return std::nullopt;
    return t.toLongLong();
}

struct Patient {
    QString sex, firstName, surname;
    QDate birth;
};

// The register's patients with a valid birth date, of one sex or all; with
// `listed`, the birth dates of those on the insurer's list of the practice (of that
// sex) are added to it. One reading of the register.
QHash<qint64, Patient> registerPatients(db::Database& pelko, QChar sex, std::vector<QDate>* listed = nullptr)
{
    QHash<qint64, Patient> out;
    db::Statement r = pelko.prepare(
        QStringLiteral("SELECT ID, DatRodj, Spol, Ime, Prezime, coalesce(Neprijeporan, 0) <> 0 FROM Popis"));
    while (r.step()) {
        // Register rows whose birth date does not read as a date are left out of both the hash and
        // the listed dates.
        const QDate birth = dateOf(r.column(1));
        if (!birth.isValid()) continue;
        const QString s = textOf(r.column(2));
        // With `listed`, only the listed birth dates are filtered by sex and the returned hash
        // keeps patients of every sex, which is why countFrontSide checks the sex itself; without
        // it, the hash holds only the asked sex.
        if (listed && r.columnInt64(5) != 0 && (sex.isNull() || s == QString(sex))) listed->push_back(birth);
        if (!listed && !sex.isNull() && s != QString(sex)) continue;
        // A later row with the same ID replaces the earlier one in the hash.
        out.insert(r.columnInt64(0), {s, textOf(r.column(3)), textOf(r.column(4)), birth});
    }
    return out;
}

constexpr int yearFirst = 4;  // the first of the side's columns, after Br, Datum, ID and DatRodj

// The texts under which a visit of the year can be stored: every day of the year
// that its two digits stand for (rulings of two-digit years), as "dd.MM.yy" and as
// "dd.MM.yyyy". The year's visits are read day by day through the index on the
// visit date, which is much less than the whole visit table.
QStringList yearDayTexts(const QString& yy)
{
    QStringList days;
    // visitDay decides the century of the two digits; if it cannot read the first of January, no
    // day texts and so no visits are returned.
    const QDate first = reception::visitDay(QStringLiteral("01.01.") + yy);
    if (!first.isValid()) return days;
    // Stops when the date passes into the next year: a year of 365 days gives 730 texts, a leap
    // year 732.
    for (QDate d = first; d.year() == first.year(); d = d.addDays(1)) {
        days << fmt::formatDate(d, u"dd.MM.yy");
        days << fmt::formatDate(d, u"dd.MM.yyyy");
    }
    return days;
}

// Calls f(statement, patient, day, birth) for each of the year's visits with a valid
// date, birth date and patient id; the statement's columns are Br, Datum, ID,
// DatRodj and then `columns`.
template <class F>
void forEachYearVisit(db::Database& pelko, const QString& yy, const QStringList& columns, bool withDiagnosisOnly,
                      const QDate& today, F f)
{
    // Prepared once and rebound for each day text; Br, Datum, ID and DatRodj are columns 0 to 3,
    // which yearFirst relies on.
    db::Statement s = pelko.prepare(QStringLiteral("SELECT Br, Datum, ID, DatRodj, ") +
                                    columns.join(QStringLiteral(", ")) +
                                    QStringLiteral(" FROM Pelko WHERE Datum = ?") +
                                    (withDiagnosisOnly ? QStringLiteral(" AND Dg IS NOT NULL") : QString()));
    // Birth dates repeat over the year's visits: each text is read once.
    QHash<QString, QDate> births;
    for (const QString& dayText : yearDayTexts(yy)) {
        const QDate day = reception::visitDay(dayText);
        // Texts that visitDay cannot read are skipped without a query.
        if (!day.isValid()) continue;
        s.reset();
        s.bindAll({dayText});
        while (s.step()) {
            const QString birthText = textOf(s.column(3));
            auto b = births.constFind(birthText);
            // An unreadable birth text is cached as an invalid date too, so it is parsed once and
            // its visits are skipped each time.
            if (b == births.constEnd()) b = births.insert(birthText, reception::visitBirthDate(birthText, today));
            // Visits whose ID is not all digits are skipped, as are those with an invalid birth
            // date.
            const std::optional<qint64> id = patientNumber(textOf(s.column(2)));
            if (!b->isValid() || !id) continue;
            f(s, *id, day, *b);
        }
    }
}

// Each patient's first visit of the year comes first: by patient, then date, then
// number.
template <class T>
void sortByPatientDayNumber(std::vector<T>& v)
{
    // T needs patient, day and br members; visits of one patient on the same day fall back to the
    // visit number.
    std::sort(v.begin(), v.end(), [](const T& a, const T& b) {
        if (a.patient != b.patient) return a.patient < b.patient;
        if (a.day != b.day) return a.day < b.day;
        return a.br < b.br;
    });
}

QStringList slotColumns()
{
    QStringList c;
    // Codes come first as D00, D01 and so on, and their quantities follow as Kd00, Kd01, so a code
    // at column k has its quantity at k + slotCount.
    for (int k = 0; k < slotCount; ++k) c << QStringLiteral("D%1").arg(k, 2, 10, QChar(u'0'));
    for (int k = 0; k < slotCount; ++k) c << QStringLiteral("Kd%1").arg(k, 2, 10, QChar(u'0'));
    return c;
}

QStringList pairColumns()
{
    QStringList c;
    // Twenty columns in pairs K0P, K0, K1P, K1 and so on: pair i starts at yearFirst + 2i, and
    // countBackSide reads the first of each pair as the diagnosis and the second as the tooth.
    for (int i = 0; i < 10; ++i) c << QStringLiteral("K%1P").arg(i) << QStringLiteral("K%1").arg(i);
    return c;
}

bool isInList(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c)) return true;
    return false;
}

QString cellText(double v) { return fmt::text(v); }

}  // namespace

int annualAgeGroup(const QDate& reference, const QDate& birth)
{
    // Ages are counted in days at about 365.25 a year: 2556 is about 7 years, 7305 is 20 and 23741
    // is 65. For example, 3653 days is over 2556 but not over 7305, so group 1.
    const qint64 days = birth.daysTo(reference);
    if (days > 23741 || birth >= reference) return 3;
    if (days > 7305) return 2;
    if (days > 2556) return 1;
    return 0;
}

int procedureGroup(const QString& code)
{
    // The lists are tested in order, so the first matching group wins.
    if (code == QLatin1String("DM002") || code == QLatin1String("DM003")) return 0;
    // Covers DM320 to DM339; DM325, for example, gives group 1.
    static const QRegularExpression dm32(QStringLiteral("^DM3[23][0-9]$"));
    if (dm32.match(code).hasMatch() ||
        isInList(code, {"DM102", "DM114", "DM319", "DM340", "DM426", "DM427", "DM428", "DM429", "DM430", "DM431",
                        "DM432", "DM435", "DM436", "DM437", "DM438", "DM439"}))
        return 1;
    if (isInList(code, {"DM309", "DM445", "DM446", "DM447", "DM450", "DM456"})) return 2;
    if (isInList(code, {"DM204", "DM207", "DM208", "DM400", "DM401", "DM402", "DM403", "DM404", "DM405", "DM406",
                        "DM407", "DM408", "DM451", "DM458"}))
        return 3;
    if (isInList(code, {"DM500", "DM501", "DM502", "DM503", "DM600", "DM601", "DM602", "DM603", "DM604", "DM605",
                        "DM606", "DM607", "DM608"}))
        return 4;
    // Codes in no list are left out of every count on the front side.
    return -1;
}

FrontSide countFrontSide(db::Database& pelko, const QString& yy, QChar sex, const QDate& today)
{
    FrontSide f;
    // Registered: the patients on the insurer's list of the practice, at today's age.
    std::vector<QDate> listed;
    // The listed birth dates go into `registered` at today's age, whether or not the patient came
    // during the year.
    const QHash<qint64, Patient> patients = registerPatients(pelko, sex, &listed);
    for (const QDate& birth : listed) ++f.registered[size_t(annualAgeGroup(today, birth))];
    // A visit as the front side counts it: its examinations and the quantities of
    // the four procedure groups.
    struct Visit {
        qint64 patient, br;
        QDate day, birth;
        int examinations = 0;
        std::array<double, 4> quantities{};
        std::array<bool, 4> any{};
    };
    std::vector<Visit> visits;
    QHash<QString, int> groupOf;
    forEachYearVisit(pelko, yy, slotColumns(), false, today,
                     [&](db::Statement& s, qint64 patient, const QDate& day, const QDate& birth) {
                         // Visits of patients not in the register, or whose register birth date
                         // was unreadable, count nowhere.
                         if (!patients.contains(patient)) return;
                         Visit v{patient, s.column(0).toInt(), day, birth};
                         for (int k = yearFirst; k < yearFirst + slotCount; ++k) {
                             const db::Value code = s.column(k);
                             if (code.isNull()) continue;
                             const QString text = code.toString();
                             auto g = groupOf.constFind(text);
                             // The group of each distinct code text is worked out once and cached
                             // for the whole year.
                             if (g == groupOf.constEnd()) g = groupOf.insert(text, procedureGroup(text));
                             if (*g < 0) continue;
                             // An examination code counts once per slot, whatever its quantity.
                             if (*g == 0) {
                                 ++v.examinations;
                                 continue;
                             }
                             const db::Value q = s.column(k + slotCount);
                             // A missing quantity counts as 1; otherwise the text is read as a
                             // number, so "2" adds 2. `any` marks the group even when the
                             // quantities add up to 0, so its cell still prints.
                             v.quantities[size_t(*g - 1)] += q.isNull() ? 1 : oldtext::val(q.toString());
                             v.any[size_t(*g - 1)] = true;
                         }
                         visits.push_back(v);
                     });
    sortByPatientDayNumber(visits);

    std::optional<qint64> previous;
    int group = 0;
    for (const Visit& v : visits) {
        const Patient& found = *patients.constFind(v.patient);
        if (!sex.isNull()) {
            // For one sex, a visit of a patient recorded as neither Ž nor M is listed by number,
            // name, birth date and visit number and left out of all counts; for all patients no
            // such check is made.
            if (found.sex != QStringLiteral("Ž") && found.sex != QStringLiteral("M")) {
                f.missingSex << QString::number(f.missingSex.size() + 1) + QStringLiteral(".  ") + found.firstName +
                                    u' ' + found.surname + u' ' + fmt::shortDate(found.birth) +
                                    QStringLiteral("  Posjeta br. ") + QString::number(v.br);
                continue;
            }
            if (found.sex != QString(sex)) continue;
        }
        // After the sort, the age group is fixed at the patient's first visit of the year and kept
        // for later visits, so a birthday during the year does not move them; the patient counts
        // once in `visited`.
        if (previous != v.patient) {
            previous = v.patient;
            group = annualAgeGroup(v.day, v.birth);
            ++f.visited[size_t(group)];
        }
        add(f.visits, group, 1);
        // Each examination adds one; with none, the cell stays empty.
        for (int e = 0; e < v.examinations; ++e) add(f.examinations, group, 1);
        // In the order of procedureGroup 1 to 4, which is the order of the quantity array.
        Cells* cells[] = {&f.fillings, &f.extractions, &f.periodontal, &f.prosthetic};
        for (size_t g = 0; g < 4; ++g)
            if (v.any[g]) add(*cells[g], group, v.quantities[g]);
    }
    return f;
}

int diagnosisRow(const QString& d)
{
    // K05 is split by the digit after the point: K05.0-1 row 5, K05.2-4 row 6, K05.5-6 row 7; K05
    // alone or K05.7 to K05.9 match no row. Other rows take any text starting with the code, so
    // "K02.1" gives row 2.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^K00.*$")),      QRegularExpression(QStringLiteral("^K01.*$")),
        QRegularExpression(QStringLiteral("^K02.*$")),      QRegularExpression(QStringLiteral("^K03.*$")),
        QRegularExpression(QStringLiteral("^K04.*$")),      QRegularExpression(QStringLiteral("^K05\\.[0-1]$")),
        QRegularExpression(QStringLiteral("^K05\\.[2-4]$")), QRegularExpression(QStringLiteral("^K05\\.[5-6]$")),
        QRegularExpression(QStringLiteral("^K06.*$")),      QRegularExpression(QStringLiteral("^K07.*$")),
        QRegularExpression(QStringLiteral("^K08.*$")),      QRegularExpression(QStringLiteral("^K09.*$")),
        QRegularExpression(QStringLiteral("^K10.*$")),      QRegularExpression(QStringLiteral("^K11.*$")),
        QRegularExpression(QStringLiteral("^K12.*$")),      QRegularExpression(QStringLiteral("^K13.*$")),
        QRegularExpression(QStringLiteral("^K14.*$")),
    };
    for (int i = 0; i < 17; ++i)
        if (patterns[i].match(d).hasMatch()) return i;
    return -1;
}

BackSide countBackSide(db::Database& pelko, const QString& yy, QChar sex, const QDate& today)
{
    BackSide b;
    // Without `listed`, the hash holds only patients of the asked sex, so no later sex check is
    // needed.
    const QHash<qint64, Patient> patients = registerPatients(pelko, sex);
    // A visit as the back side counts it: its age group and the keys and rows of its
    // diagnosis pairs, up to the first empty diagnosis.
    struct Visit {
        qint64 patient, br;
        QDate day;
        size_t group;
        std::vector<std::pair<QString, int>> pairs;  // key (patient id + diagnosis + tooth), row
    };
    std::vector<Visit> visits;
    QHash<QString, int> rowOf;
    forEachYearVisit(pelko, yy, pairColumns(), true, today,
                     [&](db::Statement& s, qint64 patient, const QDate& day, const QDate& birth) {
                         if (!patients.contains(patient)) return;
                         // Unlike the front side, the age group comes from each visit's own date.
                         Visit v{patient, s.column(0).toInt(), day, size_t(annualAgeGroup(day, birth)), {}};
                         const QString id = textOf(s.column(2));
                         for (int i = 0; i < 10; ++i) {
                             const QString d = textOf(s.column(yearFirst + 2 * i));
                             // Pairs are read up to the first empty diagnosis; any pair after it
                             // is ignored.
                             if (d.isEmpty()) break;
                             QString tooth = textOf(s.column(yearFirst + 1 + 2 * i));
                             // An empty tooth becomes "00", so all of a patient's toothless
                             // entries of one diagnosis share a key.
                             if (tooth.isEmpty()) tooth = QStringLiteral("00");
                             auto row = rowOf.constFind(d);
                             if (row == rowOf.constEnd()) row = rowOf.insert(d, diagnosisRow(d));
                             // The key uses the ID text as stored, not its number.
                             v.pairs.emplace_back(id + d + tooth, *row);
                         }
                         if (!v.pairs.empty()) visits.push_back(std::move(v));
                     });
    sortByPatientDayNumber(visits);

    QSet<QString> seen;
    for (const Visit& v : visits)
        for (const auto& [key, row] : v.pairs) {
            // Thanks to the sort, a patient's diagnosis on one tooth counts once in the year, in
            // the age group of its earliest visit.
            if (seen.contains(key)) continue;
            seen.insert(key);
            // A diagnosis with no row is still marked seen but counted nowhere, not even in the
            // total.
            if (row < 0) continue;
            b[size_t(row)][v.group] = b[size_t(row)][v.group].value_or(0) + 1;
            // Row 17 totals the counted diagnoses of each age group.
            b[17][v.group] = b[17][v.group].value_or(0) + 1;
        }
    return b;
}

void fillFrontValues(print::HandOver& h, const FrontSide& f, const QString& year, int nurse,
                     const core::PracticeData& practice)
{
    auto& v = h.printValues;
    // Every value is cleared first so nothing from an earlier print stays on the form.
    for (auto& value : v) value = QString();
    v[0] = year;
    const QString name = practice.text(core::PracticeData::PracticeName);
    // The name is split over two lines: its first 60 characters, then up to 99 more.
    v[1] = name.left(60);
    v[2] = name.mid(60, 99);
    v[3] = practice.text(core::PracticeData::PracticeCode);
    const QString address = practice.text(core::PracticeData::PracticeAddress);
    v[6] = address.left(60);
    v[7] = address.mid(60, 99);
    for (size_t g = 0; g < 4; ++g) {
        v[12 + g] = QString::number(f.registered[g]);
        // The patients who came are never shown as more than those registered.
        v[16 + g] = QString::number(std::min(f.visited[g], f.registered[g]));
    }
    // Printed in this order, prosthetic before periodontal: block b and age group g land at index
    // 30 + 4b + g, so fillings of group 1 go to 39. Empty cells leave their values blank.
    const Cells* blocks[] = {&f.visits, &f.examinations, &f.fillings, &f.extractions, &f.prosthetic, &f.periodontal};
    for (size_t b = 0; b < 6; ++b)
        for (size_t g = 0; g < 4; ++g)
            if ((*blocks[b])[g]) v[30 + 4 * b + g] = cellText(*(*blocks[b])[g]);
    const QString doctor = practice.text(core::PracticeData::DoctorFirstName) + u' ' +
                           practice.text(core::PracticeData::DoctorSurname);
    v[54] = doctor;
    v[55] = practice.text(core::PracticeData::DoctorCode);
    // Nurse 1 to 5 sets exactly one of values 56 to 60.
    if (nurse >= 1 && nurse <= 5) v[size_t(55 + nurse)] = QStringLiteral("1");
    v[61] = doctor;
}

void drawBackSide(print::Printer& p, const BackSide& b)
{
    p.setFontSize(11);
    p.setFontItalic(true);
    p.setFontBold(false);
    for (size_t i = 0; i < b.size(); ++i)
        for (size_t j = 0; j < 4; ++j)
            if (b[i][j]) {
                // Row i stands 8 units lower per row from 40; column j is centred at 131 + 17.5j,
                // so the total row's last group sits at y 176, x 183.5.
                p.setCurrentY(40 + 8.0 * double(i));
                printCentred(p, 131 + 17.5 * double(j), QString::number(*b[i][j]));
            }
}

QStringList missingSexReport(const FrontSide& f)
{
    QStringList lines{QStringLiteral("Pregled posjeta pacijenata kojima nije upisan spol"), QString()};
    lines << f.missingSex;
    lines << QString();
    return lines;
}

}  // namespace reports
