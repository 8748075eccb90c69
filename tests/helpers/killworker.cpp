// A program that the kill tests end with SIGKILL at a random moment while it writes:
//   killworker FOLDER compaction       compacts kovradb.mdb on its request marker
//   killworker FOLDER copayfile N      writes the co-payment month file N times,
//                                      its records alternately all "A" and all "B"
//   killworker FOLDER listimport FILE  imports the insured list FILE into Pelko.mdb
// It prints "ready" once it is about to begin, so that the test times its kill from
// there, and "done" when it has finished.
#include "app/allschemas.h"
#include "insurance/copaymentfile.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "portal/insuredlist.h"
#include "startup/compaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {
void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || !QDir::setCurrent(args[1])) {
        std::fprintf(stderr, "usage: killworker FOLDER compaction|copayfile N|listimport FILE\n");
        return 1;
    }
    paths::restrictNewFiles();
    app::declareAllTables();
    const QString job = args[2];
    if (job == "compaction") {
        say("ready");
        const auto r = startup::runRequestedCompaction(QDateTime(QDate(2026, 12, 13), QTime(7, 0)));
        say(r == startup::CompactionResult::Done ? "done" : "not done");
        return 0;
    }
    if (job == "copayfile" && args.size() == 4) {
        const int times = args[3].toInt();
        say("ready");
        for (int i = 0; i < times; ++i) {
            const QString record = QString(200, QLatin1Char(i % 2 ? 'B' : 'A'));
            QString error;
            if (!insurance::writeCoPaymentFile("1234567012.PS26", QStringList(500, record), &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 2;
            }
        }
        say("done");
        return 0;
    }
    if (job == "listimport" && args.size() == 4) {
        QFile f(args[3]);
        if (!f.open(QIODevice::ReadOnly)) return 2;
        const QString text = portal::insurerListText(f.readAll());
        say("ready");
        portal::importInsuredRecords(text);
        say("done");
        return 0;
    }
    std::fprintf(stderr, "unknown job\n");
    return 1;
}
