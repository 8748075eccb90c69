/*
 * Builds the monthly file for the insurer's portal from the visit database and writes it.
 * monthlyPortalRecords reads the month's insured visits once through MonthVisits and checks each
 * with monthlyVisitFault. It gathers day counters in DayRecord slots and code records per visit,
 * then assembles the header, day, procedure and month records after the loop; any fault returns an
 * empty record list with a message. The register lambdas share statements prepared at the top and
 * a pointer to the visit being checked, which must be set before each check. monthlyPortalReport
 * asks for the month and runs the build inside one transaction; only after that does it archive
 * the older file, write the new one and hand it to the portal window.
 */
#include "reports/portalreport.h"

#include "core/checks/insurerfiles.h"
#include "core/state/practicedata.h"
#include "core/state/sharedstate.h"
#include "insurance/copaymentfile.h"
#include "invoices/files/insurerfile.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "portal/handover.h"
#include "reception/prijem.h"
#include "reports/monthlyreports.h"

#include <QDir>
#include <algorithm>
#include <QHash>
#include <QSet>
#include <array>
#include <cmath>
#include <optional>

namespace reports {

namespace {

using namespace visitcol;

// Reads a visit row's column as text, indexed by its visitcol position.
QString field(const Row& v, int i) { return textOf(v[size_t(i)]); }

// An empty string is not all digits, so an empty exemption or card never passes the digit tests
// below.
bool allDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A number as the insurer's file takes it: plain decimal text with a point.
QString plain(double v)
{
    // Whole values below 1e15 print without a decimal part, so 3.0 gives "3"; 2.5 falls to the 'g'
    // form with 15 significant digits and gives "2.5".
    if (v == std::floor(v) && std::abs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

// The day of a visit: its Datum must begin with a day 01 to 31.
int visitDay(const Row& v)
{
    const QString d = field(v, datum);
    // Datum "07.03.24" gives 7; "7.03.24" or "32.03.24" gives 0, which the caller reports as a day
    // fault.
    if (d.size() < 2 || !d[0].isDigit() || !d[1].isDigit()) return 0;
    const int day = d.left(2).toInt();
    return day >= 1 && day <= 31 ? day : 0;
}

// The date of the day and procedure records: "dd.MM." of Datum, "20", its year.
QString recordDate(const Row& v)
{
    const QString d = field(v, datum);
    // Assumes Datum is "dd.mm.yy": "07.03.24" becomes "07.03." + "20" + "24" = "07.03.2024".
    return d.left(6) + QStringLiteral("20") + d.right(2);
}

QString visitNamed(const Row& v)
{
    return QStringLiteral("Posjeta broj ") + field(v, br) + QStringLiteral(" od ") + field(v, datum);
}

// A ":" or a line break would shift every later field of the record.
bool breaksRecord(const QString& s)
{
    return s.contains(u':') || s.contains(u'\r') || s.contains(u'\n');
}

QString breaksMessage(const QString& what, const QString& fieldName)
{
    return what + QStringLiteral(": polje \"") + fieldName +
           QStringLiteral("\" sadrži dvotočku ili prijelom retka, koje izvješće za portal ne smije sadržavati. "
                          "Molim ispravite!");
}

// One day's "04" record, kept in a 32-slot array indexed by the day of the month, so slot 0 stays
// unused.
struct DayRecord {
    QString date;
    bool hasVisits = false;
    std::array<double, 4> counters{};  // prescriptions 8, 9, referrals 10, 11
    // counted[c] is set when any visit of the day filled column rp + c, which tells a summed zero
    // apart from a column nobody filled.
    std::array<bool, 4> counted{};
    int visits = 0;
    int travelOrders = 0, transports = 0, certificates = 0;
};

// Rows of an order table in the month, by day of its date.
void countByDay(db::Database& pelko, const QString& table, int month, int year, std::array<DayRecord, 32>& days,
                int DayRecord::*counter)
{
    // The member pointer lets the same routine fill travelOrders, transports or certificates. Rows
    // with an unreadable date are skipped, and a valid date's day of 1 to 31 always fits the 32
    // slots.
    const auto rows = pelko.rows(QStringLiteral("SELECT Datum FROM ") + table +
                                     QStringLiteral(" WHERE month(Datum) = ? AND year(Datum) = ?"),
                                 {month, year});
    for (const Row& r : rows) {
        const QDate d = dateOf(r[0]);
        if (d.isValid()) ++(days[size_t(d.day())].*counter);
    }
}

struct CodeTotal {
    QString code;
    QString stored;  // the quantity as stored, while the code stands in one slot
    double sum = 0;
    bool summed = false;
    // A code met once keeps its quantity text exactly as stored. Only a code repeated over slots
    // is summed and printed through plain, so 1 and 2 give "3".
    QString quantity() const { return summed ? plain(sum) : stored; }
};

// The supplementary insurer's code of the last co-payment row of a patient and day.
class InsurerCodes {
public:
    // The visits are of one month: only its co-payments can be theirs.
    void read(db::Database& pelko, const QDate& firstDay)
    {
        // The key is the first ten characters of Datum, which code() matches against fmt::isoDate
        // of the visit's day. Rows come ordered by patient and ID, so where one patient has
        // several rows on a day, the later write leaves the row with the highest ID.
        const auto rows = pelko.rows(QStringLiteral("SELECT MB, IDPac, substr(Datum, 1, 10), SifraDZO FROM "
                                                    "SudjelovanjePacijenata WHERE Datum >= ? AND Datum < ? ORDER BY "
                                                    "IDPac, ID"),
                                     {fmt::isoDate(firstDay), fmt::isoDate(firstDay.addMonths(1))});
        for (const Row& r : rows) {
            const QString day = textOf(r[2]);
            byMbo_[textOf(r[0]) + u'|' + day] = textOf(r[3]);
            // A row without a patient id can be found only by its MBO.
            if (!r[1].isNull()) byPatient_[QString::number(qint64(numberOf(r[1]))) + u'|' + day] = textOf(r[3]);
        }
    }
    // By the MBO; a patient without one (insured abroad) by the patient's id, so
    // that another such patient's row is never taken.
    QString code(const QString& mbo, qint64 patient, const QDate& day) const
    {
        // An unreadable visit date gives an empty insurer code.
        if (!day.isValid()) return {};
        const QString iso = fmt::isoDate(day);
        if (!mbo.isEmpty()) return byMbo_.value(mbo + u'|' + iso);
        return byPatient_.value(QString::number(patient) + u'|' + iso);
    }

private:
    QHash<QString, QString> byMbo_, byPatient_;
};

// The insurer of a card by the length of its number.
QString prostheticCardInsurer(const QString& card)
{
    // Chosen by length alone, plus all digits for 8 characters. A card of 8 with a letter in it,
    // or of fewer than 8, gets no insurer.
    if (card.size() == 8 && allDigits(card)) return QStringLiteral("03580261");
    if (card.size() >= 9 && card.size() <= 11) return QStringLiteral("00253359");
    if (card.size() >= 12 && card.size() <= 15) return QStringLiteral("01446452");
    if (card.size() >= 16) return QStringLiteral("01808435");
    return {};
}

// The columns of a visit that the check and the records read.
std::vector<int> portalVisitColumns()
{
    // The slot range runs up to firstSlot + slotCount + quantityOffset - 1, so it holds every code
    // slot and the quantity slot quantityOffset after it. These match the reads at firstSlot + k
    // and firstSlot + k + quantityOffset.
    std::vector<int> positions;
    for (int i = br; i <= upBol; ++i) positions.push_back(i);
    positions.push_back(exemption);
    positions.push_back(supplementary);
    for (int i = firstSlot; i < firstSlot + slotCount + quantityOffset; ++i) positions.push_back(i);
    return positions;
}

void showVisit(qint64 br)
{
    // Nothing is shown when the reception window is not loaded or no visit was named (br 0, as for
    // the group procedures' faults).
    auto* main = ui::loadedWindow<reception::prijem>();
    if (!main || br == 0) return;
    main->data()->findLast(QStringLiteral("Br = ?"), {br});
    main->upisznacdtp();
}

}  // namespace

QString monthlyPortalFileName(const QString& practiceCode, const QString& typedMonth)
{
    // A practice code "12345" and month "052024" give "12345_mjizv_052024.unl".
    return practiceCode + QStringLiteral("_mjizv_") + typedMonth + QStringLiteral(".unl");
}

PortalRecords monthlyPortalRecords(db::Database& pelko, const QString& typedMonth, const PortalReportHead& head,
                                   const QDate& today)
{
    // typedMonth is MMGGGG. "052024" gives month 5, year 2000 + 24 = 2024 from its last two
    // digits, and fourDigitYear 2024; the two years agree for 2000 to 2099.
    const int month = int(oldtext::val(typedMonth.left(2)));
    const int year = 2000 + int(oldtext::val(typedMonth.right(2)));
    const int fourDigitYear = int(oldtext::val(typedMonth.right(4)));
    const QDate firstDay(year, month, 1);
    PortalRecords out;
    // Every early exit goes through stop, which drops the records gathered so far, so a failing
    // run never yields a partial file. A failedBr of 0 means there is no visit to show.
    auto stop = [&out](const QString& message, qint64 failedBr = 0) {
        out.records.clear();
        out.message = message;
        out.failedBr = failedBr;
        return out;
    };

    // The visits are of one month: only its co-payments can be theirs.
    CoPaymentsOfTen coPayments;
    coPayments.read(pelko, firstDay, firstDay.addMonths(1));
    db::Statement card(pelko, QStringLiteral("SELECT BrojIskDop, IskDopVrijediDo FROM Popis WHERE ID = ?"));
    db::Statement saveCard(pelko, QStringLiteral("UPDATE Pelko SET Dopunsko = ? WHERE Br = ?"));
    Row* current = nullptr;  // the visit being checked, which takes the card
    // Takes the register's card only when its number has at least 8 characters and it is valid on
    // the visit's day. A card valid to 10.03. passes a visit of 07.03. but not one of 12.03. The
    // card goes into the database at once and into the row, so the card read further on sees it.
    auto fromRegister = [&](const Row& visit) {
        card.reset();
        card.bind(1, qint64(numberOf(visit[patient])));
        if (!card.step()) return false;
        const QString number = textOf(card.column(0));
        const QDate validTo = dateOf(card.column(1));
        const QDate day = fmt::readDate(field(visit, datum), u"dd.MM.yy");
        if (number.size() < 8 || !day.isValid() || !validTo.isValid() || validTo < day) return false;
        saveCard.reset();
        saveCard.bind(1, number);
        saveCard.bind(2, visit[br]);
        saveCard.step();
        (*current)[supplementary] = number;
        return true;
    };

    // The register rows of the month's patients, each read once.
    struct RegisterRow {
        bool found = false;
        QString mbo, number, indicator;
    };
    QHash<qint64, RegisterRow> registerRows;
    db::Statement registerRow(pelko,
                              QStringLiteral("SELECT MB, BrojKonvencije, IndikatorKonvencije FROM Popis WHERE ID = ?"));
    // Each patient's register row is read at most once per run. A patient missing from the
    // register is cached too, with found false, so the query is not repeated.
    auto registered = [&](qint64 id) -> const RegisterRow& {
        auto known = registerRows.constFind(id);
        if (known != registerRows.constEnd()) return *known;
        RegisterRow r;
        registerRow.reset();
        registerRow.bind(1, id);
        if (registerRow.step())
            r = {true, textOf(registerRow.column(0)), textOf(registerRow.column(1)), textOf(registerRow.column(2))};
        return *registerRows.insert(id, r);
    };
    std::optional<InsurerCodes> insurers;
    // A patient without a nine-character MBO gets a procedure record only with a convention number
    // of at least 4 characters and one of these indicators. Otherwise the visit still counts for
    // its day.
    static const QSet<QString> conventions = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                                              QStringLiteral("8"), QStringLiteral("10")};
    // Names of record fields that a fault message gives. Fields with a null name are not tested
    // for ":" or line breaks.
    static const char* const fieldNames[14] = {nullptr, nullptr, "MBO", "broj konvencije", "indikator konvencije",
                                               "dijagnoza", "šifra postupka", "količina", nullptr, nullptr,
                                               "broj dopunskog", nullptr, nullptr, nullptr};

    // Every visit is checked first; of the faults that keep the records from being
    // written, a visit's date outranks a procedure's, and the first of each counts.
    std::array<DayRecord, 32> days;
    std::vector<QStringList> procedures;
    std::array<QSet<QString>, 32> reported;
    QString dayFault, procedureFault;
    qint64 dayFaultBr = 0, procedureFaultBr = 0;
    bool any = false;
    std::vector<CodeTotal> totals;
    MonthVisits visits(pelko, monthKey(typedMonth), portalVisitColumns());
    while (visits.next()) {
        Row& v = visits.row();
        // Must come before the check, because fromRegister writes the found card through current.
        current = &v;
        any = true;
        const QString fault = monthlyVisitFault(v, 4, coPayments, fromRegister);
        // A failing check ends the run at once. Day and procedure faults only keep their first
        // message, and the loop goes on.
        if (!fault.isEmpty()) return stop(fault, v[br].toInt());
        // After a day fault, later visits are still checked but no longer counted.
        if (!dayFault.isEmpty()) continue;

        // ---- the day ----
        const int d = visitDay(v);
        if (d == 0) {
            dayFault = visitNamed(v) + QStringLiteral(": datum posjete ne počinje danom od 01 do 31. Molim ispravite!");
            dayFaultBr = v[br].toInt();
            continue;
        }
        DayRecord& day = days[size_t(d)];
        day.hasVisits = true;
        day.date = recordDate(v);
        // Adds the columns rp to rp + 3 of every visit of the day; an empty column leaves its
        // counted flag unset.
        for (int c = 0; c < 4; ++c) {
            if (field(v, rp + c).isEmpty()) continue;
            day.counters[size_t(c)] += numberOf(v[size_t(rp + c)]);
            day.counted[size_t(c)] = true;
        }
        ++day.visits;
        // After a procedure fault the days still count, so a later day fault can still outrank it.
        if (!procedureFault.isEmpty()) continue;

        // ---- the visit's procedures ----
        const qint64 patientId = qint64(numberOf(v[patient]));
        const RegisterRow& inRegister = registered(patientId);
        // A patient missing from the register gives no procedure record and no fault.
        if (!inRegister.found) continue;
        QStringList r(14);
        r[0] = QStringLiteral("08");
        r[1] = day.date;
        // Nine characters take the MBO. Otherwise the convention number and indicator identify the
        // patient, and the MBO field stays empty.
        if (inRegister.mbo.size() == 9) {
            r[2] = inRegister.mbo;
        } else {
            if (inRegister.number.size() < 4 || !conventions.contains(inRegister.indicator)) continue;
            r[3] = inRegister.number;
            r[4] = inRegister.indicator;
        }
        r[5] = field(v, dg);

        // totals is reused for every visit and cleared first, so codes never sum across visits.
        totals.clear();
        bool quantityMissing = false;
        for (int k = 0; k < slotCount && !quantityMissing; ++k) {
            const QString code = field(v, firstSlot + k);
            // Slots whose code isDtpCode rejects are skipped, together with their quantity.
            if (code.isEmpty() || !isDtpCode(code)) continue;
            const db::Value& quantity = v[size_t(firstSlot + k + quantityOffset)];
            if (textOf(quantity).trimmed().isEmpty()) {
                procedureFault = visitNamed(v) + QStringLiteral(": postupak ") + code +
                                 QStringLiteral(" nema upisanu količinu. Molim ispravite!");
                quantityMissing = true;
                break;
            }
            // A code in several slots of one visit gives one record: A with 1 and A with 2 give a
            // single A with 3.
            auto same = std::find_if(totals.begin(), totals.end(), [&](const CodeTotal& t) { return t.code == code; });
            if (same != totals.end()) {
                same->sum += numberOf(quantity);
                same->summed = true;
            } else {
                totals.push_back({code, textOf(quantity), numberOf(quantity)});
            }
        }
        if (quantityMissing) {
            procedureFaultBr = v[br].toInt();
            continue;
        }
        // A visit with no code that passes isDtpCode gives no procedure record.
        if (totals.empty()) continue;
        const QString first = field(v, firstSlot);
        // Codes in later slots with the first slot empty is a fault, since the prosthetic test
        // below reads the first slot.
        if (first.isEmpty()) {
            procedureFault =
                visitNamed(v) + QStringLiteral(": upisani su postupci, a prvo mjesto postupka je prazno. Molim ispravite!");
            procedureFaultBr = v[br].toInt();
            continue;
        }

        // The third character of the first code decides: a value above 4 there marks the visit as
        // prosthetic, so 5 does and 4 does not.
        const bool prosthetic = first.size() > 2 && oldtext::val(first.mid(2, 1)) > 4;
        const bool exempt = [&] {
            const QString e = field(v, exemption);
            // An exemption counts only when it is exactly two digits.
            return e.size() == 2 && allDigits(e);
        }();
        const QString cardNumber = field(v, supplementary);
        // A card number counts here from 6 characters on, fewer than the 8 that fromRegister
        // requires.
        const bool hasCard = cardNumber.size() >= 6;
        // Prosthetic visits report "0" for both counters. Otherwise prescriptions are rp plus rpc
        // and referrals are upSkz, and a sum of 0 or less prints "0".
        QString counters[2] = {QStringLiteral("0"), QStringLiteral("0")};
        if (!prosthetic) {
            const double prescriptions = numberOf(v[rp]) + numberOf(v[rpc]);
            const double referrals = numberOf(v[upSkz]);
            if (prescriptions > 0) counters[0] = plain(prescriptions);
            if (referrals > 0) counters[1] = plain(referrals);
        }
        r[11] = counters[0];
        r[12] = counters[1];
        // The card and its insurer go into the record for a prosthetic visit, or for another visit
        // without an exemption. A non-prosthetic card is identified by 8 or 19 digits, else by the
        // month's co-payment rows.
        if (hasCard && (prosthetic || !exempt)) {
            r[10] = cardNumber;
            if (prosthetic)
                r[13] = prostheticCardInsurer(cardNumber);
            else if (cardNumber.size() == 8 && allDigits(cardNumber))
                r[13] = QStringLiteral("03580261");
            else if (cardNumber.size() == 19 && allDigits(cardNumber))
                r[13] = QStringLiteral("01808435");
            else {
                // The co-payment rows are read when the first visit needs them, then reused for
                // the rest of the month.
                if (!insurers) insurers.emplace().read(pelko, firstDay);
                // r[2] is the MBO, empty for a convention patient, so InsurerCodes falls back to
                // the patient's id.
                r[13] = insurers->code(r[2], patientId, fmt::readDate(field(v, datum), u"dd.MM.yy"));
            }
        }
        // P038 marks a non-prosthetic visit with no exemption and no card. Its 10.00 goes onto the
        // first code record only; every other record gets 0.00.
        const bool p038 = !prosthetic && !exempt && !hasCard;
        if (p038) r[8] = QStringLiteral("P038");

        for (size_t k = 0; k < totals.size() && procedureFault.isEmpty(); ++k) {
            r[6] = totals[k].code;
            r[7] = totals[k].quantity();
            r[9] = p038 && k == 0 ? QStringLiteral("10.00") : QStringLiteral("0.00");
            // Every named field is tested in each record, since r[6] and r[7] change per code; the
            // first offending field gives the message.
            for (int f = 0; f < 14; ++f)
                if (fieldNames[f] && breaksRecord(r[f])) {
                    procedureFault = breaksMessage(visitNamed(v), QString::fromUtf8(fieldNames[f]));
                    procedureFaultBr = v[br].toInt();
                    break;
                }
            if (!procedureFault.isEmpty()) break;
            // One record per patient and code a day, also over several visits. A
            // patient without an MBO is told apart by the convention.
            const QString key = r[2] + u'\x1f' + r[3] + u'\x1f' + r[4] + u'\x1f' + r[6];
            // A later visit of the same patient and day with the same code adds no record, and its
            // quantity is not added to the first.
            if (reported[size_t(d)].contains(key)) continue;
            reported[size_t(d)].insert(key);
            procedures.push_back(r);
        }
    }
    // A month without visits outranks every fault. After that, a day fault is reported before a
    // procedure fault, whichever visit came first.
    if (!any) return stop(QStringLiteral("U izabranom mjesecu nema evidentiranih posjeta!"));
    if (!dayFault.isEmpty()) return stop(dayFault, dayFaultBr);
    if (!procedureFault.isEmpty()) return stop(procedureFault, procedureFaultBr);

    // ---- the header ----
    const Row counts = pelko.rows(QStringLiteral("SELECT count(CASE WHEN Iznos = 10 THEN 1 END), "
                                                 "count(CASE WHEN DopOs = 10 THEN 1 END) FROM SudjelovanjePacijenata "
                                                 "WHERE Datum >= ? AND Datum < ?"),
                                  {fmt::isoDate(firstDay), fmt::isoDate(firstDay.addMonths(1))})
                           .front();
    // Leaves room for the header, up to 31 day records and the DM018 record, besides the
    // procedures.
    out.records.reserve(procedures.size() + 40);
    // Fields 6 to 10 stay empty. The month field is "01." then MM.GGGG, so "052024" gives
    // "01.05.2024".
    out.records.push_back({QStringLiteral("00"), head.practiceCode, QStringLiteral("1050000"), head.holderCode,
                           head.officeCode, QStringLiteral("01.") + typedMonth.left(2) + u'.' + typedMonth.right(4),
                           {}, {}, {}, {}, {}, fmt::shortDate(today), head.doctorCode, textOf(counts[0]),
                           textOf(counts[1])});

    // ---- the days ----
    countByDay(pelko, QStringLiteral("PutniNalog"), month, year, days, &DayRecord::travelOrders);
    countByDay(pelko, QStringLiteral("SanitPrijevoz"), month, year, days, &DayRecord::transports);
    countByDay(pelko, QStringLiteral("PotvrdeOPomagalima"), month, year, days, &DayRecord::certificates);
    QString lastDay;
    for (int d = 1; d <= 31; ++d) {
        const DayRecord& day = days[size_t(d)];
        if (!day.hasVisits) continue;
        // Prescriptions print "0" when no visit of the day filled them; the other three counters
        // print empty.
        auto counter = [&day](int c, bool zero) {
            return day.counted[size_t(c)] ? plain(day.counters[size_t(c)]) : zero ? QStringLiteral("0") : QString();
        };
        auto orders = [](int n) { return n > 0 ? QString::number(n) : QString(); };
        out.records.push_back({QStringLiteral("04"), day.date, counter(0, true), counter(1, false), counter(2, false),
                               counter(3, false), {}, QString::number(day.visits), orders(day.travelOrders), {},
                               orders(day.transports), {}, orders(day.certificates)});
        // The run has already stopped on a month without visits or with a day fault. So at least
        // one day is set, and lastDay ends as the latest day with visits.
        lastDay = day.date;
    }

    // ---- the procedures ----
    for (QStringList& r : procedures) out.records.push_back(std::move(r));
    // Moving leaves empty lists behind; assigning {} frees them.
    procedures = {};

    // ---- the month's procedures ----
    out.records.push_back({QStringLiteral("09"), lastDay, QStringLiteral("DM018"), QStringLiteral("1")});
    const auto groups = pelko.rows(QStringLiteral("SELECT ID, DTP, Datum, Kolicina FROM SkupniPostupci WHERE "
                                                  "month(Datum) = ? AND year(Datum) = ? ORDER BY Datum, ID"),
                                   {month, fourDigitYear});
    for (const Row& g : groups) {
        const QString what = QStringLiteral("Skupni postupak broj ") + textOf(g[0]);
        const QDate date = dateOf(g[2]);
        const QString code = textOf(g[1]);
        const QString quantity = textOf(g[3]);
        // A group row fault stops the run without a visit to show, so failedBr stays 0.
        if (code.trimmed().isEmpty() || !date.isValid() || quantity.trimmed().isEmpty())
            return stop(what + QStringLiteral(" nema upisanu šifru, datum ili količinu. Molim ispravite!"));
        if (breaksRecord(code)) return stop(breaksMessage(what, QStringLiteral("šifra postupka")));
        if (breaksRecord(quantity)) return stop(breaksMessage(what, QStringLiteral("količina")));
        out.records.push_back({QStringLiteral("09"), fmt::shortDate(date), code, quantity});
    }
    return out;
}

void monthlyPortalReport()
{
    const QString answer = ui::inputBox(QStringLiteral("Za koji mjesec želite kreirati izvješće za portal?"),
                                        QStringLiteral("Upišite mjesec!"), offeredStrictMonth(pclock::today()));
    if (answer.isEmpty()) return;
    if (!isStrictMonth(answer)) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec (mora biti u formatu mmgggg)!"));
        return;
    }
    // The file's name and header carry the practice's, the office's and the doctor's codes.
    if (!core::insurerCodesPresent(core::PracticeCodeNeeded | core::OfficeCodeNeeded | core::DoctorCodeNeeded))
        return;
    if (!saveVisitFirst()) return;

