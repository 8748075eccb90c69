#include "patients/generaldata.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

namespace patients {

namespace {

bool isWholeNumber(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool allDigits(const QString& s, int length) { return s.size() == length && isWholeNumber(s); }

// "##.##.##" and, where allowed, "##.##.####"; the text must also name a real day
// (the database could not store 31.02.17). A doubled letter of the pattern reads
// exactly that many digits.
bool isDottedDate(const QString& s, bool fourDigitYearToo)
{
    return fmt::readDate(s, u"dd.MM.yy").isValid() ||
           (fourDigitYearToo && fmt::readDate(s, u"dd.MM.yyyy").isValid());
}

}  // namespace

bool isValidSurname(const QString& surname)
{
    if (surname.isEmpty()) return false;
    const char16_t c = surname.at(0).unicode();
    return c >= u'A' && c <= u'Ž';
}

db::Value dateBoxValue(const QString& text)
{
    const QDate d = oldtext::parseDate(text.trimmed());
    if (text.trimmed().isEmpty() || !d.isValid()) return {};
    return db::Value(d);
}

QString checkConventionCountry(const QString& code)
{
    db::Database lista(QStringLiteral("Lista.mdb"), db::Database::Mode::ReadOnly);
    if (!lista.scalar(QStringLiteral("SELECT 1 FROM Drzave WHERE Sifra = ?"), {code}).isNull()) return {};
    QString m = "Država osiguranja " + code + " nije pronađena u popisu država. Molim ispravite!\r\nPopis država:\r\n";
    for (const auto& row : lista.rows(QStringLiteral("SELECT * FROM Drzave ORDER BY Sifra")))
        m += row.at(0).toString() + " - " + (row.size() > 1 ? row.at(1).toString() : QString()) + "\r\n";
    return m;
}

QString checkGeneralData(GeneralDataBoxes& b)
{
    b.surname = b.surname.trimmed().toUpper();
    b.birthDate = fmt::withDatePoints(b.birthDate);
    b.exemptionValidTo = fmt::withDatePoints(b.exemptionValidTo);
    b.supplementaryValidTo = fmt::withDatePoints(b.supplementaryValidTo);
    b.registrationDate = fmt::withDatePoints(b.registrationDate);

    if (b.mbo.isEmpty() && b.countryCode.isEmpty() && !b.conventionNumber.isEmpty())
        return QStringLiteral("Upisan je broj konvencije a nije upisana država konvencije!");
    if (!b.conventionIndicator.isEmpty() && !isWholeNumber(b.conventionIndicator))
        return QStringLiteral("Neispravno upisan indikator konvencije - mora biti broj!");
    if (!b.countryCode.isEmpty()) {
        b.countryCode = b.countryCode.toUpper();
        const QString m = checkConventionCountry(b.countryCode);
        if (!m.isEmpty()) return m;
    }
    b.mbo = b.mbo.trimmed();
    if (!b.mbo.isEmpty() && !allDigits(b.mbo, 9))
        return QStringLiteral("Neispravno upisan MBO - Mat. br. Molim ipravite!");
    if (!isValidSurname(b.surname))
        return QStringLiteral("Neispravno upisano prezime pacijenta. Molim ispravite!");
    b.oib = b.oib.trimmed();
    if (!b.oib.isEmpty() && !allDigits(b.oib, 11))
        return QStringLiteral("Neispravan OIB. MOlim ispravite!");

    b.category = b.category.toUpper();
    b.firstName = b.firstName.toUpper();
    b.birthDate = b.birthDate.toUpper();
    b.sex = b.sex.toUpper();

    if (!b.birthDate.isEmpty()) {
        // A full year after today is refused; a two-digit year that would lie after
        // today is written out in the last century, so that it is stored there.
        const QDate born = fmt::birthDate(b.birthDate, pclock::today());
        if (!isDottedDate(b.birthDate, true) || !born.isValid())
            return QStringLiteral("Neispravno upisan datum rođenja!");
        if (born != fmt::readDate(b.birthDate, u"dd.MM.yy")) b.birthDate = fmt::shortDate(born);
    }
    if (!b.exemptionValidTo.isEmpty() && !isDottedDate(b.exemptionValidTo, false))
        return QStringLiteral("Neispravno upisan datum do kad vrijedi iskaznica oslobađanja!");
    if (!b.supplementaryValidTo.isEmpty() && !isDottedDate(b.supplementaryValidTo, false))
        return QStringLiteral("Neispravno upisan datum do kad vrijedi iskaznica dopunskog osiguranja!");
    if (b.exempt && b.supplementary)
        return QStringLiteral(
            "Pacijent ne može istovremeno biti oslobođen sudjelovanja i imati dopunsko osiguranje! Molim ispravite!");
    // The registration date has no check of its own in the form; a text that names
    // no day would be lost on saving, so it is refused too.
    if (!b.registrationDate.isEmpty() && !isDottedDate(b.registrationDate, true))
        return QStringLiteral("Neispravno upisan datum upisa!");
    return {};
}

}  // namespace patients
