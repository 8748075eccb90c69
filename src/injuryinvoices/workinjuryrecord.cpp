/*
 * Fills the insurer record through fillInsurerRecord with the default rules. It then builds the 29
 * printed-form values from the invoice's header row, the practice data, the startup marks, the
 * patient's Popis row and the evidence number. Slot 14 is also kept apart, for the issue-date
 * boxes.
 */
#include "injuryinvoices/workinjuryrecord.h"

#include "core/state/sharedstate.h"
#include "injuryinvoices/insurerrecord.h"
#include "injuryinvoices/invoiceregister.h"
#include "injuryinvoices/recordtext.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "startup/livesettings.h"

namespace injuryinvoices {

namespace {

// The Popis field that both printed forms show.
constexpr size_t PrintedField = 6;

}  // namespace

bool fillWorkInjuryRecord(InvoiceRegister& w, const std::vector<db::Value>& patient, const QString& evidence,
                          WorkInjuryCopy& copy)
{
    FilledRecord filled;
    // On failure nothing in copy has been touched yet, so its values stay as they were.
    if (!fillInsurerRecord(w, patient, RecordRules{}, filled)) return false;
    copy.itemCount = filled.itemCount;

    const core::PracticeData& practice = core::state().practiceData;
    // An index past the end of the patient's row reads as Null instead of out of range.
    auto popis = [&patient](size_t i) { return i < patient.size() ? patient[i] : db::Value(); };
    ui::DataControl* h = w.Data2();
    auto field = [h](int f) { return h->value(f).toString(); };
    std::array<QString, 29>& v = copy.printValues;
    // Cleared first, so a slot left unset (15 for a Null field, 26 for no evidence) prints as
    // empty text.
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
    // compactDate turns the stored "dd.MM.yyyy" into ddMMyyyy.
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
        // All of the evidence but its last five characters; an evidence of five or fewer
        // characters gives the empty text.
        const QString numberPart = evidence.left(qMax<qsizetype>(0, n - 5));
        // Padded with 19 minus the full length in blanks. A 12-character evidence gives 7 blanks
        // and its first 7 characters; past 19 characters there is no padding.
        v[26] = n <= 19 ? QString(19 - n, QLatin1Char(' ')) + numberPart : numberPart;
    }
    // Its last four characters, or the whole text when it is shorter than that.
    v[27] = evidence.right(4);
    v[28] = practice[core::PracticeData::Oib].toString();
    copy.compactEndDate = v[14];
    return true;
}

}  // namespace injuryinvoices
