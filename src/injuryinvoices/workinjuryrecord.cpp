#include "injuryinvoices/workinjuryrecord.h"

#include "core/state/sharedstate.h"
#include "injuryinvoices/invoiceregister.h"
#include "injuryinvoices/recordtext.h"
#include "platform/db/database.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "startup/livesettings.h"

#include <QRegularExpression>

namespace injuryinvoices {

namespace {

// Popis positions.
enum : size_t { Surname = 1, FirstName = 2, Mbo = 5, PrintedField = 6, InsuredNumber = 7, BranchOffice = 9,
                Category = 10, Street = 13, Town = 14, ConventionCountry = 28, ConventionNumber = 29,
                ConventionIndicator = 30 };

// Header field of record position n.
constexpr int headerField(int position) { return position + 11; }
// Item field of record position n.
constexpr int itemField(int position) { return position + 7; }

db::Value textOrNull(const db::Value& v) { return v.isNull() ? v : db::Value(v.toString()); }

}  // namespace

bool fillWorkInjuryRecord(InvoiceRegister& w, const std::vector<db::Value>& patient, const QString& evidence,
                          WorkInjuryCopy& copy)
{
    const core::PracticeData& practice = core::state().practiceData;
    auto popis = [&patient](size_t i) { return i < patient.size() ? patient[i] : db::Value(); };
    auto slot = [&practice](int i) { return textOrNull(practice[i]); };
    ui::DataControl* h = w.Data2();
    ui::DataControl* items = w.Data5();
    auto set = [h](int position, const db::Value& v) { h->setValue(headerField(position), v); };

    const QString number = invoiceNumberText(h->value(header::Prefix), h->value(header::Number));
    const QDate invoiceDate = oldtext::parseDate(h->value(header::Date).toString());
    const bool convention = popis(Category).toString() == QLatin1String("H");
    const db::Value insured = popis(InsuredNumber);
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));

    // Header, first part.
    set(1, QStringLiteral("10"));
    set(2, slot(core::PracticeData::PracticeCode));
    set(3, practice[core::PracticeData::PracticeName].toString().left(45));
    set(4, number);
    set(7, QStringLiteral("00"));
    set(8, number);
    set(9, slot(core::PracticeData::ActivityName));
    set(10, slot(core::PracticeData::DoctorCode));
    set(19, textOrNull(popis(BranchOffice)));
    set(20, textOrNull(popis(Category)));
    set(23, insured.isNull() ? insured : db::Value(insured.toString().left(3)));
    set(24, insured.isNull() ? insured : db::Value(insured.toString().right(8)));
    set(26, textOrNull(popis(Surname)));
    set(27, textOrNull(popis(FirstName)));
    // A reprint writes the conditional positions afresh: a condition that no longer
    // holds leaves them empty, so that no stale value reaches the insurer.
    set(29, convention ? textOrNull(popis(ConventionCountry)) : db::Value(QString()));
    set(30, convention ? textOrNull(popis(ConventionNumber)) : db::Value(QString()));
    set(31, convention ? textOrNull(popis(ConventionIndicator)) : db::Value(QString()));
    set(33, textOrNull(h->value(header::Diagnosis)));
    set(34, QStringLiteral("0.00"));
    set(35, QStringLiteral("0.00"));
    set(36, QStringLiteral("0.00"));
    set(38, amountText(h->value(header::Total)));
    const db::Value mbo = popis(Mbo);
    set(39, !mbo.isNull() && nineDigits.match(mbo.toString()).hasMatch() ? db::Value(mbo.toString()) : db::Value(QString()));
    set(40, QStringLiteral("A6900018"));
    h->setValue(header::Address, popis(Street).toString() + QLatin1Char(' ') + popis(Town).toString());
    if (!h->updateRecord()) return false;

    // The items.
    copy.itemCount = 0;
    QDate earliest, latest;
    const db::Value pointValue = amountText(practice[core::PracticeData::PointValue]);
    if (!items->moveFirst()) return false;
    for (bool more = items->hasRow(); more;) {
        ++copy.itemCount;
        const QDate d = items->value(item::Date).toDate();
        if (copy.itemCount == 1 || d < earliest) earliest = d;
        if (copy.itemCount == 1 || d > latest) latest = d;
        auto put = [items](int position, const db::Value& v) { items->setValue(itemField(position), v); };
        const db::Value kind = items->value(item::Kind);
        const QString letter = kind.toString();
        const db::Value code = items->value(item::Code);
        if (letter == QLatin1String("P") || letter == QLatin1String("R") || letter == QLatin1String("S")) {
            put(1, QStringLiteral("11"));
            put(8, textOrNull(code));
            put(9, amountText(items->value(item::Quantity)));
            put(10, pointValue);
            put(11, amountText(items->value(item::Points)));
        } else if (letter == QLatin1String("T")) {
            put(1, QStringLiteral("11"));
            put(8, textOrNull(code));
            put(9, amountText(items->value(item::Quantity)));
            put(10, amountText(items->value(item::Price)));
        } else if (letter.isEmpty() || letter == QLatin1String("L") || letter == QLatin1String("M")) {
            put(1, QStringLiteral("12"));
            put(8, letter == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("L"));
            put(9, amountText(code));
            put(10, amountText(items->value(item::Quantity)));
            put(11, amountText(items->value(item::Price)));
        }
        put(2, slot(core::PracticeData::PracticeCode));
        put(3, number);
        put(5, dateText(invoiceDate));
        put(6, QString());
        put(7, dateText(d));
        if (items->hasNext()) {
            if (!items->moveNext()) return false;
        } else {
            if (!items->updateRecord()) return false;
            more = false;
        }
    }

    // Header, second part: the invoice date and the period of the items.
    set(6, dateText(latest > invoiceDate ? latest : invoiceDate));
    set(13, dateText(invoiceDate < earliest ? invoiceDate : earliest));
    set(14, dateText(latest));
    // Saved at once, so that an insurer file made next reads these dates too.
    if (!h->updateRecord()) return false;

    auto field = [h](int f) { return h->value(f).toString(); };
    std::array<QString, 29>& v = copy.printValues;
    v = {};
    v[0] = field(15);
    v[1] = practice[core::PracticeData::PracticeName].toString();
    v[2] = practice[core::PracticeData::PracticeCode].toString();
    v[3] = startup::premisesMark();
    v[4] = practice[core::PracticeData::PracticeAddress].toString();
    v[5] = practice[core::PracticeData::Giro].toString();
    v[6] = practice[core::PracticeData::RegistrationNumber].toString();
    v[7] = field(15);
    v[8] = field(37) + QLatin1Char(' ') + field(38);
    v[9] = field(53);
    v[10] = startup::cashRegisterMark();
    v[11] = compactDate(field(17));
    v[12] = practice[core::PracticeData::ActivityName].toString();
    v[13] = compactDate(field(24));
    v[14] = compactDate(field(25));
    if (!popis(PrintedField).isNull()) v[15] = popis(PrintedField).toString();
    v[16] = field(31);
    v[17] = field(30);
    v[18] = practice[core::PracticeData::DoctorCode].toString();
    v[19] = field(34);
    v[20] = field(35);
    v[21] = field(50);
    v[22] = field(41);
    v[23] = field(40);
    v[24] = field(28);
    v[25] = field(7);
    if (!evidence.isEmpty()) {
        const qsizetype n = evidence.size();
        const QString numberPart = evidence.left(qMax<qsizetype>(0, n - 5));
        v[26] = n <= 19 ? QString(19 - n, QLatin1Char(' ')) + numberPart : numberPart;
    }
    v[27] = evidence.right(4);
    v[28] = practice[core::PracticeData::Oib].toString();
    copy.compactEndDate = v[14];
    return true;
}

}  // namespace injuryinvoices
