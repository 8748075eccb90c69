/*
 * Builds the header row of a new prosthetic invoice from the visit, the patient's register data
 * and the practice data. patientBirthDate reads the birth date, and the age tests and
 * supplementaryApplies decide which optional columns are written. prostheticInvoiceColumns gathers
 * every column value into a ColumnValues list. The caller needs a known birth date before building
 * the columns, and the six amount columns start at zero.
 */
#include "invoices/prostheticinvoice.h"

#include "core/state/patientdata.h"
#include "core/state/practicedata.h"
#include "invoices/invoicecolumns.h"
#include "platform/format.h"

#include <QRegularExpression>

namespace invoices {

std::optional<QDate> patientBirthDate(const core::PatientData& patient, const QDate& today)
{
    const db::Value& v = patient.birthDate();
    // A null or blank register value gives no date, and so does text that fmt::keptBirthDate
    // cannot turn into a valid date.
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    const QDate d = fmt::keptBirthDate(v.toString(), today);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool isOverSixtyFive(const QDate& birth, const QDate& today) { return birth.daysTo(today) > 23741; }

bool isMinor(const QDate& birth, const QDate& today) { return birth.daysTo(today) < 6574; }

bool supplementaryApplies(const core::PatientData& patient, const QDate& today)
{
    // The regex is static, so it is compiled once. \A and \z anchor the whole text, so " 05859653"
    // or nine digits fail.
    static const QRegularExpression eightDigits(QStringLiteral("\\A[0-9]{8}\\z"));
    const db::Value& flag = patient.supplementaryMark();
    if (flag.isNull() || !flag.toBool())
        return false;
    const db::Value& validTo = patient.supplementaryValidTo();
    // A null validity date becomes an invalid QDate and refuses. A card valid until exactly today
    // still passes, because only dates before today refuse.
    const QDate until = validTo.isNull() ? QDate() : validTo.toDate();
    if (!until.isValid() || until < today)
        return false;
    return eightDigits.match(patient.supplementaryCardNumber()).hasMatch();
}

std::optional<QDate> proposedInvoiceDate(const QDate& today)
{
    if (today.day() >= 7)
        return std::nullopt;
    // Stepping back by the day of the month lands on the previous month's last day: on 6 March
    // 2024 this is 6 days back, giving 29 February 2024.
    return today.addDays(-today.day());
}

ColumnValues prostheticInvoiceColumns(const VisitForInvoice& visit, const core::PatientData& patient,
                                      const core::PracticeData& practice, const QDate& birth, const QDate& d,
                                      const QDateTime& now)
{
    const QDate today = now.date();
    ColumnValues c;
    c.push_back({inv::Pacijent, visit.surname + u' ' + visit.firstName});
    c.push_back({inv::Datum, fmt::visitDate(d)});
    // The treatment period opens 15 days before the invoice date: d = 31.01 gives DatumOd 16.01.
    c.push_back({inv::DatumOd, fmt::visitDate(d.addDays(-15))});
    c.push_back({inv::DatumDo, fmt::visitDate(d)});
    c.push_back({inv::VrijemeKreiranja, now.time().toString(QStringLiteral("HH:mm:ss"))});
    // A null or blank practice value stays null instead of becoming 0, so the column is written
    // empty.
    const auto number = [](const db::Value& v) {
        return v.isNull() || v.toString().trimmed().isEmpty() ? db::Value() : db::Value(v.toDouble());
    };
    c.push_back({inv::VrBodaDr, number(practice[12])});
    c.push_back({inv::VrBodaTehn, number(practice[16])});
    c.push_back({inv::Dg, visit.diagnosis.trimmed().isEmpty() ? QStringLiteral("K08") : visit.diagnosis});
    c.push_back({inv::Isp, patient.branchOffice()});
    c.push_back({inv::Kat, patient.insuranceCategory()});
    // ViseOd65, OslSudj and the two supplementary columns are pushed only when they hold, as -1.
    // Otherwise they are not written at all.
    if (isOverSixtyFive(birth, today))
        c.push_back({inv::ViseOd65, -1});
    const bool minor = isMinor(birth, today);
    const db::Value& exempt = patient[core::PatientData::CoPaymentExempt];
    // A minor is marked exempt whatever the register's exemption flag says.
    if (minor || (!exempt.isNull() && exempt.toBool()))
        c.push_back({inv::OslSudj, -1});
    QString code = patient.exemptionCode();
    // Only a minor with an empty exemption code gets "70". An adult's empty code is written empty.
    if (minor && code.trimmed().isEmpty())
        code = QStringLiteral("70");
    c.push_back({inv::SifOslSudj, code});
    if (supplementaryApplies(patient, today)) {
        c.push_back({inv::Dopunsko, -1});
        c.push_back({inv::BrojDopunskog, patient.supplementaryCardNumber()});
    }
    c.push_back({inv::DrzavaKonvencije, patient.conventionCountry()});
    c.push_back({inv::BrojKonvencije, patient.conventionNumber()});
    c.push_back({inv::IndikatorKonvencije, patient.conventionIndicator()});
    const db::Value& donor = patient.organDonor();
    const db::Value& blood = patient.bloodDonor();
    // Unlike the flags above, the donor columns are always written, as -1 or 0.
    c.push_back({inv::Donator, !donor.isNull() && donor.toBool() ? -1 : 0});
    c.push_back({inv::DDK, !blood.isNull() && blood.toBool() ? -1 : 0});
    c.push_back({inv::IDPac, qint64(db::Value(visit.patientId.trimmed()).toDouble())});
    c.push_back({inv::PredbrojRac, practice.text(38) + u'/' + practice.text(39)});
    // All six amount columns are set to 0.0 here.
    for (int amount : {inv::IznosUkupno, inv::IznosTehnicar, inv::IznosDopunsko, inv::IznosOsnovno, inv::Sudjelovanje,
                       inv::IznosGlavarina})
        c.push_back({amount, 0.0});
    return c;
}

}  // namespace invoices
