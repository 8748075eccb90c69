/*
 * Writes the insurer record into the current invoice's rows while it is being printed. Patient
 * data from the Popis row and practice data fill the header positions, each stored at field
 * position + 11, and the header row is saved. Each item row then gets its item record at field
 * position + 7. Finally, the header's date positions are set from the earliest and latest item
 * dates and saved again.
 */
#include "injuryinvoices/insurerrecord.h"

#include "core/state/sharedstate.h"
#include "injuryinvoices/invoiceregister.h"
#include "injuryinvoices/recordtext.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"

#include <QRegularExpression>

namespace injuryinvoices {

namespace {

// Popis positions.
enum : size_t { Surname = 1, FirstName = 2, Mbo = 5, InsuredNumber = 7, BranchOffice = 9, Category = 10,
                // Indices into the patient's Popis row. popis returns Null for any index past the
                // row's end.
                Street = 13, Town = 14, Exemption = 22, ConventionCountry = 28, ConventionNumber = 29,
                ConventionIndicator = 30 };

// Header field of record position n.
constexpr int headerField(int position) { return position + 11; }
// Item field of record position n.
constexpr int itemField(int position) { return position + 7; }

// A Null stays Null, and any other value is stored as its text.
db::Value textOrNull(const db::Value& v) { return v.isNull() ? v : db::Value(v.toString()); }

}  // namespace

QString doctorMark(const db::Value& doctorCode)
{
    // A stored number gives "N" only when it is 0. Text gives "N" only when it reads as a number
    // equal to 0, so a non-numeric code gives "D".
    if (doctorCode.isNumber()) return doctorCode.toDouble() == 0 ? QStringLiteral("N") : QStringLiteral("D");
    const QString s = doctorCode.toString();
    return oldtext::isNumeric(s) && oldtext::val(s) == 0 ? QStringLiteral("N") : QStringLiteral("D");
}

bool fillInsurerRecord(InvoiceRegister& w, const std::vector<db::Value>& patient, const RecordRules& rules,
                       FilledRecord& filled)
{
    const core::PracticeData& practice = core::state().practiceData;
    auto popis = [&patient](size_t i) { return i < patient.size() ? patient[i] : db::Value(); };
    auto slot = [&practice](int i) { return textOrNull(practice[i]); };
    ui::DataControl* h = w.Data2();
    ui::DataControl* items = w.Data5();
    auto set = [h](int position, const db::Value& v) { h->setValue(headerField(position), v); };

    // The same invoice number text fills header positions 4 and 8 and item position 3.
    const QString number = invoiceNumberText(h->value(header::Prefix), h->value(header::Number));
    const QDate invoiceDate = oldtext::parseDate(h->value(header::Date).toString());
    // Category "H" selects the convention positions 29 to 31.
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
    // On a work-injury invoice, positions 21 and 22 are not written at all.
    if (rules.personal) {
        set(21, doctorMark(practice[core::PracticeData::DoctorCode]));
        set(22, popis(Exemption).toString());
    }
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
    set(36, rules.capitation);
    set(38, amountText(h->value(header::Total)));
    const db::Value mbo = popis(Mbo);
    set(39, !mbo.isNull() && nineDigits.match(mbo.toString()).hasMatch() ? db::Value(mbo.toString()) : db::Value(QString()));
    set(40, QStringLiteral("A6900018"));
    h->setValue(header::Address, popis(Street).toString() + QLatin1Char(' ') + popis(Town).toString());
    // The header is saved before the item walk moves the item rows.
    if (!h->updateRecord()) return false;

    // The items.
    filled = {};
    const db::Value pointValue = amountText(practice[core::PracticeData::PointValue]);
    if (!items->moveFirst()) return false;
    // Each pass either moves to the next row or, on the last row, saves it explicitly, because no
    // move leaves that row.
    for (bool more = items->hasRow(); more;) {
        ++filled.itemCount;
        const QDate d = items->value(item::Date).toDate();
        // The first item sets both bounds, and later items widen them.
        if (filled.itemCount == 1 || d < filled.earliest) filled.earliest = d;
        if (filled.itemCount == 1 || d > filled.latest) filled.latest = d;
        auto put = [items](int position, const db::Value& v) { items->setValue(itemField(position), v); };
        const db::Value kind = items->value(item::Kind);
        const QString letter = kind.toString();
        const db::Value code = items->value(item::Code);
        // Service items get record type "11". Position 10 holds the point value and position 11
        // the points.
        if (letter == QLatin1String("P") || letter == QLatin1String("R") || letter == QLatin1String("S")) {
            put(1, QStringLiteral("11"));
            put(8, textOrNull(code));
            put(9, amountText(items->value(item::Quantity)));
            put(10, pointValue);
            put(11, amountText(items->value(item::Points)));
        } else if (letter == QLatin1String("T") && !rules.personal) {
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
        // Every item, including kinds matched by no branch above, gets these positions.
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
    set(6, dateText(filled.latest > invoiceDate ? filled.latest : invoiceDate));
    set(13, dateText(invoiceDate < filled.earliest ? invoiceDate : filled.earliest));
    set(14, dateText(filled.latest));
    // Saved at once, so that an insurer file made next reads these dates too.
    return h->updateRecord();
}

}  // namespace injuryinvoices
