/*
 * Turns a certificate on screen, the patient's register row, the price list and the practice data
 * into the numbered print slots of the front page, then lays the back page and the bill over those
 * same slots. frontPageRefusal and sevenDigitSpecialist prepare the input before printing.
 * frontPageValues fills the aid names that backPageValues later splits, so the back page must be
 * built from the front page's slots. schemeCellPlace and jawMarks give drawing positions, and
 * billValues fills slots 78 to 84 from the price list's points.
 */
#include "prosthetics/certificateprint.h"

#include "platform/format.h"
#include "platform/text/oldtext.h"

#include <cmath>

namespace prosthetics {

namespace {

// Two decimals, as each amount slot of the printout shows them.
QString amount(double v) { return fmt::number(v, u"0.00"); }

// The first row whose code equals the given code exactly; a code with surrounding spaces finds no
// row.
std::optional<CatalogueRow> find(const std::vector<CatalogueRow>& catalogue, const QString& code)
{
    for (const CatalogueRow& c : catalogue)
        if (c.code == code) return c;
    return std::nullopt;
}

// The name, code and quantity slots of aid line n, and its two amount slots.
struct LineSlots {
    int name, code, quantity;
};
// Indexed by aid line, 0 to 5; the numbers are indices into PrintSlots.
constexpr LineSlots lineSlots[aidLineCount] = {{16, 17, 18}, {21, 22, 23}, {26, 27, 28},
                                              {31, 32, 33}, {36, 37, 38}, {41, 42, 52}};

// An unreadable register date is shown as stored rather than left blank.
QString shownDate(const db::Value& v)
{
    const QDate d = oldtext::parseDate(v.toString());
    return d.isValid() ? fmt::shortDate(d) : v.toString();
}

}  // namespace

// The checks run in order and the first failure wins: no aid code at all, then Dg. 1 not shaped
// like "K02" or "K02.1", then elements missing with code 93081 on the repair line or given without
// it.
QString frontPageRefusal(const CertificateOnScreen& c)
{
    bool anyAid = false;
    for (const AidLine& l : c.lines) anyAid = anyAid || !l.code.isEmpty();
    if (!anyAid) return QStringLiteral("Molim izaberite barem jedno protetsko pomagalo!");
    // The pattern's letter place takes any character; the code is checked as typed,
    // so a lower-case letter passes and is printed in capitals.
    if (!oldtext::like(c.dg1, u"?##") && !oldtext::like(c.dg1, u"?##.#"))
        return QStringLiteral("Neispravno upisana Dg. 1");
    const bool repair93081 = c.lines[repairLine].code == QLatin1String("93081");
    if (repair93081 && c.elements.isEmpty())
        return QStringLiteral("Molim za postupak 93081 upišite broj elemenata!");
    if (!repair93081 && !c.elements.isEmpty())
        return QStringLiteral("Broj elemenata se upisuje samo za postupak 93081!");
    return {};
}

// "12345" becomes "0012345" and "123456789" becomes "3456789"; seven characters that are not all
// ASCII digits, such as "ABC1234", come back unchanged, since the right seven of the padded text
// are the code itself.
QString sevenDigitSpecialist(const QString& code)
{
    if (code.isEmpty()) return code;
    bool digits = code.size() == 7;
    for (QChar ch : code) digits = digits && ch.isDigit() && ch.unicode() <= '9';
    return digits ? code : (QStringLiteral("0000000") + code).right(7);
}

PrintSlots frontPageValues(const CertificateOnScreen& c, const PatientRow& patient,
                           const std::vector<CatalogueRow>& catalogue, const core::PracticeData& practice,
                           const QString& holderCode, const QDate& today)
{
    PrintSlots v;
    // Every slot starts as empty text, so any slot not set below prints blank.
    v.fill(db::Value(QString()));
    auto field = [&patient](int k) { return patient[size_t(k)].toString(); };
    // Register field 10 equal to "H" is the only case in which fields 28 and 29 are printed.
    const bool convention = field(10) == QLatin1String("H");
    v[0] = practice.text(core::PracticeData::OfficeCity);
    v[1] = practice.text(core::PracticeData::OfficeCode) + QStringLiteral("  ") +
           practice.text(core::PracticeData::OfficeName);
    v[2] = shownDate(patient[3]);
    v[3] = c.patient;
    v[4] = field(31);
    v[5] = field(14) + u' ' + field(13);
    v[6] = c.exemption;
    v[8] = practice.text(core::PracticeData::PracticeCode);
    v[9] = holderCode;
    v[10] = field(4);
    v[11] = field(10);
    if (convention) {
        v[12] = field(28);
        v[51] = field(29);
    }
    // The diagnosis text is cut into three pieces of 67 characters; anything past 201 characters
    // is not printed.
    v[13] = c.dgText.left(67);
    v[55] = c.dgText.mid(67, 67);
    v[56] = c.dgText.mid(134, 67);
    v[14] = c.dg1;
    v[57] = c.dg2;
    v[58] = c.dg3;
    if (!c.specialist.isEmpty()) v[45] = c.specialist;
    v[46] = c.number;
    v[47] = practice.text(core::PracticeData::Place) + QStringLiteral(",  ") + c.dateShown;
    const QDate cardValid = oldtext::parseDate(patient[27].toString());
    // Slot 59 needs field 25 set and a readable date in field 27 that is today or later.
    if (patient[25].toBool() && cardValid.isValid() && cardValid >= today) v[59] = field(26);

    struct Kind {
        const char* name;
        int mark, number;
    };
    // Kinds that share a number slot write the same report number there; a kind not in this table
    // leaves slots 60 to 65 blank.
    static const Kind kinds[] = {{"Prometna", 60, 62}, {"Tučnjava", 61, 62}, {"OR", 63, 65},
                                 {"Evid. prij.", 63, 65}, {"PB", 64, 65}};
    for (const Kind& k : kinds)
        if (c.reportKind == QString::fromUtf8(k.name)) {
            v[size_t(k.mark)] = QStringLiteral("O");
            v[size_t(k.number)] = c.reportNumber;
        }
    v[71] = practice.text(core::PracticeData::PracticeName) + QStringLiteral("\r\n\r\n") +
            practice.text(core::PracticeData::PracticeAddress) + QStringLiteral("\r\n\r\n") +
            practice.text(core::PracticeData::Telephone);

    for (int n = 0; n < aidLineCount; ++n) {
        const AidLine& line = c.lines[size_t(n)];
        if (line.code.isEmpty()) continue;
        const LineSlots& s = lineSlots[n];
        const auto row = find(catalogue, line.code);
        // A code missing from the price list prints without a name and at 0.
        v[size_t(s.name)] = row ? row->name : QString();
        v[size_t(s.code)] = line.code.trimmed();
        v[size_t(s.quantity)] = line.quantity;
        // Quantity times the row's unit price; on the repair line with 93081 each element past two
        // adds the element price, so 5 elements at 10 add 30. The name gets " (5 elem.)" even when
        // the code has no price row.
        double value = row ? row->unitPrice() * oldtext::val(line.quantity) : 0.0;
        if (n == repairLine) {
            const double elements = oldtext::val(c.elements);
            if (line.code == QLatin1String("93081")) {
                if (elements > 2 && row) value += row->elementPrice.value_or(0) * (elements - 2);
                v[size_t(s.name)] = v[size_t(s.name)].toString() + QStringLiteral(" (") + c.elements +
                                    QStringLiteral(" elem.)");
            }
            if (line.code == QLatin1String(" 93080")) value += repairSurcharge;
        }
        // Each line's amount goes to two slots, 91 to 96 and 101 to 106.
        v[size_t(91 + n)] = amount(value);
        v[size_t(101 + n)] = amount(value);
    }
    // The totals are printed as the window shows them, not recomputed from the lines.
    v[107] = c.totalAids;
    v[97] = c.totalMaterial;
    v[98] = c.totalAll;
    v[108] = field(5);
    return v;
}

SchemeCellPlace schemeCellPlace(int cell)
{
    static const double rows[4] = {205.5, 211.6, 231.1, 237.6};
    // Sixteen cells per row, eight left and eight right of a gap: cell 9 has k 9 and left 88, cell
    // 17 lies on the second row at left 23; cells 0 to 63 fill the four rows.
    const int k = cell % 16;
    const double left = k < 8 ? 15 + 8 * k : 80 + 8 * (k - 8);
    return {left, left + 8, rows[cell / 16]};
}

std::vector<JawMark> jawMarks(const AidLines& lines)
{
    std::vector<JawMark> marks;
    for (int n = 0; n < aidLineCount; ++n) {
        const QString& jaw = lines[size_t(n)].jaw;
        const double y = 146.5 + 7 * n;
        if (jaw.contains(u'G')) marks.push_back({119.3, y});
        if (jaw.contains(u'D')) marks.push_back({125.0, y});
    }
    return marks;
}

void backPageValues(PrintSlots& v, const CertificateOnScreen& c, const core::PracticeData& practice)
{
    // Reads the names frontPageValues left in the line slots, so it must run on that result; it
    // overwrites slots 47 and 60 to 77, among them the front page's report marks and practice
    // lines.
    v[47] = practice.text(core::PracticeData::Place) + u',';
    for (int n = 0; n < aidLineCount; ++n) {
        const QString name = v[size_t(lineSlots[n].name)].toString();
        v[size_t(60 + 2 * n)] = name.left(90);
        v[size_t(61 + 2 * n)] = name.mid(90, 90);
        v[size_t(72 + n)] = c.lines[size_t(n)].code.isEmpty() ? QString() : c.dateShown;
    }
}

bool childForBill(const db::Value& birth, const QDate& today)
{
    if (birth.isNull()) return false;
    const QDate born = fmt::keptBirthDate(birth.toString(), today);
    // No birth date, an unreadable one, or one not before today makes no child.
    return born.isValid() && today > born && fmt::ageInDays(born, today) < 6574;
}

void billValues(PrintSlots& v, const BillInput& in, const std::vector<CatalogueRow>& catalogue)
{
    double d = 0;
    bool suppress = false;
    for (const AidLine& line : in.lines) {
        if (line.code.isEmpty()) continue;
        const auto row = find(catalogue, line.code);
        if (!row) continue;
        // A row with ID above 16 on any line leaves slots 81 to 84 untouched.
        if (row->id > 16) suppress = true;
        // Halves round to even: 2.5 counts as 2, 3.5 as 4.
        const double q = std::nearbyint(oldtext::val(line.quantity));  // halves to the even number
        d += in.pointValue * row->points * q;
    }
    // d is the point value of the lines; t is the shown total, 0 when it cannot be read.
    d = fmt::round2(d);
    const double t = fmt::parseNumber(in.totalAll).value_or(0);
    v[78] = amount(t);
    double g = 0;
    double insurer = 0;
    if (in.exemption.isEmpty() && !childForBill(in.birth, in.today)) {
        const double c = in.over65 ? 500 : 1000;
        double p, s;
        // With c 1000: t 8000 gives p = s = 1600, the insurer 6400 and g four fifths of d; t 3000
        // gives s 1000, p 1000, the insurer 2000 and g two thirds of d; t 800 gives p 800, the
        // insurer 0 and g 0.
        if (0.2 * t >= c) {
            p = s = 0.2 * t;
        } else {
            s = c;
            p = t < c ? t : c;
        }
        p = fmt::round2(p);
        v[79] = amount(p);
        insurer = t - p;
        v[80] = amount(insurer);
        g = t <= c ? 0 : fmt::round2(d - s * d / t);
    } else {
        v[79] = amount(0);
        // With an exemption or a child the patient pays nothing, the insurer the whole total, and
        // g is three quarters of d over 65, half of d otherwise.
        g = fmt::round2(in.over65 ? d * 0.75 : d * 0.5);
        insurer = t;
        v[80] = amount(t);
    }
    if (!suppress) {
        v[81] = amount(g);
        v[82] = amount(insurer - g);
        v[83] = QStringLiteral("Plaćeno u glavarini");
        v[84] = QStringLiteral("Za naplatu");
    }
}

}  // namespace prosthetics
