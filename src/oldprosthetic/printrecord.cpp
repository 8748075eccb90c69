/*
 * Validates an old prosthetic invoice's typed fields before printing, then turns them into the
 * insurer record stored with the invoice and each item, and into the values placed on the printed
 * form. Validation runs first and returns the first failure. The header columns built for storage
 * are then read back to fill the numbered form slots. Amounts in the stored record go through the
 * insurer's amount format, and amounts on the form go through the display format.
 */
#include "oldprosthetic/printrecord.h"

#include "core/state/practicedata.h"
#include "invoices/files/insurerformat.h"
#include "oldprosthetic/oldinvoices.h"
#include "platform/format.h"

#include <QRegularExpression>

namespace oldprosthetic {

namespace {

bool matches(const QString& text, const char* pattern)
{
    // Callers' patterns use \A and \z, so the whole text must match.
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// The approval number in its form with a slash: three digits, "/", a digit, anything.
bool slashedApproval(const QString& a) { return matches(a.left(5), "\\A[0-9]{3}/[0-9]\\z"); }

QString recordAmount(double v) { return invoices::files::insurerAmount(v); }

// "dd.mm.gg" gives "ddmm20gg".
QString compactDate(const QString& typed) { return typed.left(2) + typed.mid(3, 2) + QStringLiteral("20") + typed.right(2); }

}  // namespace

QDate typedInvoiceDate(const QString& text)
{
    // Example: "19.12.08" gives 19 December 2008, and every two-digit year falls in 2000 to 2099.
    // An impossible day such as "31.02.08" gives an invalid date.
    if (!matches(text, "\\A[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}\\z"))
        return {};
    return QDate(2000 + text.mid(6, 2).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
}

std::optional<OldPrintRefusal> checkOldProstheticPrint(OldPrintFields& f, int itemCount)
{
    // The flag is set only for the approval number's refusal.
    auto refuse = [](const char* text, bool focus = false) {
        return std::optional<OldPrintRefusal>(OldPrintRefusal{QString::fromUtf8(text), focus});
    };
    if (itemCount == 0)
        return refuse("Molim najprije izaberite protetske postupke!");
    const QDate datum = typedInvoiceDate(f.datum);
    if (!datum.isValid())
        return refuse("Neispravno upisan Datum obračuna. Mora biti u formatu dd.mm.gg npr(19.12.08)");
    const QDate from = typedInvoiceDate(f.datumOd);
    if (!from.isValid())
        return refuse("Neispravno upisan Datum početka liječenja. Mora biti u formatu dd.mm.gg npr(19.12.08)");
    const QDate to = typedInvoiceDate(f.datumDo);
    if (!to.isValid())
        return refuse("Neispravno upisan Datum završetka liječenja. Mora biti u formatu dd.mm.gg npr(19.12.08)");
    // Equal dates pass, so the treatment may start and end on one day and may end on the billing
    // date.
    if (from > to)
        return refuse("Datum završetka liječenja mora biti veći od datuma početka liječenja!");
    if (to > datum)
        return refuse("Datum obračuna ne smije biti manji od datuma završetka liječenja!");
    // Only the first five characters are tested for the slashed form, so "083/1" followed by
    // anything passes.
    if (!slashedApproval(f.approval) && !matches(f.approval, "\\A[0-9]{14}\\z"))
        return refuse("Neispravno upisan br. potvrde za pomagalo mora biti u formatu 000/00000000 (npr. "
                      "083/12345678) ili 14 brojeva s potvrde.",
                      true);

    // The shared insurance checks run last, with supplementary cards of eight digits.
    if (std::optional<QString> refusal = invoices::checkInsuranceFields(f, invoices::SupplementaryCards::EightDigits))
        return OldPrintRefusal{*refusal};
    return std::nullopt;
}

QString doctorBillingCode(const OldPrintFields& f)
{
    // This follows the same cases as the capitation rate: a paying patient, then an exempt one
    // over 65 or not. Codes 70 and 56 override these, and convention indicator 8 overrides all
    // with the invoice's kind code.
    QString code = !f.exempt ? QStringLiteral("G011") : f.over65 ? QStringLiteral("G009") : QStringLiteral("G004");
    if (f.exemptionCode == QLatin1String("70"))
        code = QStringLiteral("G001");
    if (f.exemptionCode == QLatin1String("56"))
        code = QStringLiteral("G004");
    if (f.conventionIndicator == QLatin1String("8"))
        code = invoices::kindCode(f);
    return code;
}

invoices::ColumnValues oldInsurerColumns(const OldPrintFields& f, const OldPrintInvoice& inv,
                                         const invoices::PrintPatient& p, const core::PracticeData& practice)
{
    using invoices::expandedDate;
    // Example: number 37 with prefix "P" gives "0037", so the basic number is "P10037" and the
    // supplementary number, if any, is "P20037".
    const QString number = QString::number(inv.number).rightJustified(4, u'0');
    const QString basic = inv.prefix + u'1' + number;
    invoices::ColumnValues c;
    c.push_back({col::Ispis, -1});
    c.push_back({31, QStringLiteral("10")});
    c.push_back({32, practice.text(core::PracticeData::PracticeCode)});
    c.push_back({33, practice.text(core::PracticeData::PracticeName).left(45)});
    c.push_back({34, basic});
    c.push_back({35, f.supplementary ? inv.prefix + u'2' + number : QString()});
    c.push_back({36, expandedDate(f.datum)});
    c.push_back({37, QStringLiteral("00")});
    c.push_back({38, basic});
    c.push_back({39, practice.text(6)});
    c.push_back({40, practice.text(core::PracticeData::DoctorCode)});
    c.push_back({43, expandedDate(f.datumOd)});
    c.push_back({44, expandedDate(f.datumDo)});
    // A slashed approval is split into its first three characters and the text from the fifth on.
    // A fourteen-digit approval goes whole into column 74 and leaves 45 and 46 empty.
    const bool slashed = slashedApproval(f.approval);
    c.push_back({45, slashed ? f.approval.left(3) : QString()});
    c.push_back({46, slashed ? f.approval.mid(4, 12) : QString()});
    c.push_back({74, slashed ? QString() : f.approval});
    c.push_back({50, f.kat == QLatin1String("H") ? QStringLiteral("H") : QString()});
    c.push_back({51, f.exempt ? QStringLiteral("N") : QStringLiteral("D")});
    // A nine-digit MBO fills column 69 and empties the insured-number columns. Otherwise the
    // insured number's first three and last eight characters fill 53 and 54.
    const bool mbo = matches(p.mbo, "\\A[0-9]{9}\\z");
    c.push_back({69, mbo ? p.mbo : QString()});
    c.push_back({53, mbo ? QString() : p.insuredNumber.left(3)});
    c.push_back({54, mbo ? QString() : p.insuredNumber.right(8)});
    c.push_back({55, f.supplementaryNumber});
    c.push_back({56, p.surname});
    c.push_back({57, p.firstName});
    // The convention columns are filled only for category H.
    const bool convention = p.category == QLatin1String("H");
    c.push_back({59, convention ? f.conventionCountry : QString()});
    c.push_back({60, convention ? f.conventionNumber : QString()});
    c.push_back({61, convention ? f.conventionIndicator : QString()});
    c.push_back({63, inv.dg});
    c.push_back({64, recordAmount(inv.coPayment)});
    c.push_back({65, recordAmount(inv.supplementaryAmount)});
    c.push_back({66, recordAmount(inv.capitation)});
    c.push_back({68, recordAmount(inv.total)});
    c.push_back({70, QStringLiteral("A6900018")});
    c.push_back({71, f.supplementary ? QStringLiteral("A6900737") : QString()});
    c.push_back({72, p.street + u' ' + p.city});
    c.push_back({73, invoices::kindCode(f)});
    return c;
}

invoices::ColumnValues oldItemColumns(const OldPrintFields& f, const QString& code, int quantity,
                                      const OldPriceRow& price, double doctorPointValue,
                                      double technicianPointValue)
{
    // One item row holds three insurer records side by side: the doctor's work in 4 to 9, the
    // technician's in 10 to 15 and the material in 16 to 21. The quantity text is shared by all
    // three.
    const QString service = invoices::kindCode(f);
    const QString q = recordAmount(quantity);
    invoices::ColumnValues c;
    // The doctor's record takes the billing code chosen for the patient's case, while the
    // technician's and the material's take the invoice's kind code.
    c.push_back({4, doctorBillingCode(f)});
    c.push_back({5, code});
    c.push_back({6, q});
    c.push_back({7, recordAmount(doctorPointValue)});
    c.push_back({8, recordAmount(price.doctorPoints)});
    c.push_back({9, QStringLiteral("Dr - ") + price.name});
    c.push_back({10, service});
    c.push_back({11, price.code2});
    c.push_back({12, q});
    c.push_back({13, recordAmount(technicianPointValue)});
    c.push_back({14, recordAmount(price.technicianPoints)});
    c.push_back({15, QStringLiteral("Tehn - ") + price.name});
    c.push_back({16, service});
    c.push_back({17, QStringLiteral("M")});
    c.push_back({18, price.code});
    c.push_back({19, q});
    c.push_back({20, recordAmount(price.material)});
    c.push_back({21, QStringLiteral("Mat - ") + price.name});
    return c;
}

std::map<int, QString> oldPrintValues(const QString& documentName, const invoices::ColumnValues& header,
                                      const OldPrintFields& f, const OldPrintInvoice& inv,
                                      const invoices::PrintPatient& p, const QString& jmbg,
                                      const core::PracticeData& practice)
{
    // Looks a position up in the header values just built. The first match wins, and an absent or
    // Null position gives the empty text.
    auto column = [&header](int position) {
        for (const auto& [pos, value] : header)
            if (pos == position)
                return value.isNull() ? QString() : value.toString();
        return QString();
    };
    // A Null practice slot gives the empty text.
    auto practiceText = [&practice](int slot) { return practice[slot].isNull() ? QString() : practice.text(slot); };
    std::map<int, QString> v;
    v[0] = column(34);
    v[1] = practiceText(0);
    v[2] = practiceText(13);
    v[3] = practiceText(7);
    v[4] = practiceText(1);
    v[5] = practiceText(2);
    v[6] = practiceText(3);
    // The basic-insurance form shows the basic number, and any other document shows the
    // supplementary number.
    v[7] = QStringLiteral("00   ") + column(documentName == QLatin1String("ProtetskiRacunOsnovno") ? 34 : 35);
    v[8] = column(57) + u' ' + column(56);
    v[9] = column(72);
    v[10] = practiceText(9);
    // Form dates are compact: "19.12.08" becomes "19122008".
    v[11] = compactDate(f.datum);
    v[12] = practiceText(6);
    v[13] = compactDate(f.datumOd);
    v[14] = compactDate(f.datumDo);
    v[15] = jmbg;
    v[16] = f.kat;
    v[17] = f.isp;
    v[18] = practiceText(27);
    v[19] = p.insuredNumber.left(3);
    v[20] = p.insuredNumber.right(8);
    v[21] = p.mbo;
    v[22] = f.conventionNumber;
    v[23] = f.conventionCountry;
    v[25] = f.dg;
    v[26] = f.supplementaryNumber;
    v[28] = f.approval;
    // An exempt patient's mark carries a leading blank.
    v[32] = f.exempt ? QStringLiteral(" ×") : QStringLiteral("×");
    v[33] = f.exemptionCode;
    // Slots 35 and 37 repeat the billing date and the patient's name.
    v[35] = v[11];
    v[36] = QString();
    v[37] = v[8];
    v[38] = practiceText(28) + u' ' + practiceText(29);
    v[39] = practiceText(25) + u' ' + practiceText(26);
    v[40] = fmt::amount(inv.total);
    v[41] = fmt::amount(inv.coPayment);
    v[42] = fmt::amount(inv.supplementaryAmount);
    v[43] = fmt::amount(inv.capitation);
    v[44] = fmt::amount(inv.basic);
    v[45] = column(35);
    v[46] = practiceText(24);
    return v;
}

}  // namespace oldprosthetic