    const core::PracticeData& practice = core::state().practiceData;
    const PortalReportHead head{practice.practiceCode(), practice.officeCode(), practice.doctorCode(),
                                insurance::holderCode(practice.doctorCode())};
    PortalRecords out;
    {
        // The database is open only inside this block and is closed before any message is shown or
        // file written.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        // One reading of the database for the whole month. The cards taken from the
        // register are saved in it too, and stay saved when a later visit stops the run.
        db::Transaction reading(pelko, db::Transaction::Kind::Deferred);
        out = monthlyPortalRecords(pelko, answer, head, pclock::today());
        // Committed before the message is looked at, so cards saved by fromRegister stay even when
        // the build stopped.
        reading.commit();
    }
    if (!out.message.isEmpty()) {
        ui::msg(out.message);
        // failedBr is 0 for faults not tied to a visit, and then showVisit does nothing.
        showVisit(out.failedBr);
        return;
    }

    namespace files = invoices::files;
    const QString folder = files::insurerFilesFolder();
    const QString name = monthlyPortalFileName(head.practiceCode, answer);
    QString why;
    // The older file of the month stays under its own name until the new one is
    // complete; a failed write leaves it there.
    if (!files::archiveOlderInsurerFile(folder, name, 22, 4, &why)) {
        ui::msg(QStringLiteral("Izvješće za portal nije zapisano. ") + why);
        return;
    }
    files::InsurerFileWriter writer(QDir(folder).filePath(name));
    // Every record goes to the writer before close, and only close's result decides whether the
    // file counts as written.
    for (const QStringList& record : out.records) writer.writeInsurerRecord(record);
    if (!writer.close(&why)) {
        ui::msg(QStringLiteral("Izvješće za portal nije zapisano. ") + why);
        return;
    }
    // Only the file's name is passed, not its path.
    portal::handOverFile(name, QStringLiteral("Izvješće za portal"), portal::FromMainWindow);
}

}  // namespace reports
