/*
 * Fills the slot-by-slot print values of two paper referral forms from the window's entries, the
 * patient's data and the practice's data. Each filler first sets every slot to an empty string and
 * then writes only the slots that form prints, so unused slots print blank. paperReferralKinds
 * lists the kinds in their list order, and paperKindNumber maps a list position to a kind number.
 */
#include "referrals/paperreferralprint.h"

#include "core/state/patientdata.h"
#include "core/state/practicedata.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

namespace referrals {

namespace {

QString birthText(const db::Value& v)
{
    // A valid date is printed in the short date format; anything else prints the stored value as
    // text.
    const QDate d = v.toDate();
    return d.isValid() ? fmt::shortDate(d) : v.toString();
}

const QString cross = QStringLiteral("×");

}  // namespace

const QStringList& paperReferralKinds()
{
    static const QStringList kinds = {QStringLiteral("Specijalistički pregled"),
                                      QStringLiteral("Bolničko liječenje"),
                                      QStringLiteral("Dijagnostička Pretraga"),
                                      QStringLiteral("Ambulantno liječenje")};
    return kinds;
}

// Only positions 0 to 3 have a number. Any other position, including -1, gives -1.
int paperKindNumber(int listPosition)
{
    switch (listPosition) {
    case 0: return 0;  // A1
    case 1: return 3;  // B1
    case 2: return 2;  // A3
    case 3: return 7;  // D1
    default: return -1;
    }
}

PrintValues formReferralValues(const PaperReferralEntries& e, const core::PatientData& pd,
                               const core::PracticeData& pr, const QDate& today, const QStringList& noteLines)
{
    using P = core::PatientData;
    PrintValues v;
    // Every slot starts as an empty string, not null.
    v.fill(db::Value(QString()));
    auto set = [&v](int slot, const QString& text) { v[size_t(slot)] = text; };

    if (!pd[P::BranchOffice].isNull()) set(0, pd.branchOffice());
    // The insured number is printed with a space after its first three characters.
    const QString insured = pd.insuredNumber();
    set(1, insured.left(3) + u' ' + oldtext::mid(insured, 4, 8));
    set(2, pd.insuranceCategory() + u' ' + pd.text(P::InsuranceBasis));
    set(3, pd.oib());
    set(4, pd.firstName() + u' ' + pd.surname());
    set(5, birthText(pd.birthDate()) + QStringLiteral("  ") + pd.mbo());
    set(6, pd.city() + QStringLiteral("  ") + pd.street());
    set(7, pr.practiceCode());
    set(8, pr.doctorCode());
    set(9, pd.insuranceCategory());
    set(10, pd.sex());
    if (pd[P::CoPaymentExempt].toBool()) set(13, pd.exemptionCode());
    const QDate validTo = pd.supplementaryValidTo().toDate();
    // The supplementary-insurance slot is filled only when the mark is set and the valid-to date
    // is later than today. On the valid-to date itself, slot 14 stays empty.
    if (pd.supplementaryMark().toBool() && validTo.isValid() && validTo > today)
        set(14, QStringLiteral("DO: ") + pd.supplementaryCardNumber());
    set(15, pd.conventionCountry());
    set(16, pd.conventionNumber());
    // Kinds 0 to 3 each have a pair of slots: a mark at 27 + 2·kind and the activity code right
    // after it. For example, kind 2 marks slot 31 and puts the code in 32. Any other kind marks
    // nothing.
    if (e.kind >= 0 && e.kind <= 3) {
        set(27 + 2 * e.kind, QStringLiteral("X"));
        set(28 + 2 * e.kind, e.activityCode);
    }
    const QString sentTo = e.activityName + u' ' + e.institutionName;
    set(35, sentTo.left(70));
    set(49, oldtext::mid(sentTo, 71, 80));
    // A diagnosis text of up to 65 characters goes into slot 37 alone. A longer one is split
    // across slots 36 and 37.
    if (e.diagnosisText.size() <= 65) {
        set(37, e.diagnosisText);
    } else {
        set(36, e.diagnosisText.left(65));
        set(37, oldtext::mid(e.diagnosisText, 66, 65));
    }
    set(38, e.diagnosis);
    set(39, e.request.left(60));
    set(40, oldtext::mid(e.request, 61, 60));
    // Only the values 1 and 2 place a cross.
    if (e.examination == 1) set(41, cross);
    if (e.examination == 2) set(42, cross);
    // QStringList::value returns an empty string past the end, so fewer than four note lines leave
    // the remaining slots empty.
    for (int i = 0; i < 4; ++i) set(43 + i, noteLines.value(i));
    set(47, pr.place());
    if (!e.withoutDate) set(48, fmt::shortDate(today));
    return v;
}

PrintValues fillWhiteReferralValues(const PaperReferralEntries& e, const core::PatientData& pd,
                                    const core::PracticeData& pr, const QDate& today)
{
    using P = core::PatientData;
    // The white form uses its own slot layout: kind 0 to 3 marks slots 48 to 51 and puts the code
    // in 44 to 47. Slot 16 is marked when the patient is exempt from co-payment, otherwise slot
    // 15.
    PrintValues v;
    v.fill(db::Value(QString()));
    auto set = [&v](int slot, const QString& text) { v[size_t(slot)] = text; };

    set(1, pr.practiceCode());
    set(2, pr.doctorCode());
    set(4, pr.officeCode());
    const QString insured = pd.insuredNumber();
    set(5, insured.left(3) + u' ' + oldtext::mid(insured, 4, 8));
    set(6, pd.oib());
    set(7, pd.firstName() + u' ' + pd.surname());
    set(8, birthText(pd.birthDate()) + QStringLiteral("  ") + pd.mbo());
    set(9, pd.city() + QStringLiteral("  ") + pd.street());
    set(10, pd.insuranceCategory());
    set(11, pd.sex());
    set(12, pd.conventionCountry());
    set(13, e.diagnosis);
    set(14, pd.conventionNumber());
    set(pd[P::CoPaymentExempt].toBool() ? 16 : 15, QStringLiteral("X"));
    set(17, pd.exemptionCode());
    set(18, pd.text(23));
    // The same short date is printed twice: after the place in slot 24 and on its own in slot 25.
    const QString day = fmt::shortDate(today);
    set(24, pr.place() + QStringLiteral(", ") + day);
    set(25, day);
    set(26, pd.insuranceCategory() + u' ' + pd.text(P::InsuranceBasis));
    set(27, e.activityName + u' ' + e.institutionName);
    set(28, e.request);
    set(31, e.request);
    set(30, e.diagnosisText);
    set(32, e.note);
    set(33, e.therapyNote);
    if (e.kind >= 0 && e.kind <= 3) {
        set(48 + e.kind, QStringLiteral("X"));
        set(44 + e.kind, e.activityCode);
    }
    // As on the other form, only examination values 1 and 2 place a cross, here in slots 52 and
    // 53.
    if (e.examination == 1) set(52, cross);
    if (e.examination == 2) set(53, cross);
    set(55, pr.place());
    return v;
}

}  // namespace referrals
