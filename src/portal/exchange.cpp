/*
 * Turns the companion's exception texts into status texts, writes portal requests with their queue
 * rows, checks the names an invoice pair must have, builds the signing and hand-over folder paths,
 * appends to the exchange log and copies files whole. A portal request takes its id from the
 * shared counter, which leaves its new value in the shared state. That id goes into the request
 * row, and the queue row is added in the same transaction. The error texts are built once and kept
 * for every later call.
 */
#include "portal/exchange.h"

#include "core/adminpassword.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text/oldtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace portal {

// The table is filled once, by the lambda on the first call. Entries 0, 16 and 20 to 50 are never
// assigned and stay empty, so those numbers show an empty status.
const std::array<QString, 52>& portalErrorTexts()
{
    static const std::array<QString, 52> texts = [] {
        std::array<QString, 52> t;
        t[1] = QStringLiteral("Ime datoteke ili sadržaj datoteke je neispravno");
        t[2] = QStringLiteral("Datoteka istog naziva već postoji");
        t[3] = QStringLiteral("Naziv datoteke nije ispravan");
        t[4] = QStringLiteral("Mapa ne postoji");
        t[5] = QStringLiteral("IO greška");
        t[6] = QStringLiteral("Greška kod dohvata liste rezultata");
        t[7] = QStringLiteral("Ime datoteke nije definirano");
        t[8] = QStringLiteral("Greška kod kodiranja datoteke");
        t[9] = QStringLiteral("Datoteka koju se želi dohvatiti ne postoji");
        t[10] = QStringLiteral("Ime datoteke je prazno");
        t[11] = QStringLiteral("Greška kod premještanja datoteke");
        t[12] = QStringLiteral("Datoteka koja se želi arhivirati ne postoji");
        t[13] = QStringLiteral("Greška kod dohvata liste datoteka");
        t[14] = QStringLiteral("Mapa ne postoji");
        t[15] = QStringLiteral("Ime mape je prazno");
        t[17] = QStringLiteral("Mapa ne postoji");
        t[18] = QStringLiteral("Greška kod kodiranja datoteke");
        t[19] = QStringLiteral("Greška kod izrade ZIP datoteke");
        t[51] = QStringLiteral("Greška kod kreiranja strukture mapa");
        return t;
    }();
    return texts;
}

QString exceptionStatusText(const QString& exception)
{
    // The nearest whole number, halves to the even one, as the old conversion did.
    const double number = std::nearbyint(oldtext::val(exception.right(2)));
    // For "...05", the last two characters give 5 and the text at index 5. For "...16", the result
    // is the empty entry. For "...99" or a negative reading such as "-3", the result is the whole
    // exception text.
    if (number >= 0 && number <= 51)
        return portalErrorTexts()[size_t(number)];
    return exception;
}

bool unlocksView(const QString& typed)
{
    return typed == core::state().viewPassword || core::isAdministratorPassword(typed);
}

core::QueuedMessage queuePortalRequest(const QString& type, const core::PositionalValues& columns,
                                       std::optional<int> idAlsoAt)
{
    db::Database kovra(core::kovraDatabaseName);
    // nextCounterValue leaves its result in core::state().lastCounterValue, which is read on the
    // next line, so nothing else may advance the counter between these two lines. The id takes
    // column 0 and, when idAlsoAt is given, that column as well, both ahead of the caller's
    // columns.
    core::nextCounterValue(core::GlobalOnly);
    const qint64 requestId = core::state().lastCounterValue;
    core::PositionalValues request{{0, requestId}};
    if (idAlsoAt)
        request.push_back({*idAlsoAt, requestId});
    request.insert(request.end(), columns.begin(), columns.end());
    // The request and its queue row land together: the companion never takes a queue
    // row whose request is not there yet.
    db::Transaction tx(kovra);
    core::insertByPosition(kovra, type, request);
    core::QueuedMessage m = core::addQueueRow(kovra, type, requestId);
    tx.commit();
    return m;
}

namespace {

// The pattern is compiled again on each call. \A and \z anchor the whole name, so a trailing
// newline or extra suffix fails.
bool matches(const QString& name, const char* pattern)
{
    const QRegularExpression re{QString::fromLatin1(pattern)};
    return re.match(name).hasMatch();
}

}  // namespace

bool isInvoicePdfName(const QString& name)
{
    // "123_Rn_1234567890123.P01.pdf.p7m" matches here; the same name without ".pdf" matches only
    // isInvoiceUnlName.
    return matches(name, R"(\A[0-9]{3}_Rn_[0-9]{13}\.P[0-9]{2}\.pdf\.p7m\z)");
}

bool isInvoiceUnlName(const QString& name)
{
    return matches(name, R"(\A[0-9]{3}_Rn_[0-9]{13}\.P[0-9]{2}\.p7m\z)");
}

bool isInvoiceFileName(const QString& name)
{
    // Only characters 3 to 6 are checked: "abc_Rn_x" passes, while "12_Rn_" and names shorter than
    // seven characters fail.
    return name.size() >= 7 && name.mid(3, 4) == QLatin1String("_Rn_");
}

QString signingFolder()
{
    return QDir(paths::programFolder()).filePath(QStringLiteral("Arhiva/Digpotpis"));
}

QString handOverFolder()
{
    // The trailing '/' lets callers append a file name directly, as the clipboard path in
    // handOverFile does.
    return QDir(paths::programFolder()).filePath(QStringLiteral("Arhiva/HZZO")) + QLatin1Char('/');
}

QString exchangeLogPath()
{
    return QDir(signingFolder()).filePath(QStringLiteral("Razmjenalog.log"));
}

bool writeExchangeLogLine(const QString& fileName, const QString& status)
{
    if (!paths::ensureFolder(signingFolder()))
        return false;
    QFile log(exchangeLogPath());
    // The log is opened in append mode on every call and closed again, so each line is written on
    // its own.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QString line = pclock::now().toString(QStringLiteral("ddMMyyHHmmss")) + QLatin1Char(' ') + fileName +
                         QStringLiteral(": ") + status + QStringLiteral("\r\n");
    const QByteArray bytes = line.toUtf8();
    const bool written = log.write(bytes) == bytes.size();
    log.close();
    // A short write fails the byte count. The error check after close also catches a failure while
    // the buffered bytes are flushed.
    return written && log.error() == QFileDevice::NoError;
}

bool copyWhole(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes beside the target and renames only when everything was written.
    QSaveFile out(target);
    // Without the direct-write fallback, a temporary file that cannot be created makes open fail
    // instead of writing into the target.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        // An empty source ends the loop at once, and commit then leaves an empty target.
        if (n == 0)
            break;
        // A read error or a short write cancels the copy, so an existing target keeps its old
        // content.
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

}  // namespace portal
