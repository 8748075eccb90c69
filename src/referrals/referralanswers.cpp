#include "referrals/referralanswers.h"

#include "core/checks/checkdigits.h"
#include "core/companion/cancellation.h"
#include "core/companion/queue.h"
#include "platform/db/codelist.h"
#include "platform/format.h"
#include "platform/print/fonts.h"
#include "platform/ui/richtext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

namespace referrals {

namespace {

const QString referralType = QStringLiteral("SKZZIBOLUputnica2");
const QString crlf = QStringLiteral("\r\n");

const QString activityNameSql =
    QStringLiteral("SELECT Djelatnost FROM Djelatnosti WHERE SifraDjelatnosti = ? ORDER BY rowid LIMIT 1");
const QString queueRowSql = QStringLiteral("SELECT Exception, RequestId FROM PorukeZaSlanje WHERE "
                                           "IdentifikatorPoruke = ? AND TipPoruke IN (?, ?) ORDER BY ID LIMIT 1");
const QString acknowledgementSql =
    QStringLiteral("SELECT AckTypeCode, ReasonText FROM StatusPoruka WHERE RequestId = ? ORDER BY ID LIMIT 1");

QString activityName(db::Database& pelko, const QString& code)
{
    return pelko.scalar(activityNameSql, {code}).toString();
}

// The first acknowledgement of a sent message; exists false when none has come.
struct Ack {
    bool exists = false;
    QString code;
    QString reason;
};
Ack acknowledgement(db::Database& kovradb, const QString& requestId)
{
    const auto rows = kovradb.rows(acknowledgementSql, {requestId});
    if (rows.empty()) return {};
    return {true, rows.front()[0].toString(), rows.front()[1].toString()};
}

const QString acceptedCode = QStringLiteral("Accepted");

}  // namespace

void showColoured(ui::RichTextView* box, const ColouredTexts& pieces)
{
    std::vector<ui::RichTextView::Piece> shown;
    shown.reserve(pieces.size());
    for (const ColouredText& p : pieces) shown.push_back({p.text, p.colour});
    box->showPieces(print::familyFor(QStringLiteral("Courier New CE")), 10, shown);
}

ReferralQueueRow referralQueueRow(db::Database& kovradb, qint64 referralId)
{
    const auto rows = kovradb.rows(queueRowSql, {referralId, referralType, referralType + QStringLiteral("_NMW")});
    if (rows.empty()) return {};
    return {true, rows.front()[0].toString(), rows.front()[1].toString()};
}

namespace {

// The patient's e-referrals issued after a moment, oldest first, one row per
// procedure (one row with a Null procedure for a referral without any), with the
// first queue row of the message, its first answer and whether the answer's
// cancellation was asked and confirmed.
const QString sentReferralsSql = QStringLiteral(
    "SELECT u.Id, u.DatumIzdavanja, u.MedicinskaDjelatnostUpucivanja, q.Exception, q.RequestId, a.ID, a.AckTypeCode, "
    "a.ReasonText, EXISTS (SELECT 1 FROM Storno WHERE IdentifikatorPoruke = q.RequestId), "
    "EXISTS (SELECT 1 FROM OStorno WHERE IdentifikatorPoruke = q.RequestId), "
    "p.Id, p.PostupakPlavaKnjiga, p.PPTPPostupak, p.TekstualniOpis "
    "FROM SKZZIBOLUputnica2 u "
    "LEFT JOIN PorukeZaSlanje q ON q.ID = (SELECT ID FROM PorukeZaSlanje WHERE IdentifikatorPoruke = u.Id "
    "    AND TipPoruke IN (?, ?) ORDER BY ID LIMIT 1) "
    "LEFT JOIN StatusPoruka a ON a.ID = (SELECT ID FROM StatusPoruka WHERE RequestId = q.RequestId ORDER BY ID LIMIT 1) "
    "LEFT JOIN SKZZIBOLUputnica2Postupci p ON p.IdUputnice = u.Id "
    "WHERE u.IdentifikacijskiBroj = ? AND u.DatumIzdavanja > ? "
    "ORDER BY u.DatumIzdavanja, u.Id, p.Id");

// The activities of the codes listed (a JSON array): for each code by its place in
// the array, its rows of Djelatnosti in their order; the first one names it.
const QString activityNamesSql = QStringLiteral(
    "SELECT j.key, d.Djelatnost FROM json_each(?) j JOIN Djelatnosti d ON d.SifraDjelatnosti = j.value "
    "ORDER BY j.key, d.rowid");

}  // namespace

ColouredTexts sentReferralLines(db::KeptConnection& kovradb, db::KeptConnection& pelko, const QString& identifier,
                                const QDate& today)
{
    ColouredTexts out;
    if (identifier.isEmpty()) return out;
    const auto rows = kovradb.rows(sentReferralsSql, {referralType, referralType + QStringLiteral("_NMW"), identifier,
                                                      db::Value(QDateTime(today, QTime(0, 0)))});
    // The activities' names, all in one reading.
    QHash<QString, QString> names;
    db::CodeList codes;
    for (const auto& r : rows)
        if (codes.add(r[2])) names.insert(r[2].toString(), QString());
    if (!codes.empty())
        codes.forFirstRows(pelko.rows(activityNamesSql, {codes.json()}),
                           [&](const QString& code, const std::vector<db::Value>& d) { names[code] = d[1].toString(); });
    for (size_t i = 0; i < rows.size();) {
        const auto& r = rows[i];
        QString procedures;
        size_t end = i;
        for (; end < rows.size() && rows[end][0] == r[0]; ++end)
            if (!rows[end][10].isNull())
                procedures += rows[end][11].toString() + u' ' + rows[end][12].toString() + u' ' +
                              rows[end][13].toString() + u' ';
        i = end;
        const QString issued = fmt::text(r[1].toDateTime());
        const QString activity = r[2].toString();
        const QString head =
            issued + QStringLiteral("  ") + activity + u' ' + names.value(activity) + QStringLiteral("  ") + procedures;

        const QString exception = r[3].toString();
        const QString requestId = r[4].toString();
        if (!exception.isEmpty()) {
            out.push_back({head + QStringLiteral(" - Greška ") + exception + crlf + crlf, refusedColour});
            continue;
        }
        if (requestId.isEmpty() || r[5].isNull()) {
            out.push_back({head + crlf, pendingColour});
            continue;
        }
        if (r[6].toString() != acceptedCode) {
            out.push_back({head + QStringLiteral(" - Greška ") + core::errorText(r[7].toString()) + crlf + crlf,
                           refusedColour});
            continue;
        }
        out.push_back({head + QStringLiteral(" - Accepted ") + crlf + crlf, acceptedColour});
        const QString indent = QString(19, u' ') + issued + QStringLiteral("  ") + activity;
        if (r[8].toInt() != 0)
            out.push_back({indent + QStringLiteral(" - Zatraženo storniranje") + crlf, cancelRequestedColour});
        if (r[9].toInt() != 0)
            out.push_back({indent + QStringLiteral(" - Storniranje potvrđeno") + crlf + crlf, refusedColour});
    }
    return out;
}

ReferralDetails referralDetails(db::Database& kovradb, db::Database& pelko, qint64 referralId,
                                const QString& activityCode)
{
    ReferralDetails d;
    const ReferralQueueRow queue = referralQueueRow(kovradb, referralId);
    QColor colour = pendingColour;
    if (!queue.requestId.isEmpty() && core::cancellationConfirmed(kovradb, queue.requestId)) {
        colour = cancelledColour;
        d.cancelled = true;
    } else if (!queue.exception.isEmpty()) {
        colour = refusedColour;
    } else if (!queue.requestId.isEmpty()) {
        const Ack ack = acknowledgement(kovradb, queue.requestId);
        if (ack.exists) colour = ack.code == acceptedCode ? acceptedColour : refusedColour;
    }
    for (const auto& p : kovradb.rows(QStringLiteral("SELECT PostupakPlavaKnjiga, PPTPPostupak, TekstualniOpis FROM "
                                                     "SKZZIBOLUputnica2Postupci WHERE IdUputnice = ? ORDER BY Id"),
                                      {referralId}))
        d.pieces.push_back({p[0].toString() + p[1].toString() + u' ' + p[2].toString() + crlf, colour});
    if (d.cancelled) d.pieces.push_back({cancelledMark, refusedColour});
    d.activityName = activityName(pelko, activityCode);
    return d;
}

namespace {

// A file's time on the local clock, "dd.MM.yy  HH.mm.ss".
QString modifiedText(time_t t)
{
    tm local {};
    if (!::localtime_r(&t, &local)) return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("dd.MM.yy  HH.mm.ss"));
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d  %02d.%02d.%02d", local.tm_mday, local.tm_mon + 1,
                  (local.tm_year + 1900) % 100, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(text);
}

}  // namespace

