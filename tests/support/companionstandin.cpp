#include "support/companionstandin.h"

#include "core/companion/channel.h"
#include "support/programfolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace testsupport {

CompanionChannels::CompanionChannels(const ProgramFolder& folder)
    : receiver_(folder.file(QStringLiteral("KovraReceive"))),
      companion_(folder.file(QStringLiteral("KovraMainForm"))),
      previousReceiver_(core::companion::receiverChannel()),
      previousCompanion_(core::companion::companionChannel())
{
    // The earlier names were captured in the initializer list, so the destructor can put them
    // back.
    core::companion::setChannelNames(receiver_, companion_);
}

CompanionChannels::~CompanionChannels()
{
    core::companion::setChannelNames(previousReceiver_, previousCompanion_);
}

QString standInProgram()
{
    const QString fromEnvironment = qEnvironmentVariable("PELKO_KOVRASTANDIN");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Without the environment variable, the path is relative to the test binary's folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/kovrastandin/kovrastandin");
}

CompanionStandIn::CompanionStandIn(const ProgramFolder& folder, const QByteArray& script, Options options)
{
    folder.write(QStringLiteral("kovrastandin.json"), script);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--folder"), folder.path(), QStringLiteral("--script"),
                     folder.file(QStringLiteral("kovrastandin.json")), QStringLiteral("--poll"),
                     QString::number(options.pollMs), QStringLiteral("--heartbeat"),
                     QString::number(options.heartbeatMs)};
    // With default channels, no --listen or --reply-to is passed.
    if (!options.defaultChannels)
        args << QStringLiteral("--listen") << folder.file(QStringLiteral("KovraMainForm"))
             << QStringLiteral("--reply-to") << folder.file(QStringLiteral("KovraReceive"));
    process_.start(standInProgram(), args);
    // ready_ stays false if starting or the "ready" line takes over 60 seconds; nothing is thrown.
    ready_ = process_.waitForStarted(60000) && waitForLine(QStringLiteral("ready"), 60000);
}

CompanionStandIn::~CompanionStandIn()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void CompanionStandIn::readOutput()
{
    pending_ += process_.readAllStandardOutput();
    qsizetype nl;
    // A fragment without a newline waits in pending_: "rea" then "dy\n" gives one line "ready".
    while ((nl = pending_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(pending_.left(nl));
        pending_.remove(0, nl + 1);
    }
}

QStringList CompanionStandIn::lines()
{
    QCoreApplication::processEvents();
    readOutput();
    return lines_;
}

QString CompanionStandIn::line(const QString& prefix)
{
    for (const QString& l : lines())
        if (l.startsWith(prefix))
            return l;
    return {};
}

bool CompanionStandIn::waitForLine(const QString& prefix, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (!line(prefix).isEmpty())
            return true;
        // One last check catches output that arrived just before exit or the deadline.
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return !line(prefix).isEmpty();
        process_.waitForReadyRead(10);
    }
}

}  // namespace testsupport
