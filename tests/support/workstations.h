#pragma once
// Second workstations for the tests: the worker program (helpers/worker.h) started
// on one program folder several times at once, each run printing "<i> <value>" for
// every entry it made.
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

struct WorkstationRun {
    // What each workstation printed, by "<tag>-<i>".
    QHash<QString, QString> printed;
    // A workstation that did not start, did not end or ended with an error, with
    // what it wrote to standard error; empty when all went well.
    QStringList failures;
};

// Starts `worker WORK FOLDER TAG COUNT extra...` for every tag at once and waits for
// all of them; `whileWaiting` runs in between (for example to read a stand-in's
// output).
WorkstationRun runWorkstations(const QString& work, const QString& folder, const QStringList& tags, int count,
                               const std::vector<QStringList>& extra = {},
                               const std::function<void()>& whileWaiting = {});

}  // namespace testsupport