std::vector<FindingFile> findingFiles(const QString& folder, db::Database& kovradb, int sortColumn)
{
    std::vector<FindingFile> files;
    // The folder's entries are read with the C library: one look at each file's
    // time, nothing more kept of it than its line.
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir) return files;
    const int dirFd = ::dirfd(dir);
    // The files, hidden ones too, links to files included; their times as the local
    // clock shows them.
    // The names are kept one after another in one buffer.
    struct Entry {
        size_t at, size;
        time_t modified;
    };
    std::vector<Entry> entries;
    std::string names;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_type != DT_REG && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        const size_t size = std::strlen(e->d_name);
        entries.push_back({names.size(), size, st.st_mtime});
        names.append(e->d_name, size);
    }
    ::closedir(dir);
    if (entries.empty()) return files;

    // The patient text of the first finding of each MBO, in the table's own order.
    QHash<QString, QString> patients;
    {
        db::Statement st(kovradb, QStringLiteral("SELECT IdentifikacijskiBroj, PrezimePacijenta, ImePacijenta, "
                                                 "DatumRodjenja FROM OSKZZIBOLUputnica2 ORDER BY rowid"));
        while (st.step()) {
            const QString mbo = st.column(0).toString();
            if (patients.contains(mbo)) continue;
            const db::Value bornValue = st.column(3);
            const QDate born = bornValue.toDate();
            patients.insert(mbo, st.column(1).toString() + u' ' + st.column(2).toString() + u' ' +
                                     (born.isValid() ? fmt::visitDate(born) : bornValue.toString()));
        }
    }

    files.reserve(entries.size());
    std::vector<QString> folded;  // each name in lower case: the order of names ignores case
    folded.reserve(entries.size());
    for (const Entry& e : entries) {
        const QString name = QFile::decodeName(QByteArray::fromRawData(names.data() + e.at, qsizetype(e.size)));
        files.push_back({modifiedText(e.modified), name.mid(9, 12), patients.value(name.left(9)), name});
        folded.push_back(name.toLower());
    }
    // By the column, then by the name without regard to case (then by the name as
    // written, for names that differ in case alone): one sort of positions.
    std::vector<size_t> order(files.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto key = [&files, sortColumn](size_t i) -> const QString& {
        return sortColumn == 2 ? files[i].patient : files[i].stamp;
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (const int c = key(a).compare(key(b))) return c < 0;
        if (const int c = folded[a].compare(folded[b])) return c < 0;
        return files[a].name.compare(files[b].name) < 0;
    });
    std::vector<FindingFile> sorted;
    sorted.reserve(files.size());
    for (const size_t i : order) sorted.push_back(std::move(files[i]));
    return sorted;
}

QStringList patientFindingFiles(const QString& folder, const QString& mbo)
{
    if (!core::isDigits(mbo, 9)) return {};
    return QDir(folder).entryList({mbo + u'*'}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

}  // namespace referrals
