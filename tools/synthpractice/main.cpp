// Makes a synthetic practice in a folder:
//   synthpractice FOLDER [--patients N] [--visits M] [--seed S] [--from dd.MM.yyyy] [--to dd.MM.yyyy]
//                [--consumption R]  (a consumption log of R rows, with a drug table)
// The folder is created when missing; its register and visit table are replaced.
#include "demo/synthpractice.h"

#include "app/allschemas.h"
#include "startup/upgrades.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    synth::Options o;
    int consumption = 0;
    QString folder;
    auto usage = [] {
        std::fprintf(stderr, "usage: synthpractice FOLDER [--patients N] [--visits M] [--seed S] [--referrals R] [--invoices I] "
                             "[--from dd.MM.yyyy] [--to dd.MM.yyyy] [--consumption C]\n");
        return 2;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (!a.startsWith("--")) {
            folder = a;
            continue;
        }
        if (i + 1 >= args.size()) return usage();
        const QString v = args[++i];
        bool ok = true;
        if (a == "--patients") o.patients = v.toInt(&ok);
        else if (a == "--visits") o.visits = v.toInt(&ok);
        else if (a == "--referrals") o.referrals = v.toInt(&ok);
        else if (a == "--seed") o.seed = v.toULongLong(&ok);
        else if (a == "--invoices") o.invoices = v.toInt(&ok);
        else if (a == "--from") ok = (o.first = QDate::fromString(v, "dd.MM.yyyy")).isValid();
        else if (a == "--to") ok = (o.last = QDate::fromString(v, "dd.MM.yyyy")).isValid();
        else if (a == "--consumption") consumption = v.toInt(&ok);
        else return usage();
        if (!ok || o.patients < 1 || o.visits < 0 || o.first > o.last) return usage();
    }
    if (folder.isEmpty()) return usage();
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder)) {
        std::fprintf(stderr, "cannot use folder %s\n", qPrintable(folder));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    try {
        app::declareAllTables();
        synth::generate(o);
        // Its databases are made at the current schema, as a new program folder's are:
        // no dated upgrade is due on them.
        startup::recordUpgradesDone();
        if (consumption > 0) {
            db::Database pelko("Pelko.mdb"), lista("Lista.mdb");
            synth::fillDrugs(pelko, lista, 200, 100);
            synth::fillConsumptionLog(pelko, o.patients, consumption);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%d patients, %d visits in %s (%.1f s)\n", o.patients, o.visits, qPrintable(QDir::currentPath()),
                t.elapsed() / 1000.0);
    return 0;
}
