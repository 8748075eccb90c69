/*
 * Prepares national e-booking requests. checkBookingData vets the patient and practice fields and
 * returns the first problem as a message. checkReferral asks the companion database whether a
 * sent, accepted and uncancelled referral exists and how old it is. eBookingAddress turns the
 * fields into the request address, and bookingLogLine shortens that address into one log line. The
 * helpers in the anonymous namespace provide the digit checks, phone normalisation and
 * percent-encoding these share.
 */
#include "referrals/ebooking.h"

#include "core/companion/queue.h"
#include "platform/db/database.h"
#include "platform/db/keptconnection.h"
#include "platform/format.h"

#include <QRegularExpression>

namespace referrals {

namespace {

bool matches(const QString& s, const char* pattern)
{
    // The pattern is compiled anew on each call.
    return QRegularExpression(QString::fromLatin1(pattern)).match(s).hasMatch();
}
// Requires the exact length and ASCII digits only: "12345" with n 5 passes, while "1234" or
// "12a45" fail.
bool digits(const QString& s, int n) { return s.size() == n && matches(s, "^[0-9]+$"); }

QString onlyDigits(const QString& s)
{
    QString out;
    // QChar::isDigit also accepts digits of other scripts; the code limit keeps only 0 to 9.
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128) out += c;
    return out;
}

QString areaPrefix(const QString& office)
{
    // Maps an office code to the international prefix of its local numbers; an unknown code gives
    // the empty text.
    static const QHash<QString, QString> prefixes = {{"082", "+38521"}, {"083", "+38522"}, {"100", "+38523"},
                                                     {"018", "+38520"}, {"026", "+38553"}, {"060", "+38531"},
                                                     {"072", "+38551"}};
    return prefixes.value(office);
}

}  // namespace

std::pair<QString, QString> splitStreet(const QString& address)
{
    // Looks for the first digit among the last six characters: everything before it is the street,
    // and up to five characters from it are the house number. For "Ulica 12" the search starts at
    // index 2 and stops at index 6, giving "Ulica " and "12". With five characters or fewer, or no
    // digit there, the whole text is the street and the number is "0".
    if (address.size() > 5)
        for (qsizetype p = address.size() - 5 - 1; p < address.size(); ++p) {
            if (p < 0) continue;
            if (address[p].isDigit()) return {address.left(p), address.mid(p, 5)};
        }
    return {address, QStringLiteral("0")};
}

