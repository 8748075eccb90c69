// One program for every second workstation of the tests (see worker.h): the work is
// chosen by its name, the folder made current, the tables declared and every box
// answered unattended.
#include "helpers/worker.h"

#include "app/allschemas.h"
#include "helpers/printeddialogs.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <exception>

namespace worker {

// Flushing after every line matters because stdout is fully buffered when it goes to a pipe, so a
// reader would otherwise see no entry until the program ends.
void report(int i, const QString& value)
{
    std::printf("%d %s\n", i, qPrintable(value));
    std::fflush(stdout);
}

// The number is formatted by QString::number, so report(3, 42) prints "3 42".
void report(int i, qint64 value) { report(i, QString::number(value)); }

}  // namespace worker

namespace {

// One row of the dispatch table: main takes the row whose name equals WORK and demands exactly
// arguments extra words.
struct Work {
    const char* name;
    void (*run)(const worker::Order&);
    int arguments;  // after COUNT
    const char* usage;
};

const Work works[] = {
    {"visits", worker::visits, 0, "starts visits in the main window and writes a patient into each"},
    {"booking", worker::booking, 0, "types a name into slot COUNT of the appointment book's opening page"},
    {"copayments", worker::copayments, 0, "enters co-payments from the main window on visit 1"},
    {"copaypolicies", worker::copayPolicies, 1, "VISIT: asks for the policy of the patient of that visit row"},
    {"invoices", worker::invoices, 0, "draws invoice numbers of the business year 2017"},
    {"oldinvoices", worker::oldInvoices, 0, "creates old prosthetic invoices of the year 2012"},
    {"privateinvoices", worker::privateInvoices, 0, "creates private invoices"},
    {"injuryinvoices", worker::injuryInvoices, 0, "creates work-injury invoices"},
    {"aidcertificates", worker::aidCertificates, 0, "creates aid certificates"},
    {"drawers", worker::drawers, 0, "activates the drawer window again and again"},
    {"groupinvoices", worker::groupInvoices, 0, "stores group invoices of the business year 2017"},
    {"grouprun", worker::groupRuns, 0, "makes group invoices and their files, both workstations choosing the same items"},
};

int usage()
{
    std::fprintf(stderr, "usage: worker WORK FOLDER TAG COUNT [ARGUMENT...]\n");
    for (const Work& w : works) std::fprintf(stderr, "  %-16s %s\n", w.name, w.usage);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used only when the variable is unset or empty, so a platform the
    // caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) return usage();
    const Work* work = nullptr;
    for (const Work& w : works)
        if (args[1] == QLatin1String(w.name)) work = &w;
    // An unknown work, a wrong word count (copaypolicies needs six after the program name, the
    // others five) or a folder that cannot be made current gives exit code 1 before any table is
    // declared.
    if (!work || args.size() != 5 + work->arguments || !QDir::setCurrent(args[2])) return usage();
    // COUNT goes through toInt, so a word that is no number gives a count of 0.
    const worker::Order order{args[2], args[3], args[4].toInt(), args.mid(5)};

    // Installed before the work runs, so each message or input box goes to the recorder instead of
    // waiting for a user.
    testsupport::PrintedDialogs dialogs;
    ui::setDialogs(&dialogs);
    app::declareAllTables();
    bool failed = false;
    try {
        work->run(order);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        failed = true;
    }
    std::fflush(stdout);
    ui::destroyAllWindows();
    // The registry is cleared before dialogs leaves scope, so it keeps no pointer to a destroyed
    // object.
    ui::setDialogs(nullptr);
    // Exit code 2 for a thrown fault or any box shown, 0 otherwise; ?: binds looser than ||, so
    // both conditions are tested together.
    return failed || dialogs.shown ? 2 : 0;
}
