/*
 * Helpers behind the statement window, which keep no state of their own. They map a reason code to
 * its text, check the date's form, build the 121 print values of one copy and read the copies
 * answer. statementValues reads the shared patient and practice state and the holder file on every
 * call. Only the slots it names get text; all the others stay empty strings.
 */
#include "documents/newpatientstatement.h"

#include "core/state/sharedstate.h"
#include "insurance/copaymentfile.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

#include <QRegularExpression>
#include <cmath>

namespace documents {

QString changeReasonText(const QString& code)
{
    // The table is searched in order, and codes must match exactly, so "1" or " 01" find no entry.
    static const struct {
        const char* code;
        const char* text;
    } reasons[] = {
        {"01", "Prvi izbor - novorođeni"},
        {"03", "Prvi izbor - neopredijeljena osigurana osoba"},
        {"04", "Promjena / izbor unutar roka od godine dana osnovom Poziva na izbor za područje na kojem je "
               "osnovna mreža nepopunjena"},
        {"05", "Promjena / izbor unutar roka od godine dana - prestanak rada izabranog doktora u svojstvu "
               "ugovornog doktora Zavoda ili promjena sjedišta ordinacije"},
        {"06", "Promjena unutar roka od godine dana zatražena od osigurane osobe zbog narušenih odnosa s "
               "izabranim doktorom"},
        {"07", "Promjena unutar roka od godine dana zatražena od izabranog doktora zbog narušenih odnosa s "
               "osiguranom osobom"},
        {"10", "Promjena adrese osigurane osobe"},
        {"12", "Izbivanje iz mjesta stanovanja duže od 3 mjeseca"},
        {"14", "Promjena nakon isteka godine dana"},
        {"15", "Promjena unutar roka od godine dana - izabrani doktor ima u skrbi više od maksimalnog broja "
               "osiguranih osoba"},
        {"16", "Promjena / izbor unutar godine dana zatražena od osigurane osobe osnovom izjave da je "
               "evidentirana kod izabranog doktora bez svoga znanja"},
    };
    for (const auto& r : reasons)
        if (code == QLatin1String(r.code)) return QString::fromUtf8(r.text);
    return {};
}

bool statementDateAccepted(const QString& typed)
{
    // An empty date is accepted, so a statement can be printed without a date.
    if (typed.isEmpty()) return true;
    static const QRegularExpression form(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"));
    // The pattern rejects other shapes, such as a one-digit day or a four-digit year. readDate
    // then rejects a pattern-shaped string that is not a real calendar date.
    return form.match(typed).hasMatch() && fmt::readDate(typed, u"dd.MM.yy").isValid();
}

std::array<db::Value, 121> statementValues(const StatementInput& in)
{
    const core::PatientData& pd = core::state().patientData;
    const core::PracticeData& pr = core::state().practiceData;
    std::array<db::Value, 121> v;
    // Every slot starts as an empty string value, so slots the layout reads but this code never
    // sets are empty text.
    v.fill(db::Value(QString()));
    const QString name = pd.firstName() + u' ' + pd.surname();
    // The holder: the file's first line; else the practice for a doctor's code of
    // "99", else the doctor. The file's code, where it has one, is the doctor's code.
    const std::optional<insurance::PracticeHolder> holder = insurance::practiceHolderFile();
    QString holderName = pr.doctorFirstName() + u' ' + pr.doctorSurname();
    // A holder file takes precedence. Without one, a doctor's code starting with "99" uses the
    // practice name; otherwise the doctor's own name is used.
    if (holder) holderName = holder->name;
    else if (pr.doctorCode().startsWith(QLatin1String("99"))) holderName = pr.practiceName();
    // The file's code is used only when it is non-empty. A file with an empty code still supplies
    // the name but keeps the doctor's code.
    const QString holderCode = holder && !holder->code.isEmpty() ? holder->code : pr.doctorCode();
    const QString date = in.date;
    v[0] = pr.text(core::PracticeData::OfficeCity);
    v[1] = name;
    v[2] = name + QStringLiteral(",   ") + pd.text(core::PatientData::Street) + u' ' + pd.text(core::PatientData::City);
    v[3] = pr.officeName();
    v[4] = pd.text(core::PatientData::Oib);
    const QDate born = pd.birthDate().toDate();
    // When the stored birth date does not convert to a valid date, the raw stored text is printed
    // instead.
    v[5] = born.isValid() ? fmt::shortDate(born) : pd.text(core::PatientData::BirthDate);
    // "dd.mm.gg" becomes ddmm20gg, with the century fixed at 20. For example, "15.03.09" becomes
    // "15032009".
    v[6] = date.isEmpty() ? QString() : date.mid(0, 2) + date.mid(3, 2) + QStringLiteral("20") + date.mid(6, 2);
    v[7] = pr.placeLocative();
    v[8] = holderName;
    v[9] = in.formerDoctor;
    v[10] = in.reasonText;
    // The place, three spaces, a comma and the date exactly as typed; an empty date leaves only
    // "place,   ".
    v[11] = pr.place() + QStringLiteral(",   ") + date;
    v[13] = holderCode;
    v[14] = pr.practiceCode();
    v[15] = pr.placeLocative();
    v[16] = pr.officeCode();
    v[17] = pr.text(core::PracticeData::OfficeCity);
    v[18] = in.reasonCode;
    v[19] = pr.officeName();
    v[22] = in.contractedPersons;
    v[24] = pd.text(core::PatientData::City) + QStringLiteral("  ") + pd.text(core::PatientData::Street);
    v[25] = pd.text(core::PatientData::Oib);
    v[26] = pd.mbo();
    v[27] = pr.officeName();
    return v;
}

int statementCopies(const QString& answer)
{
    // The numeric value is floored and must lie between 1 and 1000. For example, 2.5 gives 2,
    // while 0, negatives and 1001 give 0.
    const double n = std::floor(oldtext::val(answer));
    return n >= 1 && n <= 1000 ? int(n) : 0;
}

}  // namespace documents
