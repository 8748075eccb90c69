/*
 * Starts one worker process per tag, all at once, then waits for each in turn and gathers how each
 * ended and what it printed into one WorkstationRun. Every process is started before any wait
 * begins, so the workstations run concurrently. While waiting, control goes back to whileWaiting
 * in 100 ms slices.
 */
#include "support/workstations.h"

#include <QElapsedTimer>

namespace testsupport {

WorkstationRun runWorkstations(const QString& work, const QString& folder, const QStringList& tags, int count,
                               const std::vector<QStringList>& extra, const std::function<void()>& whileWaiting)
{
    WorkstationRun run;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int k = 0; k < tags.size(); ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral(PELKO_WORKER));
        QStringList args{work, folder, tags[k], QString::number(count)};
        // extra[k] belongs to tags[k]; tags past the end of extra get no extra arguments.
        if (size_t(k) < extra.size()) args += extra[size_t(k)];
        p->setArguments(args);
        p->start();
        if (!p->waitForStarted(60000)) run.failures << "workstation " + tags[k] + " did not start";
        workers.push_back(std::move(p));
    }
    for (int k = 0; k < tags.size(); ++k) {
        QProcess& p = *workers[size_t(k)];
        QElapsedTimer waited;
        waited.start();
        // Each worker gets up to 15 minutes, counted from when its own wait begins; one still
        // running then is killed and reported.
        while (p.state() != QProcess::NotRunning && waited.elapsed() < 15 * 60 * 1000)
            if (!p.waitForFinished(100) && whileWaiting) whileWaiting();
        if (p.state() != QProcess::NotRunning) {
            run.failures << "workstation " + tags[k] + " never ended";
            p.kill();
            p.waitForFinished();
            continue;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            run.failures << "workstation " + tags[k] + " ended with " + QString::number(p.exitCode()) + ": " +
                                QString::fromUtf8(p.readAllStandardError());
        // A line "3 R-17" from tag "A" is stored as key "A-3" with value "R-17"; lines without a
        // space are dropped.
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QString text = QString::fromUtf8(line.trimmed());
            if (text.contains(' ')) run.printed.insert(tags[k] + '-' + text.section(' ', 0, 0), text.section(' ', 1));
        }
    }
    return run;
}

}  // namespace testsupport
