#pragma once
// Kills a worker program at random moments of its work. The moment is a random part
// of the time the same work took once without a kill, measured first on this
// machine, so the kills spread over the work however fast the machine is; what a
// test checks after each kill holds for every moment.
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace testsupport {

struct KillSummary {
    int killed = 0;    // ended by the kill
    int finished = 0;  // done before the kill came
};

// Starts the worker and waits for its "ready" line; false when it never came.
inline bool startWorker(QProcess& p, const QString& program, const QStringList& args)
{
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForStarted(60000)) return false;
    QByteArray out;
    while (!out.contains("ready\n")) {
        if (!p.waitForReadyRead(120000)) return false;
        out += p.readAllStandardOutput();
    }
    return true;
}

// `prepare` runs before every start; `check` after every run cut short or not (with
// its number). Stops when `kills` runs were cut short.
inline KillSummary killRepeatedly(const QString& program, const QStringList& args, int kills,
                                  const std::function<void()>& prepare, const std::function<void(int)>& check)
{
    KillSummary summary;
    // The work once, whole: how long it takes here.
    if (prepare) prepare();
    qint64 workMs = 0;
    {
        QProcess p;
        if (!startWorker(p, program, args)) {
            ADD_FAILURE() << "the worker did not start: " << program.toStdString();
            return summary;
        }
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(p.waitForFinished(600000));
        workMs = std::max<qint64>(1, t.elapsed());
        EXPECT_EQ(p.exitCode(), 0) << "the worker failed without a kill";
    }
    std::mt19937 random(20261213);
    std::uniform_int_distribution<qint64> moment(0, workMs * 900);
    // Until `kills` runs were really cut short (a run may finish before its moment).
    for (int i = 0; summary.killed < kills && i < 3 * kills; ++i) {
        if (prepare) prepare();
        QProcess p;
        if (!startWorker(p, program, args)) {
            ADD_FAILURE() << "the worker did not start";
            return summary;
        }
        QThread::usleep(static_cast<unsigned long>(moment(random)));
        if (p.state() == QProcess::Running) {
            p.kill();
            ++summary.killed;
        } else {
            ++summary.finished;
        }
        p.waitForFinished(60000);
        if (check) check(i);
    }
    return summary;
}

}  // namespace testsupport
