/*
 * Helps check a patient's insurance on the insurers' web pages. The clipboard is cleared first,
 * and the patient's row of Popis in Pelko.mdb supplies the card, MBO, insured-person number and
 * OIB. The first number of the right length and kind is copied to the clipboard, with paste
 * instructions shown to the user. The page configured in the local settings opens afterwards, even
 * when no number qualified or reading failed, because openPage runs outside guardedRead.
 */
#include "portal/insurancecheck.h"

#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "startup/localsettings.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace portal {

namespace {

// A null value is rejected. Otherwise the text must have exactly `count` characters, all digits:
// "0123456789" fails for 11, and "12345678" passes for 8.
bool allDigits(const db::Value& v, int count)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (v.isNull())
        return false;
    const QString s = v.toString();
    return s.size() == count && digits.match(s).hasMatch();
}

struct Numbers {
    db::Value card, mbo, insuredNumber, oib;
};

// The patient's four numbers; nothing when there is no patient or no row.
std::optional<Numbers> readNumbers(const QString& patientId)
{
    // An empty or non-numeric id gives nothing. Only the first returned row is used.
    if (patientId.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 id = patientId.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    const auto rows = pelko.rows(QStringLiteral("SELECT BrojIskDop, MB, BrojOsigOsobe, OIB FROM Popis WHERE ID = ?"), {id});
    if (rows.empty())
        return std::nullopt;
    return Numbers{rows[0][0], rows[0][1], rows[0][2], rows[0][3]};
}

// An empty or blank setting opens nothing. Trailing slashes are stripped because every path passed
// in starts with '/', so a site ending in "//" still joins with a single slash.
void openPage(const char* siteKey, const QString& path)
{
    QString site = startup::localSetting(QString::fromLatin1(siteKey)).trimmed();
    if (site.isEmpty())
        return;
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    ui::launcher().openUrl(site + path);
}

// Empty strings in the list become blank lines between the CR LF separated lines of the message.
void tell(const QStringList& lines) { ui::msg(lines.join(QStringLiteral("\r\n"))); }

// A number read as a number and written without leading zeros.
QString withoutLeadingZeros(const QString& digits) { return QString::number(qint64(oldtext::val(digits))); }

// Only db::Error is caught and shown as a warning; any other exception propagates to the caller.
template <class F>
void guardedRead(F f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Podaci pacijenta ne mogu se pročitati: ") + e.message(), {}, ui::Icon::Warning);
    }
}

}  // namespace

void checkCroatiaCard(const QString& patientId)
{
    // Clearing first means that a patient without a qualifying number leaves nothing stale on the
    // clipboard.
    ui::clipboard().setText(QString());
    guardedRead([&] {
        const auto n = readNumbers(patientId);
        // Only a 19-digit card qualifies. Otherwise no message is shown, but the page still opens.
        if (n && allDigits(n->card, 19)) {
            const QString card = n->card.toString();
            ui::clipboard().setText(card);
            tell({QStringLiteral("U međuspremnik je preslikan broj iskaznice Croatia osiguranja: ") + card, QString(),
                  QStringLiteral("Nakon otvaranja stranice Croatie kliknite desnim mišem u polje PAN broj - pa Paste "
                                 "(Zalijepi)"),
                  QString(), QStringLiteral("ili ručno upišite PAN pa kliknite na Provjeri.")});
        }
    });
    openPage(startup::settingkey::croatiaInsurerSite, QStringLiteral("/podrska-korisnicima/provjera-valjanosti-osiguranja/"));
}

void checkInsuranceStatus(const QString& patientId)
{
    ui::clipboard().setText(QString());
    guardedRead([&] {
        const auto n = readNumbers(patientId);
        if (!n)
            return;
        // Checks run in a fixed order: OIB (11 digits), then MBO (9), then insured-person number
        // (11), then card (8). Only the first match is copied.
        if (allDigits(n->oib, 11)) {
            ui::clipboard().setText(n->oib.toString());
            tell({QStringLiteral("U međuspremnik je preslikan OIB."), QString(),
                  QStringLiteral("Nakon otvaranja stranice HZZO-a kliknite:"), QString(),
                  QStringLiteral("1. desnim mišem iznad polja za upis podatka"), QStringLiteral("2. Paste (Zalijepi)"),
                  QString(), QStringLiteral("ili ručno upišite OIB.")});
        } else if (allDigits(n->mbo, 9)) {
            ui::clipboard().setText(n->mbo.toString());
            tell({QStringLiteral("U međuspremnik je preslikan MBO."), QString(),
                  QStringLiteral("Nakon otvaranja stranice HZZO-a:"), QStringLiteral("1. U gornjem polju odaberite MBO"),
                  QStringLiteral("2. Kliknite desnim mišem iznad donjeg polja za upis podatka"),
                  QStringLiteral("3. Paste (Zalijepi)"), QString(), QStringLiteral("ili ručno upišite MBO.")});
        } else if (allDigits(n->insuredNumber, 11)) {
            // The insured-person number splits into a 3-digit office and an 8-digit number, both
            // read as numbers to drop leading zeros. For example, "00512345678" gives office "5"
            // and number "12345678", and "01200000042" gives "12" and "42". Only the number goes
            // to the clipboard; the office is shown for typing by hand.
            const QString full = n->insuredNumber.toString();
            const QString office = withoutLeadingZeros(full.left(3));
            const QString number = withoutLeadingZeros(full.mid(3, 8));
            ui::clipboard().setText(number);
            tell({QStringLiteral("U međuspremnik je preslikan drugi dio broja osigurane osobe."), QString(),
                  QStringLiteral("Nakon otvaranja stranice HZZO-a:"), QStringLiteral("1. U gornjem polju odaberite id/flid"),
                  QStringLiteral("2. U donje polje upišite ") + office,
                  QStringLiteral("3. Kliknite desnim mišem iznad srednjeg polja za upis podatka"),
                  QStringLiteral("4. Paste (Zalijepi)"), QString(),
                  QStringLiteral("ili ručno upišite broj osigurane osobe ") + number});
        } else if (allDigits(n->card, 8)) {
            // The same card column serves both checks, and the length tells them apart: 19 digits
            // in checkCroatiaCard, 8 digits here.
            const QString card = n->card.toString();
            ui::clipboard().setText(card);
            tell({QStringLiteral("U međuspremnik je preslikan broj iskaznice DZO: ") + card, QString(),
                  QStringLiteral("Nakon otvaranja stranice HZZO-a:"),
                  QStringLiteral("1. U gornjem polju odaberite broj iskaznice DZO"),
                  QStringLiteral("2. Kliknite desnim mišem iznad donjeg polja za upis podatka"),
                  QStringLiteral("3. Paste (Zalijepi)"), QString(), QStringLiteral("ili ručno upišite broj iskaznice DZO.")});
        }
    });
    openPage(startup::settingkey::insuranceStatusSite, QStringLiteral("/status_osiguranja_NOVO.htm"));
}

}  // namespace portal
