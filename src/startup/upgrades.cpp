#include "startup/upgrades.h"
#include "startup/upgrades_internal.h"

#include "core/drawers/drawers.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QProgressDialog>
#include <functional>

namespace startup {

using namespace upgrade_detail;

namespace {

// The position in the list where a run begins: after the newest marker present.
size_t firstStepToRun()
{
    const auto& list = stepList();
    for (size_t i = list.size(); i-- > 0;)
        if (QFileInfo::exists(upgradeMarkerFile(QString::fromLatin1(list[i].date))))
            return i + 1;
    return 0;
}

void reportFailure(const QString& date, const QString& cause)
{
    ui::msg(QStringLiteral("Nadogradnja baza nije uspjela (korak upg%1):\n%2\n"
                           "Program nastavlja s radom, a nadogradnja će se ponoviti pri sljedećem pokretanju.")
                .arg(date, cause),
            {}, ui::Icon::Warning);
}

// Who holds the lock and since when, in the user's words.
QString lockHolder(const QLockFile& lock, QDateTime* since)
{
    qint64 pid = 0;
    QString host, application;
    lock.getLockInfo(&pid, &host, &application);
    *since = QFileInfo(QString::fromLatin1(upgradeLockFile)).lastModified();
    const qint64 minutes = std::max<qint64>(0, since->secsTo(QDateTime::currentDateTime()) / 60);
    return QStringLiteral("računalo %1 (proces %2), prije %3 min")
        .arg(host.isEmpty() ? QStringLiteral("nepoznato") : host)
        .arg(pid)
        .arg(minutes);
}

bool takeUpgradeLock(QLockFile& lock)
{
    const qint64 longestMs = qint64(longestUpgradeMinutes) * 60 * 1000;
    lock.setStaleLockTime(int(longestMs));
    QDateTime since;
    const bool held = QFileInfo::exists(QString::fromLatin1(upgradeLockFile));
    const QString holder = held ? lockHolder(lock, &since) : QString();
    if (lock.tryLock(0)) {
        // A lock of a workstation that died while upgrading: the run starts again.
        if (held && since.isValid() && since.msecsTo(QDateTime::currentDateTime()) > longestMs)
            ui::msg(QStringLiteral("Nadogradnja baza koju je započelo %1 nije završena.\n"
                                   "Ovo računalo nastavlja nadogradnju.")
                        .arg(holder),
                    {}, ui::Icon::Information);
        return true;
    }
    // A workstation upgrades right now: wait for it, saying who it is, until it ends or
    // its lock is older than the longest upgrade; the user may go on without waiting.
    QProgressDialog wait(QString(), QStringLiteral("Nastavi bez čekanja"), 0, 0);
    wait.setWindowTitle(QStringLiteral("Nadogradnja baza"));
    wait.setMinimumDuration(0);
    for (;;) {
        wait.setLabelText(QStringLiteral("Nadogradnja baza je u tijeku na drugom računalu:\n%1.\nMolim pričekajte...")
                              .arg(lockHolder(lock, &since)));
        QApplication::processEvents();
        if (wait.wasCanceled()) {
            ui::msg(QStringLiteral("Nadogradnja baza je u tijeku na drugom računalu (%1).\n"
                                   "Program nastavlja s radom, a nadogradnja će se ponoviti pri sljedećem pokretanju.")
                        .arg(lockHolder(lock, &since)),
                    {}, ui::Icon::Warning);
            return false;
        }
        if (lock.tryLock(250))
            return true;
    }
}

}  // namespace

QStringList upgradeStepDates()
{
    QStringList out;
    for (const UpgradeStep& s : stepList())
        out << QString::fromLatin1(s.date);
    return out;
}

QString upgradeMarkerFile(const QString& ddmmyy) { return QStringLiteral("upg%1.pel").arg(ddmmyy); }

namespace {
std::function<void(const QString&)>& beforeMarker()
{
    static std::function<void(const QString&)> hook;
    return hook;
}
}  // namespace

namespace testing {
void setBeforeMarker(std::function<void(const QString&)> hook) { beforeMarker() = std::move(hook); }
}  // namespace testing

void writeUpgradeMarker(const QString& ddmmyy, const QString& text)
{
    if (beforeMarker()) beforeMarker()(ddmmyy);
    const QString line = pclock::now().toString(QStringLiteral("ddMMyyHHmmss")) + text;
    QString error;
    if (!textfile::writeBytes(upgradeMarkerFile(ddmmyy), codec::toWin1250(line) + "\r\n", &error))
        throw UpgradeFailure(QStringLiteral("Oznaku %1 nije moguće zapisati: %2").arg(upgradeMarkerFile(ddmmyy), error));
}

void copyUpgradeTable(const QString& sourceFile, const QString& tableName, const QString& targetFile)
{
    if (!QFileInfo::exists(sourceFile))
        throw db::Error(14, QStringLiteral("Nema datoteke %1.").arg(sourceFile));
    db::Database d(targetFile);
    d.attach(sourceFile, QStringLiteral("upg"));
    {
        db::Transaction tx(d);
        copyTable(d, QStringLiteral("upg"), tableName, QStringLiteral("main"));
        tx.commit();
    }
    d.detach(QStringLiteral("upg"));
}

void replaceDrugList() { replaceDrugListAt(QStringLiteral("270717")); }

void recordUpgradesDone()
{
    for (const UpgradeStep& s : stepList())
        writeUpgradeMarker(QString::fromLatin1(s.date));
    // The drawers of a new installation hold no row of the old DTP prices.
    core::writeDrawerPriceMarker();
}

void runDatedUpgrades()
{
    const auto& list = stepList();
    if (firstStepToRun() >= list.size())
        return;
    // Another workstation of the folder may be upgrading: wait for it, then see what
    // is left. A lock older than the longest upgrade is taken over.
    QLockFile lock(QString::fromLatin1(upgradeLockFile));
    if (!takeUpgradeLock(lock))
        return;
    Run run;
    for (size_t i = firstStepToRun(); i < list.size(); ++i) {
        const UpgradeStep& step = list[i];
        const QString date = QString::fromLatin1(step.date);
        if (step.mainComputerOnly && !paths::isMainComputer())
            continue;
        try {
            for (const QString& f : step.shipped)
                requireFile(f);
            step.perform(run, date);
        } catch (const UpgradeFailure& e) {
            reportFailure(date, e.text());
            return;
        } catch (const db::Error& e) {
            reportFailure(date, e.message());
            return;
        } catch (const std::exception& e) {
            reportFailure(date, QString::fromUtf8(e.what()));
            return;
        }
    }
}

}  // namespace startup
