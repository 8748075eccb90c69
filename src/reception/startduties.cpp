/*
 * Runs the day-bound start-up duties and the small pure helpers that the reminders and the version
 * check rely on: workstation colour, release and upgrade dates, and the names of the monthly
 * report files. Both Vuru.mdb duties write a complete file under a temporary ".new" name first and
 * rename it into place only afterwards. Each duty records or removes something so that it repeats
 * only when due: the template's existence, Genbr.DatumDanas for the Monday reset, deletion of the
 * shortage file, and the upgstatus2.pel marker. The only shared state is the enabling flag and the
 * slot returned by dentalStatusQueueing.
 */
#include "reception/startduties.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/schema/schema.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>

namespace reception {

namespace {
const QString liveLinks = QStringLiteral("Vuru.mdb");
const QString linkTemplate = QStringLiteral("Arhiva/Vuru.mdb");
const QString shortageFile = QStringLiteral("Defektura.txt");
const QString shortageZip = QStringLiteral("Defektura.zip");
const QString statusMarker = QStringLiteral("upgstatus2.pel");
// Starts false, so the duties stay off until setDayDutiesEnabled(true) is called.
bool dutiesEnabled = false;
}  // namespace

void setDayDutiesEnabled(bool on) { dutiesEnabled = on; }
bool dayDutiesEnabled() { return dutiesEnabled; }

QColor workstationColour(const QString& folderMark)
{
    static const QColor colours[] = {
        {192, 192, 192},  // 0
        {255, 255, 255},  // 1
        {255, 224, 192},  // 2
        {224, 255, 255},  // 3
        {192, 255, 192},  // 4
        {255, 224, 255},  // 5
        {192, 208, 255},  // 6
        {255, 208, 192},  // 7
        {255, 255, 160},  // 8
        {255, 240, 0},    // 9
    };
    // An empty mark, two characters or a non-digit gets black; otherwise the digit indexes the ten
    // colours, so "7" picks the entry at index 7.
    if (folderMark.size() != 1 || folderMark[0] < QLatin1Char('0') || folderMark[0] > QLatin1Char('9'))
        return QColor(0, 0, 0);
    return colours[folderMark[0].unicode() - '0'];
}

std::optional<QDate> versionDate(const QString& versionCaption)
{
    // Qt reads a two-digit year into the 1900s, so a valid date is moved a century forward; a
    // caption that does not end in dd.MM.yy gives no date.
    QDate d = QDate::fromString(versionCaption.right(8), QStringLiteral("dd.MM.yy"));
    if (!d.isValid()) return std::nullopt;
    if (d.year() < 2000) d = d.addYears(100);
    return d;
}

// Strictly later: on day 70 after release the upgrade is not due yet, and on day 71 it is.
bool upgradeDue(const QDate& today, const QDate& released) { return today > released.addDays(70); }

// From the 5th of any month on, going back 31 days always lands in the previous month, and
// monthStartReminders only runs from day 5.
QDate reportedMonth(const QDate& today) { return today.addDays(-31); }

QString monthlyReportName(const QString& practiceCode, const QDate& month)
{
    // The month as two digits, then "20" and the two-digit year, so a report for March ends in
    // "_mjizv_0320yy.unl".
    return practiceCode + QStringLiteral("_mjizv_") + month.toString(QStringLiteral("MM")) + QStringLiteral("20") +
           month.toString(QStringLiteral("yy")) + QStringLiteral(".unl");
}

QString coPaymentFileName(const QString& practiceCode, const QDate& month)
{
    // The month number is padded to three digits, so March gives "003", followed by ".PS" and the
    // two-digit year.
    return practiceCode + QStringLiteral("%1").arg(month.month(), 3, 10, QLatin1Char('0')) + QStringLiteral(".PS") +
           month.toString(QStringLiteral("yy"));
}

QStringList monthStartReminders(const QDate& today, const QString& practiceCode, bool mainComputer)
{
    QStringList out;
    // Only the main computer gets reminders, and only from the 5th day of the month on.
    if (!mainComputer || today.day() <= 4) return out;
    const QDate month = reportedMonth(today);
    auto missing = [](const QString& name) {
        // A file counts as missing both when the archive path cannot be mapped and when no file is
        // there.
        const std::optional<QString> path = paths::map(QStringLiteral("Arhiva\\HZZO\\") + name);
        return !path || !QFile::exists(*path);
    };
    if (missing(monthlyReportName(practiceCode, month)))
        out << QStringLiteral("Molim pošaljite mjesečno izvješće za prethodni mjesec na portal!");
    if (missing(coPaymentFileName(practiceCode, month)))
        out << QStringLiteral("Molim pošaljite sudjelovanja za prethodni mjesec na portal!");
    return out;
}

void ensureVisitLinkTemplate()
{
    if (QFile::exists(linkTemplate)) return;
    if (!paths::ensureFolder(QStringLiteral("Arhiva"))) return;
    // The template is built under a ".new" name and renamed only once complete, so a failed build
    // never leaves a partial template that the existence check above would accept.
    const QString building = linkTemplate + QStringLiteral(".new");
    QFile::remove(building);
    {
        // The database lives in its own block so that it is closed before the rename below.
        db::Database d(building, db::Database::Mode::Create);
        db::Transaction tx(d);
        for (const schema::Table& t : schema::tables()) {
            // Only the tables declared for Vuru.mdb are created, compared without regard to case,
            // each followed by its indexes.
            if (t.database.compare(liveLinks, Qt::CaseInsensitive) != 0) continue;
            d.exec(schema::createSql(t));
            for (const QString& idx : t.indexSql) d.exec(idx);
        }
        tx.commit();
    }
    // When the rename fails, the built file is removed and the next call builds it again.
    if (!QFile::rename(building, linkTemplate)) QFile::remove(building);
}

bool resetVisitLinksOnMonday()
{
    const QDate today = pclock::today();
    if (today.dayOfWeek() != Qt::Monday) return false;
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    // DatumDanas holds the day of the last reset, so a second start on the same Monday leaves the
    // file alone.
    if (pelko.scalar(QStringLiteral("SELECT DatumDanas FROM Genbr")).toDate() == today) return false;
    if (!QFile::exists(linkTemplate)) return false;

    // The template's copy is made beside the live file first, so that the live file
    // is only touched once a whole copy is there.
    const QString fresh = liveLinks + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(linkTemplate, fresh)) {
        QFile::remove(fresh);
        return false;
    }
    // The links of the past week stay in the archive.
    const QString kept = QStringLiteral("Arhiva/Vuru-%1.mdb").arg(pclock::now().toString(QStringLiteral("yyyyMMddHHmmss")));
    const bool hadLive = QFile::exists(liveLinks);
    // A kept name that already exists stops the reset rather than overwrite an earlier archive.
    if (hadLive && (QFile::exists(kept) || !QFile::rename(liveLinks, kept))) {
        QFile::remove(fresh);
        return false;
    }
    if (!QFile::rename(fresh, liveLinks)) {
        // The old live file is put back under its own name, so Vuru.mdb is as it was.
        if (hadLive) QFile::rename(kept, liveLinks);
        QFile::remove(fresh);
        return false;
    }
    // The day is recorded only after the swap has succeeded, so every earlier failure is retried
    // at the next start.
    pelko.exec(QStringLiteral("UPDATE Genbr SET DatumDanas = ?"), {today});
    return true;
}

