#include "insurance/copaymentreports.h"

#include "insurance/copaymententry.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/textfile.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>
#include <algorithm>
#include <unordered_map>
#include <cmath>

namespace insurance {

namespace {

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// The first day of the month and the first day of the next one, as the register
// stores dates; an impossible month gives a range that holds nothing.
db::Params monthRange(int month, int year)
{
    const QDate first(year, month, 1);
    if (month < 1 || month > 12 || !first.isValid()) return {QString(), QString()};
    return {fmt::isoDate(first), fmt::isoDate(first.addMonths(1))};
}

// The layout of the two overviews: where the number, the date, the name and the
// amount start, and the blank lines between the sections.
struct OverviewLayout {
    int dateColumn;  // 0: no date column
    int nameColumn;
    int amountColumn;
    int blankLinesBetween;
};

// One row of an overview: what both sections show of a co-payment.
struct OverviewRow {
    QString date;  // as the month overview shows it
    QString name;  // name and surname
    double amount = 0, supplementary = 0;
};

// The amount as the overviews write it ("12,50"); the few amounts a register holds
// repeat, so each is formatted once.
class AmountTexts {
public:
    const QString& operator()(double v)
    {
        auto it = known_.constFind(v);
        if (it == known_.cend()) it = known_.insert(v, fmt::number(v, u"0.00"));
        return *it;
    }

private:
    QHash<double, QString> known_;
};

void overviewSection(textfile::TabbedText& t, const std::vector<OverviewRow>& rows, double OverviewRow::*field,
                     const OverviewLayout& layout, const QString& heading, const QString& totalCaption,
                     AmountTexts& amountText)
{
    t.add(heading).endLine().endLine();
    int n = 0;
    double total = 0;
    for (const OverviewRow& r : rows) {
        const double amount = r.*field;
        if (!(amount > 0)) continue;
        total += amount;
        t.at(1, QString::number(++n) + u'.');
        if (layout.dateColumn > 0) t.at(layout.dateColumn, r.date);
        t.at(layout.nameColumn, r.name);
        t.at(layout.amountColumn, amountText(amount)).endLine();
    }
    t.endLine();
    t.add(totalCaption + fmt::number(total, u"0.00 kn")).endLine();
}

// ---- the report for inspectors ----

struct RegisterPatient {
    db::Value birth, exempt, exemptionCode, supplementary, card, cardValidTo;
};

struct CoPayment {
    qint64 id = 0;
    double amount = 0;
};

// The collected amount as its column shows it: a whole amount without decimals,
// a fractional one with its decimal comma, a blank on each side.
QString collectedText(double amount)
{
    const double r = fmt::round2(amount);
    const QString shown = r == std::floor(r) ? QString::number(qint64(r)) : fmt::number(r, u"0.00");
    return u' ' + shown + u' ';
}

// Why no co-payment was collected for the visit; empty when there is no ground.
QString groundOf(const std::vector<db::Value>& visit, const RegisterPatient& p, const QDate& visitDay)
{
    const QString visitExemption = textOf(visit[6]);
    if (isDigits(visitExemption, 2)) return QStringLiteral("Čl. ") + visitExemption;
    const QDate birth = p.birth.toDate();
    if (birth.isValid() && visitDay.isValid() && birth < visitDay && birth.daysTo(visitDay) < 6575)
        return QStringLiteral("Čl. 70");
    const QString exemptionCode = textOf(p.exemptionCode);
    if (p.exempt.toBool() && isDigits(exemptionCode, 2)) return QStringLiteral("Čl. ") + exemptionCode;
    const QString visitCard = textOf(visit[7]);
    if (!visitCard.isEmpty()) return QStringLiteral("DZO: ") + visitCard;
    const QString card = textOf(p.card);
    const QDate validTo = p.cardValidTo.toDate();
    if (p.supplementary.toBool() && isDigits(card, 8) && validTo.isValid() && visitDay.isValid() &&
        validTo >= visitDay)
        return QStringLiteral("DZO: ") + card;
    return {};
}

}  // namespace

QString normalisedDay(const QString& typed)
{
    QString t = typed;
    if (t.size() == 9) t.truncate(8);
    return fmt::withDatePoints(t);
}

QDate overviewDay(const QString& normalised) { return entryDate(normalised); }

bool isMonthShape(const QString& typed)
{
    return typed.size() == 7 && typed[2] == u'.' && isDigits(typed.left(2), 2) && isDigits(typed.right(4), 4);
}

std::optional<QStringList> coPaymentOverview(db::Database& pelko, OverviewPeriod period, const QDate& day, int month,
                                             int year, const QString& typed)
{
    const db::Params range = period == OverviewPeriod::Day
                                 ? db::Params{fmt::isoDate(day), fmt::isoDate(day.addDays(1))}
                                 : monthRange(month, year);
    // Only what the overviews show is kept of each row.
    std::vector<OverviewRow> rows;
    // A month has at most 31 days: each stored day is read as a date once.
    QHash<QString, QString> dayTexts;
    {
        db::Statement st(pelko, QStringLiteral("SELECT Datum, Prezime, Ime, Iznos, DopOs FROM "
                                               "SudjelovanjePacijenata WHERE Datum >= ? AND Datum < ? "
                                               "ORDER BY Datum, ID"));
        st.bindAll(range);
        while (st.step()) {
            OverviewRow r;
            if (period == OverviewPeriod::Month) {
                const db::Value day = st.column(0);
                const auto dayText = [&day] {
                    const QDate d = day.toDate();
                    return d.isValid() ? fmt::shortDate(d) : textOf(day);
                };
                if (day.isText()) {
                    const QString stored = day.toString();
                    auto known = dayTexts.constFind(stored);
                    if (known == dayTexts.cend()) known = dayTexts.insert(stored, dayText());
                    r.date = *known;
                } else {
                    r.date = dayText();
                }
            }
            r.name = textOf(st.column(2)) + u' ' + textOf(st.column(1));
            r.amount = st.column(3).toDouble();
            r.supplementary = st.column(4).toDouble();
            rows.push_back(std::move(r));
        }
    }
    if (rows.empty()) return std::nullopt;
    const OverviewLayout layout =
        period == OverviewPeriod::Day ? OverviewLayout{0, 4, 40, 3} : OverviewLayout{7, 19, 53, 2};
    AmountTexts amountText;
    textfile::TabbedText t;
    overviewSection(t, rows, &OverviewRow::amount, layout, QStringLiteral("Pregled sudjelovanja za ") + typed,
                    QStringLiteral("Ukupno sudjelovanje: "), amountText);
    for (int i = 0; i < layout.blankLinesBetween; ++i) t.endLine();
    overviewSection(t, rows, &OverviewRow::supplementary, layout, QStringLiteral("Pregled dopunskog za ") + typed,
                    QStringLiteral("Ukupno dopunsko: "), amountText);
    return t.lines();
}

std::optional<InspectorsReport> inspectorsReport(db::Database& pelko, const core::PracticeData& practice,
                                                 const QString& typedMonth)
{
    // Visit dates are texts "dd.mm.yy": the month's are its days written so, each
    // found through the index on the visit date (the month's visits only, never the
    // whole register of visits); a row counts when its text ends with "mm.yy".
    const QString monthKey = typedMonth.left(3) + typedMonth.right(2);
    const int yy = typedMonth.right(2).toInt();
    const int mm = typedMonth.left(2).toInt();
    QStringList dayMarks;
    db::Params days;
    for (int d = 1; d <= 31; ++d) {
        dayMarks << QStringLiteral("?");
        days.push_back(QString::number(d).rightJustified(2, u'0') + u'.' + monthKey);
    }
    db::Statement visits(pelko, QStringLiteral("SELECT Datum, Br, ID, Ime, Prezime, DatRodj, Oslobodjen, Dopunsko "
                                               "FROM Pelko WHERE Datum IN (") +
                                    dayMarks.join(u',') +
                                    QStringLiteral(") AND coalesce(Privatni, 0) = 0 ORDER BY Datum, Br"));
    visits.bindAll(days);
    // The whole report reads in one transaction: one view of the register, and the
    // look-ups below do not each take and leave the file's lock.
    std::optional<db::Transaction> reading;
    if (sqlite3_get_autocommit(pelko.handle())) reading.emplace(pelko, db::Transaction::Kind::Deferred);
    bool any = false;
    while (!any && visits.step()) any = visits.column(0).toString().endsWith(monthKey);
    if (!any) return std::nullopt;

    textfile::TabbedText t;
    auto head = [&t](const char* caption, const QString& value) {
        t.add(QString::fromUtf8(caption)).at(25, value).endLine();
    };
    auto slot = [&practice](int i) { return textOf(practice[i]); };
    head("Naziv ordinacije:", slot(core::PracticeData::PracticeName));
    head("Ime i prezime doktora:",
         slot(core::PracticeData::DoctorFirstName) + u' ' + slot(core::PracticeData::DoctorSurname));
    head("Adresa:", slot(core::PracticeData::PracticeAddress));
    head("Telefon:", slot(core::PracticeData::Telephone));
    head("Šifra ustanove:", slot(core::PracticeData::PracticeCode));
    head("Šifra liječnika:", slot(core::PracticeData::DoctorCode));
    t.endLine().endLine().endLine();
    t.at(14, QStringLiteral("Svi pacijenti u posjeti u ") + typedMonth.left(3) + QStringLiteral(" mjesecu ") +
                 typedMonth.right(4) + QStringLiteral(". godine"))
        .endLine();
    t.endLine();
    const QString rule(77, u'_');
    t.add(rule).endLine().endLine();
    t.at(1, u"R.br").at(7, u"Ime i prezime").at(28, u"Dat. rođ.").at(46, u"Razlog plać/nepl.").at(64, u"Iznos");
    t.at(70, u"Datum").endLine();
    t.add(rule).endLine();

    // The month's co-payments collected from the patients, by patient and day (the
    // first entered counts), read once.
    QHash<std::pair<qint64, qint64>, CoPayment> coPayments;
    {
        db::Statement st(pelko, QStringLiteral("SELECT ID, IDPac, Datum, Iznos FROM SudjelovanjePacijenata "
                                               "WHERE Iznos > 9 AND Datum >= ? AND Datum < ? ORDER BY ID"));
        st.bindAll(monthRange(mm, oldtext::fullYear(yy)));
        while (st.step()) {
            const QDate day = st.column(2).toDate();
            if (!day.isValid()) continue;
            const std::pair<qint64, qint64> key{st.column(1).toInt(), day.toJulianDay()};
            if (!coPayments.contains(key)) coPayments.insert(key, {st.column(0).toInt(), st.column(3).toDouble()});
        }
    }
    // The month's visits, then the register row of each of their patients, looked up
    // once and in the order of the register's key, so that neighbouring patients are
    // read from the same pages (the map holds each row's place; a patient missing
    // from the register has none).
    std::vector<std::vector<db::Value>> monthVisits;
    std::vector<qint64> patientIds;
    auto numericId = [](const db::Value& v, qint64* id) {
        bool numeric = false;
        *id = textOf(v).trimmed().toLongLong(&numeric);
        return numeric;
    };
    do {
        if (!visits.column(0).toString().endsWith(monthKey)) continue;
        monthVisits.push_back(visits.row());
        if (qint64 id = 0; numericId(monthVisits.back()[2], &id)) patientIds.push_back(id);
    } while (visits.step());
    std::sort(patientIds.begin(), patientIds.end());
    patientIds.erase(std::unique(patientIds.begin(), patientIds.end()), patientIds.end());
    std::vector<RegisterPatient> registerRows;
    registerRows.reserve(patientIds.size());
    std::unordered_map<qint64, int> placeOf;
    placeOf.reserve(patientIds.size());
    {
        db::Statement find(pelko, QStringLiteral("SELECT DatRodj, OslobSudj, SifraOslob, Dopunsko, BrojIskDop, "
                                                 "IskDopVrijediDo FROM Popis WHERE ID = ?"));
        for (const qint64 id : patientIds) {
            find.reset();
            find.bind(1, id);
            if (!find.step()) continue;
            placeOf.emplace(id, int(registerRows.size()));
            registerRows.push_back(
                {find.column(0), find.column(1), find.column(2), find.column(3), find.column(4), find.column(5)});
        }
    }
    // A month has at most 31 visit days: each text is read as a date once.
    QHash<QString, QDate> visitDays;

    InspectorsReport report;
    QSet<qint64> counted;
    int n = 0;
    for (const std::vector<db::Value>& v : monthVisits) {
        const QString visitText = textOf(v[0]);
        ++n;
        const QString name = (textOf(v[3]) + u' ' + textOf(v[4])).left(20);
        qint64 id = 0;
        if (!numericId(v[2], &id)) continue;
        const auto place = placeOf.find(id);
        if (place == placeOf.end()) continue;
        const RegisterPatient* p = &registerRows[size_t(place->second)];
        auto knownDay = visitDays.constFind(visitText);
        if (knownDay == visitDays.cend()) knownDay = visitDays.insert(visitText, fmt::readDate(visitText, u"dd.MM.yy"));
        const QDate visitDay = *knownDay;
        QString ground, amount;
        const auto c = visitDay.isValid() ? coPayments.constFind({id, visitDay.toJulianDay()}) : coPayments.cend();
        if (c != coPayments.cend()) {
            amount = collectedText(c->amount);
            // A co-payment shows on every visit of that patient and day, but it was
            // collected once.
            if (!counted.contains(c->id)) {
                counted.insert(c->id);
                report.total += c->amount;
            }
        } else {
            ground = groundOf(v, *p, visitDay);
            if (ground.isEmpty()) {
                amount = QStringLiteral("##");
                ++report.unmarked;
            }
        }
        t.at(1, QString::number(n) + u'.').at(7, name).at(28, textOf(v[5])).at(46, ground).at(66, amount);
        t.at(70, visitText).endLine();
    }
    t.endLine();
    t.add(QStringLiteral("Ukupni iznos naplaćenog sudjelovanja: ") + fmt::number(report.total, u"#,##0.00 kn"))
        .endLine();
    if (report.unmarked > 0)
        t.add(QStringLiteral("Oznakom ## označeni su pacijenti kojima nije naplaćeno sudjelovanje!")).endLine();
    report.lines = t.lines();
    return report;
}

}  // namespace insurance
