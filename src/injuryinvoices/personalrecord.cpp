/*
 * Splits a personal invoice's total between the insurer and capitation, and fills the insurer
 * record and the print values of its copies. fillPersonalRecord sums the examination items from
 * the item table and splits the header total. It hands the capitation text to fillInsurerRecord,
 * and only when that record is saved does it fill the print slots from the practice data, the
 * header fields and the patient row.
 */
#include "injuryinvoices/personalrecord.h"

#include "core/state/sharedstate.h"
#include "injuryinvoices/insurerrecord.h"
#include "injuryinvoices/invoiceregister.h"
#include "injuryinvoices/recordtext.h"
#include "invoices/files/insurerformat.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/ui/datacontrol.h"

#include <algorithm>

namespace injuryinvoices {

namespace {

// The Popis field that both printed forms show.
constexpr size_t PrintedField = 6;

}  // namespace

AmountSplit personalAmountSplit(double total, double examination, bool accident)
{
    // Each part is rounded to two decimals before subtracting, so the two parts add up to the
    // rounded total. For example, total 300 and examination 60 give capitation 240 and 60 to
    // collect. Total 50 and examination 60 give capitation 0 (the max with zero) and 50 to
    // collect.
    total = fmt::round2(total);
    if (!accident) return {total, 0};
    const double capitation = std::max(0.0, fmt::round2(total - fmt::round2(examination)));
    return {fmt::round2(total - capitation), capitation};
}

bool fillPersonalRecord(InvoiceRegister& w, const std::vector<db::Value>& patient, const QString& accidentDate,
                        PersonalCopy& copy)
{
    ui::DataControl* h = w.Data2();
    const db::Value id = w.currentKey();
    // SQL's total() gives 0.0 when no examination row exists. After an accident, such an invoice
    // puts its whole total into capitation.
    const double examination =
        w.connection()
            .scalar(QStringLiteral("SELECT total(Cijena * Kol) FROM %1 WHERE IDRac = ? AND Sifra = '91404'")
                        .arg(QString::fromLatin1(w.kind().itemTable)),
                    {id})
            .toDouble();
    copy.total = h->value(header::Total).toDouble();
    // Whether the invoice follows an accident is decided only by the accident-date box being
    // non-empty.
    copy.split = personalAmountSplit(copy.total, examination, !accidentDate.isEmpty());
    // This one text is what goes into the record and what the paper prints, so both show the same
    // capitation.
    copy.capitation = invoices::files::insurerAmount(copy.split.capitation);

    RecordRules rules;
    rules.personal = true;
    rules.capitation = copy.capitation;
    FilledRecord filled;
    // On failure, the print slots are left as they were; only the amounts were set.
    if (!fillInsurerRecord(w, patient, rules, filled)) return false;
    copy.itemCount = filled.itemCount;

    const core::PracticeData& practice = core::state().practiceData;
    auto slot = [&practice](int i) { return practice[i].toString(); };
    auto field = [h](int f) { return h->value(f).toString(); };
    std::array<QString, 27>& v = copy.printValues;
    // All slots are cleared first, so slot 15 stays empty when the patient row has no field 6 or
    // holds null there.
    v = {};
    v[0] = field(15);
    v[1] = slot(core::PracticeData::PracticeName);
    v[2] = slot(core::PracticeData::PracticeCode);
    v[3] = slot(core::PracticeData::OfficeName);
    v[4] = slot(core::PracticeData::PracticeAddress);
    v[5] = slot(core::PracticeData::Giro);
    v[6] = slot(core::PracticeData::RegistrationNumber);
    v[7] = field(15);
    v[8] = field(37) + QLatin1Char(' ') + field(38);
    v[9] = field(53);
    v[10] = slot(core::PracticeData::OfficeAddress);
    // compactDate drops the separators, so "05.03.24" becomes "050324".
    v[11] = compactDate(field(17));
    v[12] = slot(core::PracticeData::ActivityName);
    v[13] = compactDate(field(24));
    v[14] = compactDate(field(25));
    if (PrintedField < patient.size() && !patient[PrintedField].isNull()) v[15] = patient[PrintedField].toString();
    v[16] = field(31);
    v[17] = field(30);
    v[18] = slot(core::PracticeData::DoctorCode);
    v[19] = field(34);
    v[20] = field(35);
    v[21] = field(50);
    v[22] = field(41);
    v[23] = field(40);
    v[24] = field(28);
    v[25] = field(7);
    v[26] = slot(core::PracticeData::Oib);
    copy.insuredPerson = v[8];
    copy.compactEndDate = v[14];
    return true;
}

}  // namespace injuryinvoices