bool importDrugShortages(QString* error)
{
    const std::optional<QStringList> lines = textfile::readLines(shortageFile, textfile::Encoding::Win1250);
    if (!lines) {
        if (error) *error = QStringLiteral("Datoteka %1 ne može se pročitati.").arg(shortageFile);
        return false;
    }
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        db::Transaction tx(pelko);
        // Every shortage is cleared first, so a drug absent from the file becomes available again;
        // the clearing and the updates below commit or roll back together.
        pelko.exec(QStringLiteral("UPDATE Recepti SET Defektura = Null WHERE Defektura IS NOT NULL"));
        for (const QString& line : *lines) {
            // The code field is ten characters wide; a shorter code is padded with blanks.
            const QString code = line.left(10).trimmed();
            if (code.isEmpty()) continue;
            // Only the row with the lowest ID for a code is marked. An unknown code changes
            // nothing, and a repeated code keeps the text from its last line. The text is
            // characters 11 to 109, which fits the 99-character column.
            pelko.exec(QStringLiteral("UPDATE Recepti SET Defektura = ? WHERE ID = "
                                      "(SELECT min(ID) FROM Recepti WHERE Sifra = ?)"),
                       {line.mid(10, 99), code});
        }
        tx.commit();
    } catch (const db::Error& e) {
        if (error) *error = e.message();
        return false;
    }
    // The files are deleted only after the commit; after a read or database error they stay for
    // the next try.
    QFile::remove(shortageFile);
    QFile::remove(shortageZip);
    return true;
}

std::function<void()>& dentalStatusQueueing()
{
    // A function-local static: the one slot that the dental chart fills and
    // queueDentalStatusesOnce runs, empty until it is assigned.
    static std::function<void()> queueing;
    return queueing;
}

void queueDentalStatusesOnce()
{
    // The marker is written only after the queueing returns, so a run that never reaches the write
    // is repeated at the next start.
    if (QFile::exists(statusMarker) || !dentalStatusQueueing()) return;
    dentalStatusQueueing()();
    textfile::write(statusMarker,
                    pclock::now().toString(QStringLiteral("ddMMyyHHmmss")) + QStringLiteral(": Novi DTP\n"),
                    textfile::Encoding::Utf8);
}

}  // namespace reception
