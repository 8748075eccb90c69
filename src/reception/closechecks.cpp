/*
 * Checks whether a visit's data meet the reporting rules. Each function takes the typed text or
 * dates and returns its verdict on its own, and none of them keeps any state.
 */
#include "reception/closechecks.h"

#include "patients/registerlists.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

#include <QRegularExpression>

namespace reception {

MboVerdict checkMbo(const QString& mbo)
{
    static const QRegularExpression nineDigits(QStringLiteral("^\\d{9}$"));
    if (!nineDigits.match(mbo).hasMatch()) return MboVerdict::Passes;
    if (mbo == QLatin1String("000000000")) return MboVerdict::AllZeros;
    // The first eight digits are weighted and k = 11 - sum mod 11, with 11 read as 0. For
    // "123456782" the sum is 174, 174 mod 11 is 9 and k is 2, which matches the ninth digit. A
    // remainder of 1 gives 10, which no single digit equals.
    static const int weights[] = {7, 6, 5, 4, 3, 2, 7, 6};
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += weights[i] * mbo[i].digitValue();
    int k = 11 - sum % 11;
    if (k == 11) k = 0;
    return k == mbo[8].digitValue() ? MboVerdict::Passes : MboVerdict::WrongCheckDigit;
}

bool isValidExemptionCode(const QString& code)
{
    if (code.isEmpty()) return true;
    static const QRegularExpression twoDigits(QStringLiteral("^\\d\\d$"));
    if (!twoDigits.match(code).hasMatch()) return false;
    const int v = code.toInt();
    if (v < 45 || v > 79) return false;
    // Within 45-79 these seven values are refused, so "54" fails and "55" passes.
    for (int refused : {54, 59, 61, 69, 72, 76, 78})
        if (v == refused) return false;
    return true;
}

std::optional<QuantityExcess> firstExcessQuantity(const std::vector<ProcedureLine>& lines)
{
    std::vector<QuantityExcess> tally;
    for (const ProcedureLine& line : lines) {
        // Lines after the first empty code are not counted.
        if (line.code.isEmpty()) break;
        const double q = oldtext::val(line.quantity);
        // Totals keep the order of first appearance: the lines A 3, B 1, A 2 give A 5 and B 1, so
        // A is the one returned.
        auto it = std::find_if(tally.begin(), tally.end(), [&](const QuantityExcess& t) { return t.code == line.code; });
        if (it == tally.end()) tally.push_back({line.code, q});
        else it->total += q;
    }
    for (const QuantityExcess& t : tally)
        if (t.total > 4) return t;
    return std::nullopt;
}

QString quantityMessage(const QuantityExcess& e)
{
    return e.code + QStringLiteral(" količina = ") + fmt::text(e.total) +
           QStringLiteral(".  Maksimalna količina pojedinog postupka može biti 4!");
}

QString dentalStatusCaseCode(const QString& letter)
{
    static const std::pair<const char*, const char*> codes[] = {{"K", "DM901"}, {"E", "DM902"}, {"P", "DM903"},
                                                                {"Z", "DM904"}, {"H", "DM905"}, {"F", "DM906"}};
    // The match is exact and case-sensitive, so "k" gives an empty code.
    for (const auto& [l, c] : codes)
        if (letter == QLatin1String(l)) return QLatin1String(c);
    return {};
}

QDate visitDay(const QString& text)
{
    const QString t = text.trimmed();
    // The two-digit-year form is tried first, and the four-digit one only when the first fails.
    QDate d = fmt::readDate(t, u"dd.MM.yy");
    if (!d.isValid()) d = fmt::readDate(t, u"dd.MM.yyyy");
    return d;
}

QDate visitBirthDate(const QString& text, const QDate& today)
{
    const QString t = text.trimmed();
    // Only the start of the text is checked; such text is read by oldtext::parseDate, and a date
    // after today gives an invalid date.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d"));
    if (iso.match(t).hasMatch()) {
        const QDate d = oldtext::parseDate(t);
        return d.isValid() && d <= today ? d : QDate();
    }
    return patients::birthDateAnswer(t, today);
}

bool isChildOnVisit(const QDate& birth, const QDate& visit)
{
    // A visit on the birth day itself, or before it, never counts as a child's.
    if (!birth.isValid() || !visit.isValid() || visit <= birth) return false;
    return fmt::ageInDays(birth, visit) < 6575;
}

}  // namespace reception