QString encodeQueryValue(const QString& v)
{
    QString out;
    // Works on UTF-8 bytes: letters, digits, '.', '-' and '_' pass, and every other byte becomes %
    // followed by two uppercase hex digits, so a space gives %20 and a two-byte letter gives two
    // such groups.
    for (const char c : v.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '-' ||
            u == '_')
            out += QLatin1Char(char(u));
        else
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString internationalPracticePhone(const QString& phone, const QString& officeCode)
{
    QString d = onlyDigits(phone);
    // Six digits are a local number and need the office's area prefix; with an unknown office the
    // phone is sent empty.
    if (d.size() == 6) return areaPrefix(officeCode).isEmpty() ? QString() : areaPrefix(officeCode) + d;
    // Fewer than six digits give no phone at all.
    if (d.size() < 6) return {};
    // A national number: its leading zero gives way to the country code.
    if (d.startsWith(QLatin1Char('0'))) d.remove(0, 1);
    return QStringLiteral("+385") + d;
}

QString bookingBirthDate(const QString& birth, const QDate& today)
{
    // Ten characters are taken as a full dd.MM.yyyy date and passed on unchanged.
    if (birth.size() == 10) return birth;
    const QDate d = fmt::keptBirthDate(birth, today);
    // A short date that keptBirthDate cannot read is sent as typed.
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : birth;
}

QString eBookingAddress(const QString& base, const EBookingFields& f, const QDate& today)
{
    // Only a four-digit procedure code is sent; without one, the address goes to the
    // /preglednarudzbi page instead.
    const QString kzn = digits(f.procedure, 4) ? f.procedure : QString();
    QString wished;
    // The first six characters "dd.MM." are kept and "20" is put before the two-digit year; a wish
    // in any other form is sent empty.
    if (matches(f.wishedDate, "^[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}$"))
        wished = f.wishedDate.left(6) + QStringLiteral("20") + f.wishedDate.right(2);
    // A number starting with 9 is sent as mobile and any other as fixed; both get +385 in front,
    // because checkBookingData refuses a leading zero.
    const QString phoneKey = f.phone.startsWith(QLatin1Char('9')) ? QStringLiteral("&p_tel_mobilni=")
                                                                   : QStringLiteral("&p_tel_fiksni=");
    // Parameter names and their order are fixed; values rejected here, such as a region that is
    // not three digits or a sex other than z or m, are still sent, just empty.
    const std::pair<QString, QString> query[] = {
        {"?regija=", digits(f.region, 3) ? f.region : QString()},
        {"&kzn=", kzn},
        {"&p_mbo=", f.mbo},
        {"&p_ime=", f.firstName},
        {"&p_prezime=", f.surname},
        {"&p_spol=", (f.sex == QLatin1String("z") || f.sex == QLatin1String("m")) ? f.sex : QString()},
        {"&trazenidatum=", wished},
        {"&mbzdr=", f.doctorMbo},
        {"&p_datumrodjenja=", bookingBirthDate(f.birth, today)},
        {"&p_postanski_br=", f.postalCode},
        {"&p_naziv_mjesta=", f.place},
        {"&p_ulica=", f.street},
        {"&p_kbr=", f.houseNumber},
        {phoneKey, QStringLiteral("+385") + f.phone},
        {"&p_tel_ordinacija=", internationalPracticePhone(f.practicePhone, f.officeCode)},
        {"&mkb10=", f.diagnosis},
        {"&uputnica_id=", f.referralId},
        {"&uputnica_tip=", f.referralType},
        {"&ordinacija_sifra=", f.practiceCode},
    };
    QString address = base + (kzn.isEmpty() ? QStringLiteral("/preglednarudzbi") : QString());
    // Only the values are encoded; the literals already hold the ? and & separators.
    for (const auto& [literal, value] : query) address += literal + encodeQueryValue(value);
    return address;
}

std::optional<QString> checkBookingData(const EBookingFields& f, bool production, bool vpnReady)
{
    // The checks run in this order and only the first failure is reported; the VPN is required
    // only in production.
    if (production && !vpnReady)
        return QStringLiteral("Na ovom računalu nije pokrenut VPN client (žuti lokot nije zatvoren) - ne možete "
                              "koristiti E-naručivanje bez VPN clienta!\r\nAko je ovo računalo sestre - i na njemu "
                              "mora biti instaliran čitač kartica te umetnuta sestrina smart kartica, kako bi i "
                              "sestra mogla naručivati!");
    if (!digits(f.mbo, 9)) return QStringLiteral("Neispravan matični broj pacijenta!");
    if (!digits(f.doctorMbo, 9))
        return QStringLiteral("Neispravan matični broj doktora! Vratite se na početnu stranicu, kliknite na "
                              "Servis-Opći podaci ordinacije i upišite ili ispravite MBO doktora (Nalazi se na smart "
                              "kartici)!");
    if (f.surname.isEmpty()) return QStringLiteral("Nije upisano prezime pacijenta!");
    if (f.firstName.isEmpty()) return QStringLiteral("Nije upisano ime pacijenta!");
    if (!matches(f.birth, "^[0-9]{2}\\.[0-9]{2}\\.([0-9]{4}|[0-9]{2})$"))
        return QStringLiteral("Neispravan datum rođenja pacijenta!");
    if (f.diagnosis.isEmpty()) return QStringLiteral("Molim upišite dijagnozu!");
    if (!matches(f.diagnosis, "^[A-z][0-9]{2}(\\.[0-9])?$")) return QStringLiteral("Neispravna MKB dg.!");
    if (!f.wishedDate.isEmpty() && !matches(f.wishedDate, "^[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}$"))
        return QStringLiteral("Neispravan datum naručivanja!");
    if (!digits(f.postalCode, 5))
        return QStringLiteral("Neispravan poštanski broj. Molim ispravite u općim podacima pacijenta!");
    if (f.houseNumber.isEmpty() || f.street.isEmpty() || f.place.isEmpty())
        return QStringLiteral("Molim u općim podacima pacijenta upišite mjesto (grad), ulicu i kućni broj!");
    // The patient's phone is measured in characters, not digits, and must be 8 or 9 long.
    if (f.phone.size() < 8 || f.phone.size() > 9)
        return QStringLiteral("Molim u općim podacima pacijenta upišite ispravan fiksni ili mobilni telefon (nova "
                              "polja u plavom okviru)!");
    if (f.phone.startsWith(QLatin1Char('0')))
        return QStringLiteral("Neispravno upisan fiksni ili mobilni telefon (polja u plavom okviru) u općim podacima "
                              "pacijenta - ne smije počinjati s nulom!");
    if (f.practicePhoneMissing) return QStringLiteral("Nije upisan telefon ordinacije u općim podacima!");
    // The practice phone is checked twice, first by raw length and then by its ASCII digits, so
    // "12-34-5" (7 characters, 5 digits) fails the second check.
    if (f.practicePhone.size() < 6) return QStringLiteral("Neispravno upisan telefon ordinacije u općim podacima!");
    if (onlyDigits(f.practicePhone).size() < 6)
        return QStringLiteral("Neispravno upisan telefon ordinacije! Molim ispravite u općim podacima!");
    return std::nullopt;
}

ReferralCheck checkReferral(const QString& mbo, const QString& activity, const QDate& today)
{
    ReferralCheck r;
    // Asked at every booking: the companion's file stays open between bookings.
    db::KeptConnection& kovra = db::KeptConnection::of(core::kovraDatabaseName);
    // Takes only the newest referral by issue date for this patient and medical activity; older
    // ones are not considered.
    const auto rows = kovra.rows(QStringLiteral("SELECT Id, IdentifikatorUputnice, VrstaUputnice, DatumIzdavanja, "
                                                "MedicinskaDjelatnostUpucivanja FROM SKZZIBOLUputnica2 WHERE "
                                                "IdentifikacijskiBroj = ? AND MedicinskaDjelatnostUpucivanja = ? "
                                                "ORDER BY DatumIzdavanja DESC LIMIT 1"),
                                 {mbo, activity});
    if (rows.empty()) {
        r.outcome = ReferralCheck::None;
        r.messages << QStringLiteral("Ne postoji uputnica koja odgovara ovoj narudžbi.\r\nNe možete naručivati bez "
                                     "izdane uputnice!");
        return r;
    }
    const auto& row = rows.front();
    r.id = row[1].toString();
    r.type = row[2].toString();
    r.activity = row[4].toString();
    // A referral without an identifier skips the send, acceptance and cancellation checks and goes
    // straight to the age check.
    if (!r.id.isEmpty()) {
        // The sending-queue row is found by the referral row's Id; a missing or empty RequestId
        // means the referral was never sent.
        const db::Value requestId = kovra.scalar(
            QStringLiteral("SELECT RequestId FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ? ORDER BY ID LIMIT 1"),
            {row[0].toInt()});
        if (requestId.isNull() || requestId.toString().isEmpty()) {
            r.outcome = ReferralCheck::NotSent;
            r.messages << QStringLiteral("Uputnica nije poslana na Cezih, ne možete naručiti pacijenta!")
                       << QStringLiteral("Uputnica nije poslana kao e-uputnica - ne možete naručivati!");
            return r;
        }
        const auto ack = kovra.rows(
            QStringLiteral("SELECT AckTypeCode FROM StatusPoruka WHERE RequestId = ? ORDER BY ID LIMIT 1"), {requestId});
        if (ack.empty()) {
            r.outcome = ReferralCheck::NotSent;
            r.messages << QStringLiteral("Uputnica nije poslana kao e-uputnica - ne možete naručivati!");
            return r;
        }
        // Only an accepted referral books; an empty answer is no acceptance.
        if (ack[0][0].toString() != QLatin1String("Accepted")) {
            r.outcome = ReferralCheck::NotAccepted;
            r.messages << QStringLiteral("Uputnica nije zaprimljena na Cezih - ne možete e-naručivati!");
            return r;
        }
        // Either cancellation table counts: one row in Storno or OStorno is enough.
        const bool cancelled =
            kovra.scalar(QStringLiteral("SELECT (SELECT count(*) FROM Storno WHERE IdentifikatorPoruke = ?) + "
                                        "(SELECT count(*) FROM OStorno WHERE IdentifikatorPoruke = ?)"),
                         {requestId, requestId})
                .toInt() > 0;
        if (cancelled) {
            r.outcome = ReferralCheck::Cancelled;
            r.messages << QStringLiteral("Uputnica je stornirana - ne možete e-naručivati!");
            return r;
        }
    }
    // DatumIzdavanja may come back as a date or as a date-time; both are reduced to a date.
    const QDate issued = row[3].toDate().isValid() ? row[3].toDate() : row[3].toDateTime().date();
    // Old only when issued more than 50 days ago: a referral issued exactly 50 days before today
    // is Ok, and one issued 51 days before is Old. An unreadable date also gives Ok.
    r.outcome = issued.isValid() && issued < today.addDays(-50) ? ReferralCheck::Old : ReferralCheck::Ok;
    return r;
}

QString bookingLogLine(const QDateTime& now, const QString& address)
{
    // The scheme, host and port are cut off: the line starts with the path.
    const qsizetype hostStart = address.indexOf(QStringLiteral("//"));
    // Without "//", or without a slash after the host, path is -1 and mid starts at 0, so the
    // whole address is logged. Otherwise the slash itself is dropped, and the rest is capped at
    // 400 characters.
    const qsizetype path = hostStart < 0 ? -1 : address.indexOf(QLatin1Char('/'), hostStart + 2);
    return now.toString(QStringLiteral("yyMMddHHmmss")) + QLatin1Char(' ') + address.mid(path + 1, 400) +
           QStringLiteral("\r\n");
}

}  // namespace referrals
