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

void add(Cells& cells, int group, double v) { cells[size_t(group)] = cells[size_t(group)].value_or(0) + v; }

// A patient id as a number: digits only; nothing for an empty or other text.
std::optional<qint64> patientNumber(const QString& text)
{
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

// The register's patients with a valid birth date, of one sex or all.
QHash<qint64, Patient> registerPatients(db::Database& pelko, QChar sex)
{
    QHash<qint64, Patient> out;
    const auto rows = pelko.rows(QStringLiteral("SELECT ID, DatRodj, Spol, Ime, Prezime FROM Popis ORDER BY ID"));
    for (const Row& r : rows) {
        const QDate birth = dateOf(r[1]);
        if (!birth.isValid()) continue;
        const QString s = textOf(r[2]);
        if (!sex.isNull() && s != QString(sex)) continue;
        out.insert(r[0].toInt(), {s, textOf(r[3]), textOf(r[4]), birth});
    }
    return out;
}

// A visit of the year as the counting reads it: the number, the date, the patient
// id and the birth date, then the columns the side counts.
struct YearVisit {
    qint64 patient = 0;
    QDate day, birth;
    Row row;
};
constexpr int yearFirst = 4;  // the side's first column in YearVisit::row

// The year's visits with a valid date, birth date and patient id, by patient, then
// date, then number: each patient's first visit of the year comes first. `columns`
// names the side's columns.
std::vector<YearVisit> yearVisits(db::Database& pelko, const QString& yy, const QStringList& columns,
                                  bool withDiagnosisOnly, const QDate& today)
{
    const QString sql = QStringLiteral("SELECT Br, Datum, ID, DatRodj, ") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM Pelko WHERE substr(Datum, -2) = ?") +
                        (withDiagnosisOnly ? QStringLiteral(" AND Dg IS NOT NULL") : QString());
    // Days and birth dates repeat over the year's visits: each text is read once.
    QHash<QString, QDate> days, births;
    std::vector<YearVisit> out;
    for (Row& r : pelko.rows(sql, {yy})) {
        const QString dayText = textOf(r[1]), birthText = textOf(r[3]);
        auto d = days.constFind(dayText);
        if (d == days.constEnd()) d = days.insert(dayText, reception::visitDay(dayText));
        auto b = births.constFind(birthText);
        if (b == births.constEnd()) b = births.insert(birthText, reception::visitBirthDate(birthText, today));
        const std::optional<qint64> id = patientNumber(textOf(r[2]));
        if (!d->isValid() || !b->isValid() || !id) continue;
        out.push_back({*id, *d, *b, std::move(r)});
    }
    std::sort(out.begin(), out.end(), [](const YearVisit& a, const YearVisit& b) {
        if (a.patient != b.patient) return a.patient < b.patient;
        if (a.day != b.day) return a.day < b.day;
        return a.row[0].toInt() < b.row[0].toInt();
    });
    return out;
}

QStringList slotColumns()
{
    QStringList c;
    for (int k = 0; k < slotCount; ++k) c << QStringLiteral("D%1").arg(k, 2, 10, QChar(u'0'));
    for (int k = 0; k < slotCount; ++k) c << QStringLiteral("Kd%1").arg(k, 2, 10, QChar(u'0'));
    return c;
}

QStringList pairColumns()
{
    QStringList c;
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
    const qint64 days = birth.daysTo(reference);
    if (days > 23741 || birth >= reference) return 3;
    if (days > 7305) return 2;
    if (days > 2556) return 1;
    return 0;
}

int procedureGroup(const QString& code)
{
    if (code == QLatin1String("DM002") || code == QLatin1String("DM003")) return 0;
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
    return -1;
}

FrontSide countFrontSide(db::Database& pelko, const QString& yy, QChar sex, const QDate& today)
{
    FrontSide f;
    // Registered: the patients on the insurer's list of the practice, at today's age.
    const auto listed = pelko.rows(
        QStringLiteral("SELECT DatRodj, Spol FROM Popis WHERE coalesce(Neprijeporan, 0) <> 0 ORDER BY ID"));
    for (const Row& r : listed) {
        const QDate birth = dateOf(r[0]);
        if (!birth.isValid() || (!sex.isNull() && textOf(r[1]) != QString(sex))) continue;
        ++f.registered[size_t(annualAgeGroup(today, birth))];
    }

    const QHash<qint64, Patient> patients = registerPatients(pelko, QChar());
    std::optional<qint64> previous;
    int group = 0;
    for (const YearVisit& v : yearVisits(pelko, yy, slotColumns(), false, today)) {
        const auto found = patients.constFind(v.patient);
        if (found == patients.constEnd()) continue;
        if (!sex.isNull()) {
            if (found->sex != QStringLiteral("Ž") && found->sex != QStringLiteral("M")) {
                f.missingSex << QString::number(f.missingSex.size() + 1) + QStringLiteral(".  ") + found->firstName +
                                    u' ' + found->surname + u' ' + fmt::shortDate(found->birth) +
                                    QStringLiteral("  Posjeta br. ") + textOf(v.row[0]);
                continue;
            }
            if (found->sex != QString(sex)) continue;
        }
        if (previous != v.patient) {
            previous = v.patient;
            group = annualAgeGroup(v.day, v.birth);
            ++f.visited[size_t(group)];
        }
        add(f.visits, group, 1);
        for (int k = yearFirst; k < yearFirst + slotCount; ++k) {
            const db::Value& codeValue = v.row[size_t(k)];
            if (codeValue.isNull()) continue;
            const int g = procedureGroup(codeValue.toString());
            if (g < 0) continue;
            if (g == 0) {
                add(f.examinations, group, 1);
                continue;
            }
            const db::Value& q = v.row[size_t(k + slotCount)];
            const double quantity = q.isNull() ? 1 : oldtext::val(q.toString());
            Cells* cells[] = {nullptr, &f.fillings, &f.extractions, &f.periodontal, &f.prosthetic};
            add(*cells[g], group, quantity);
        }
    }
    return f;
}

int diagnosisRow(const QString& d)
{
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
    const QHash<qint64, Patient> patients = registerPatients(pelko, sex);
    QSet<QString> seen;
    for (const YearVisit& v : yearVisits(pelko, yy, pairColumns(), true, today)) {
        if (!patients.contains(v.patient)) continue;
        const size_t group = size_t(annualAgeGroup(v.day, v.birth));
        for (int i = 0; i < 10; ++i) {
            const QString d = textOf(v.row[size_t(yearFirst + 2 * i)]);
            if (d.isEmpty()) break;
            QString tooth = textOf(v.row[size_t(yearFirst + 1 + 2 * i)]);
            if (tooth.isEmpty()) tooth = QStringLiteral("00");
            const QString key = textOf(v.row[2]) + d + tooth;
            if (seen.contains(key)) continue;
            seen.insert(key);
            const int row = diagnosisRow(d);
            if (row < 0) continue;
            b[size_t(row)][group] = b[size_t(row)][group].value_or(0) + 1;
            b[17][group] = b[17][group].value_or(0) + 1;
        }
    }
    return b;
}

void fillFrontValues(print::HandOver& h, const FrontSide& f, const QString& year, int nurse,
                     const core::PracticeData& practice)
{
    auto& v = h.printValues;
    for (auto& value : v) value = QString();
    v[0] = year;
    const QString name = practice.text(core::PracticeData::PracticeName);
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
    const Cells* blocks[] = {&f.visits, &f.examinations, &f.fillings, &f.extractions, &f.prosthetic, &f.periodontal};
    for (size_t b = 0; b < 6; ++b)
        for (size_t g = 0; g < 4; ++g)
            if ((*blocks[b])[g]) v[30 + 4 * b + g] = cellText(*(*blocks[b])[g]);
    const QString doctor = practice.text(core::PracticeData::DoctorFirstName) + u' ' +
                           practice.text(core::PracticeData::DoctorSurname);
    v[54] = doctor;
    v[55] = practice.text(core::PracticeData::DoctorCode);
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
