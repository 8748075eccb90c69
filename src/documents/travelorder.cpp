/*
 * Supplies the travel order's data: the kinds of examination taken from the e-referral, the
 * regional office's city, the check of a typed date and the front side's print values.
 * travelOrderValues reads the shared patient and practice data together with the typed texts and
 * the chosen kind, and leaves every slot it does not set empty.
 */
#include "documents/travelorder.h"

#include "core/state/sharedstate.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "referrals/referrallog.h"

namespace documents {

const QStringList& examinationKinds()
{
    // The same kinds as the e-referral's, in its order.
    return referrals::referralKinds();
}

// Codes are compared as exact text, so "60" does not match "060"; every code not listed, an empty
// one included, gives "Split".
QString regionalOfficeCity(const QString& officeCode)
{
    static const struct {
        const char* city;
        std::initializer_list<const char*> codes;
    } offices[] = {
        {"Osijek", {"060", "079", "080", "090"}},
        {"Rijeka", {"026", "065", "072"}},
        {"Zagreb", {"004", "010", "034", "037", "040", "078", "088", "091", "114"}},
    };
    for (const auto& o : offices)
        for (const char* c : o.codes)
            if (officeCode == QLatin1String(c)) return QLatin1String(o.city);
    return QStringLiteral("Split");
}

bool travelOrderDateAccepted(const QString& typed)
{
    // Both must hold: "31.02.24" fits the pattern and is rejected because it is not a calendar
    // date.
    return oldtext::like(typed, u"##.##.##") && fmt::readDate(typed, u"dd.MM.yy").isValid();
}

std::array<db::Value, 121> travelOrderValues(const TravelOrderInput& in)
{
    const core::PatientData& pd = core::state().patientData;
    const core::PracticeData& pr = core::state().practiceData;
    const auto& t = in.text;
    std::array<db::Value, 121> v;
    // Every slot starts as an empty text, so the slots not set below print empty.
    v.fill(db::Value(QString()));
    const QString insured = pd.insuredNumber();
    const QDate born = pd.birthDate().toDate();
    v[0] = pr.officeCode() + u' ' + pr.officeName();
    // The first three characters, a blank, then the next eight.
    v[1] = insured.left(3) + u' ' + insured.mid(3, 8);
    // When the stored birth date is not a valid date, its text is printed as stored.
    v[2] = born.isValid() ? fmt::shortDate(born) : pd.text(core::PatientData::BirthDate);
    v[3] = pd.firstName() + u' ' + pd.surname();
    v[4] = pd.oib();
    v[5] = pd.city() + QStringLiteral("  ") + pd.street();
    v[7] = pr.practiceCode();
    v[8] = pr.doctorCode();
    v[9] = pd.insuranceCategory();
    v[10] = pd.conventionCountry();
    v[11] = t[0];
    v[12] = t[4];
    v[13] = t[5];
    v[14] = t[6];
    v[15] = t[7];
    v[16] = t[1];
    v[17] = t[2];
    v[18] = t[3];
    v[19] = pr.place() + QStringLiteral(",  ") + t[8];
    v[20] = pd.sex();
    v[36] = regionalOfficeCity(pr.officeCode());
    v[37] = t[3].isEmpty() ? QStringLiteral("NIJE") : QStringLiteral("JE");
    // Only one slot gets the digit: "B2" puts "2" in slot 43, and slots 38, 39 and 40 stay empty.
    const QString letter = in.kind.left(1), digit = in.kind.mid(1, 1);
    if (letter == u"A") v[38] = digit;
    if (letter == u"C") v[39] = digit;
    if (letter == u"D") v[40] = digit;
    if (letter == u"B") v[43] = digit;
    v[41] = t[9];
    v[42] = pd.mbo();
    return v;
}

}  // namespace documents
