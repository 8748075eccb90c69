/*
 * Fills a new old-prosthetic invoice's column values from the visit, the patient and the practice,
 * and performs the register's writes: adding a numbered row, renumbering, deleting with items, and
 * listing a month's numbers. Age and supplementary-card tests decide the over-65, exemption and
 * supplementary flags stored with the invoice.
 */
#include "oldprosthetic/oldinvoices.h"

#include "core/state/patientdata.h"
#include "core/state/practicedata.h"
#include "platform/format.h"

namespace oldprosthetic {

namespace {

const QString invoiceTable = QStringLiteral("ProtRacuni");

// Null counts as false.
bool yes(const db::Value& v) { return !v.isNull() && v.toBool(); }

db::Value pointValue(const db::Value& v)
{
    // A blank point value is stored as Null. Otherwise the trimmed text is parsed as a number, and
    // the value's own conversion is the fallback.
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    if (const std::optional<double> n = fmt::parseNumber(v.toString().trimmed()))
        return *n;
    return v.toDouble();
}

}  // namespace

bool olderThan65(const QDate& birth, const QDate& today) { return fmt::ageInDays(birth, today) > 23741; }

bool isChild(const QDate& birth, const QDate& today) { return fmt::ageInDays(birth, today) < 6574; }

bool supplementaryValid(const core::PatientData& patient, const QDate& today)
{
    if (!yes(patient.supplementaryMark()))
        return false;
    const db::Value& until = patient.supplementaryValidTo();
    if (until.isNull() || until.toString().trimmed().isEmpty())
        return false;
    // A value that does not convert to a date is read as typed text. An unreadable date, or one
    // before today, makes the card invalid.
    QDate d = until.toDate();
    if (!d.isValid())
        d = fmt::typedDate(until.toString().trimmed());
    return d.isValid() && d >= today;
}

invoices::ColumnValues newInvoiceColumns(const invoices::VisitForInvoice& visit, const core::PatientData& patient,
                                         const core::PracticeData& practice, const QDate& birth, const QDate& today)
{
    invoices::ColumnValues c;
    c.push_back({col::Pacijent, visit.surname + u' ' + visit.firstName});
    c.push_back({col::Datum, fmt::visitDate(today)});
    // The treatment period defaults to the fifteen days up to today.
    c.push_back({col::DatumOd, fmt::visitDate(today.addDays(-15))});
    c.push_back({col::DatumDo, fmt::visitDate(today)});
    c.push_back({col::VrBodaDr, pointValue(practice[12])});
    c.push_back({col::VrBodaTehn, pointValue(practice[16])});
    c.push_back({col::Dg, visit.diagnosis.trimmed().isEmpty() ? QStringLiteral("K08") : visit.diagnosis.trimmed()});
    c.push_back({col::Isp, patient.branchOffice()});
    c.push_back({col::Kat, patient.insuranceCategory()});
    const bool child = isChild(birth, today);
    // Flags are stored as -1 for yes and 0 for no.
    c.push_back({col::ViseOd65, olderThan65(birth, today) ? -1 : 0});
    // A child is always exempt from co-payment. Without an exemption code of its own, a child
    // takes code 70, which later gives full capitation and the G001 billing code.
    c.push_back({col::OslSudj, child || yes(patient[core::PatientData::CoPaymentExempt]) ? -1 : 0});
    QString code = patient.exemptionCode();
    if (child && code.trimmed().isEmpty())
        code = QStringLiteral("70");
    c.push_back({col::SifOslSudj, code});
    if (supplementaryValid(patient, today)) {
        c.push_back({col::Dopunsko, -1});
        // The card number is written only with valid supplementary insurance; otherwise its column
        // is left out of the values.
        c.push_back({col::BrojDopunskog, patient.supplementaryCardNumber()});
    } else {
        c.push_back({col::Dopunsko, 0});
    }
    c.push_back({col::DrzavaKonvencije, patient.conventionCountry()});
    c.push_back({col::BrojKonvencije, patient.conventionNumber()});
    c.push_back({col::IndikatorKonvencije, patient.conventionIndicator()});
    c.push_back({col::Donator, yes(patient.organDonor()) ? -1 : 0});
    c.push_back({col::DDK, yes(patient.bloodDonor()) ? -1 : 0});
    c.push_back({col::IDPac, qint64(db::Value(visit.patientId.trimmed()).toDouble())});
    c.push_back({col::PredbrojRac, practice[core::PracticeData::ProstheticInvoicePrefix]});
    c.push_back({col::Ispis, 0});
    return c;
}

invoices::NewInvoice addInvoice(db::Database& pelko, int year, const invoices::ColumnValues& columns)
{
    // The shared register routine picks the number. The lambda ignores the number it is given and
    // returns the same values.
    return invoices::addNumberedRow(pelko, invoiceTable, year, [&columns](int) { return columns; });
}

core::Renumbering renumberInvoice(db::Database& pelko, qint64 id, const core::NewNumber& n)
{
    // The callback empties the insurer record's first column, which the export then reads as never
    // printed.
    return core::renumberAndTell(pelko, core::NumberSequence{invoiceTable}, id, n, [&] {
        pelko.exec(QStringLiteral("UPDATE ProtRacuni SET IdSloga = NULL WHERE ID = ?"), {id});
    });
}

void deleteInvoice(db::Database& pelko, qint64 id)
{
    // An immediate transaction takes the write lock at once, so the items and the invoice are
    // removed together or not at all.
    db::Transaction tx(pelko, db::Transaction::Kind::Immediate);
    pelko.exec(QStringLiteral("DELETE FROM ProtRacuni2 WHERE IDRac = ?"), {id});
    pelko.exec(QStringLiteral("DELETE FROM ProtRacuni WHERE ID = ?"), {id});
    tx.commit();
}

QList<int> invoiceNumbersOfMonth(db::Database& pelko, int month, int year)
{
    QList<int> numbers;
    for (const auto& r : pelko.rows(QStringLiteral("SELECT Broj FROM ProtRacuni WHERE month(Datum) = ? AND "
                                                   "year(Datum) = ? ORDER BY Broj"),
                                    {month, year}))
        numbers << int(r[0].toInt());
    return numbers;
}

}  // namespace oldprosthetic
