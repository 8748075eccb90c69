/*
 * Supplies the checks and values behind a convention patient's personal invoice: date parsing, the
 * diagnosis format, the refusal of incomplete convention data, the header columns of a new
 * invoice, and the per-kind totals of its stored items. The checks and conventionRefusal come
 * before personalInvoiceColumns builds the row, while personalInvoiceTotals works on an invoice
 * already in the database.
 */
#include "invoices/personalinvoice.h"

#include "core/state/patientdata.h"
#include "core/state/practicedata.h"
#include "invoices/invoicecolumns.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

namespace invoices {

std::optional<QDate> personalInvoiceDate(const QString& typed, const QDate& today, bool emptyIsToday)
{
    if (typed.isEmpty())
        return emptyIsToday ? std::optional<QDate>(today) : std::nullopt;
    // The pattern needs exactly two digits in each part, so "1.9.13" fails before parsing;
    // readDate plus isValid then reject impossible days such as 31.02.13.
    if (!oldtext::like(typed, u"##.##.##"))
        return std::nullopt;
    const QDate d = fmt::readDate(typed, u"dd.MM.yy");
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

bool validPersonalDiagnosis(const QString& dg)
{
    using oldtext::LikeCase;
    // Exact case makes a small letter fail, so "k02" is refused while "K02" and "K02.1" pass.
    return oldtext::like(dg, u"[A-Z]##.#", LikeCase::Exact) || oldtext::like(dg, u"[A-Z]##", LikeCase::Exact);
}

QString conventionRefusal(const core::PatientData& patient)
{
    // The checks run in a fixed order and only the first failure is returned; an H patient whose
    // country has two letters gets the country message even if the number is also short.
    if (patient.insuranceCategory() != QLatin1String("H"))
        return QStringLiteral("Pacijent nije konvencija (nije H kategorija)!");
    if (patient.conventionCountry().size() != 3)
        return QStringLiteral("Neispravno upisana država konvencije!");
    if (patient.conventionNumber().size() < 3)
        return QStringLiteral("Neispravno upisan broj konvencije!");
    if (patient.conventionIndicator().size() != 1)
        return QStringLiteral("Neispravno upisan indikator konvencije!");
    return {};
}

ColumnValues personalInvoiceColumns(int number, int year, const QDate& date, const PersonalInvoiceVisit& visit,
                                    const core::PatientData& patient, const core::PracticeData& practice)
{
    const QString surname = patient.surname();
    const QString firstName = patient.firstName();
    ColumnValues c{
        {inv::Pacijent, QStringLiteral("OS.R: ") + surname + QLatin1Char(' ') + firstName},
        {inv::Datum, fmt::visitDate(date)},
        {inv::Dg, visit.diagnosis},
        {inv::DrzavaKonvencije, patient.conventionCountry()},
        {inv::BrojKonvencije, patient.conventionNumber()},
        {inv::IndikatorKonvencije, patient.conventionIndicator()},
        {inv::IDPac, qint64(oldtext::val(visit.patientId))},
        {inv::BrojOsobnogR,
         personalNumberText(number, year, practice.text(core::PracticeData::PremisesMark),
                            practice.text(core::PracticeData::CashRegisterMark))},
        {inv::PrezimePac, surname},
        {inv::ImePac, firstName},
        {inv::AdresaPac, patient.street() + QLatin1Char(' ') + patient.city()},
    };
    const QString mbo = patient.mbo();
    const QString insured = patient.insuredNumber();
    // A nine-digit MBO wins; only otherwise is an eleven-digit insured number split, 12345678901
    // giving "123" and "45678901", and when neither fits no identifier column is added.
    if (oldtext::like(mbo, u"#########")) {
        c.push_back({inv::MBO, mbo});
    } else if (oldtext::like(insured, u"###########")) {
        c.push_back({inv::BrOsigDio1, insured.left(3)});
        c.push_back({inv::BrOsigDio2, insured.right(8)});
    }
    return c;
}

PersonalTotals personalInvoiceTotals(db::Database& pelko, qint64 invoiceId)
{
    // total() yields 0.0 rather than Null when no item matches, so a kind without items sums to 0;
    // items of any other Tip are left out.
    const auto rows = pelko.rows(QStringLiteral("SELECT total(CASE WHEN Tip = 1 THEN Cijena * Kol END), "
                                                "total(CASE WHEN Tip = 2 THEN Cijena * Kol END) "
                                                "FROM ProtSkupRacuni3 WHERE IDRac = ?"),
                                 {invoiceId});
    if (rows.empty())
        return {};
    return {rows[0][0].toDouble(), rows[0][1].toDouble()};
}

}  // namespace invoices
