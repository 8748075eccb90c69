#include "oldprosthetic/oldinvoices.h"

#include "core/state/patientdata.h"
#include "core/state/practicedata.h"
#include "platform/format.h"
#include "platform/schema/schema.h"

#include <stdexcept>

namespace oldprosthetic {

namespace {

const QString invoiceTable = QStringLiteral("ProtRacuni");

QString columnName(int position)
{
    static const QStringList names = [] {
        QStringList n;
        if (const schema::Table* t = schema::find(QStringLiteral("Pelko.mdb"), invoiceTable))
            for (const schema::Column& c : t->columns)
                n << c.name;
        return n;
    }();
    if (position < 0 || position >= names.size())
        throw std::logic_error("ProtRacuni has no column " + std::to_string(position));
    return names.at(position);
}

bool yes(const db::Value& v) { return !v.isNull() && v.toBool(); }

db::Value pointValue(const db::Value& v)
{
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
    c.push_back({col::DatumOd, fmt::visitDate(today.addDays(-15))});
    c.push_back({col::DatumDo, fmt::visitDate(today)});
    c.push_back({col::VrBodaDr, pointValue(practice[12])});
    c.push_back({col::VrBodaTehn, pointValue(practice[16])});
    c.push_back({col::Dg, visit.diagnosis.trimmed().isEmpty() ? QStringLiteral("K08") : visit.diagnosis.trimmed()});
    c.push_back({col::Isp, patient.branchOffice()});
    c.push_back({col::Kat, patient.insuranceCategory()});
    const bool child = isChild(birth, today);
    c.push_back({col::ViseOd65, olderThan65(birth, today) ? -1 : 0});
    c.push_back({col::OslSudj, child || yes(patient[core::PatientData::CoPaymentExempt]) ? -1 : 0});
    QString code = patient.exemptionCode();
    if (child && code.trimmed().isEmpty())
        code = QStringLiteral("70");
    c.push_back({col::SifOslSudj, code});
    if (supplementaryValid(patient, today)) {
        c.push_back({col::Dopunsko, -1});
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
    db::Transaction tx(pelko, db::Transaction::Kind::Immediate);
    const db::Value largest = pelko.scalar(QStringLiteral("SELECT MAX(Broj) FROM ProtRacuni WHERE God = ?"), {year});
    const int number = largest.isNull() ? 1 : int(largest.toInt()) + 1;
    QStringList names{QStringLiteral("Broj"), QStringLiteral("God")};
    db::Params params{number, year};
    for (const auto& [position, value] : columns) {
        if (position == col::Broj || position == col::God || position == col::ID)
            continue;
        names << db::quoteName(columnName(position));
        params.push_back(value);
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    pelko.exec(QStringLiteral("INSERT INTO ProtRacuni (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')),
               params);
    invoices::NewInvoice made{pelko.lastInsertRowId(), number};
    tx.commit();
    return made;
}

invoices::RenumberResult renumberInvoice(db::Database& pelko, qint64 id, int number, int year)
{
    db::Transaction tx(pelko, db::Transaction::Kind::Immediate);
    if (pelko.scalar(QStringLiteral("SELECT count(*) FROM ProtRacuni WHERE ID = ?"), {id}).toInt() == 0)
        return invoices::RenumberResult::NoSuchInvoice;
    if (pelko.scalar(QStringLiteral("SELECT count(*) FROM ProtRacuni WHERE God = ? AND Broj = ?"), {year, number})
            .toInt() > 0)
        return invoices::RenumberResult::Taken;
    pelko.exec(QStringLiteral("UPDATE ProtRacuni SET Broj = ?, God = ?, IdSloga = NULL WHERE ID = ?"),
               {number, year, id});
    tx.commit();
    return invoices::RenumberResult::Done;
}

void deleteInvoice(db::Database& pelko, qint64 id)
{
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
