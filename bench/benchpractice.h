#pragma once
// The synthetic practice a benchmark runs on. It is made once in a folder of its
// own ($PELKO_BENCH_PRACTICE, or the benchmark's default) and made again only when
// it is missing or holds another number of patients or visits; its tables are
// brought to the current declarations. The folder becomes the current folder.
#include "../tools/synthpractice/synthpractice.h"

#include "app/allschemas.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"

#include <QDir>
#include <QFile>

namespace benchpractice {

inline QString folder(const QString& defaultFolder)
{
    return qEnvironmentVariableIsSet("PELKO_BENCH_PRACTICE") ? qEnvironmentVariable("PELKO_BENCH_PRACTICE")
                                                             : defaultFolder;
}

inline void use(const QString& folder, int patients, int visits)
{
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    app::declareAllTables();
    bool have = false;
    if (QFile::exists("Pelko.mdb")) {
        db::Database d("Pelko.mdb");
        have = d.hasTable("Popis") && d.hasTable("Pelko") &&
               d.scalar("SELECT count(*) FROM Popis").toInt() == patients &&
               d.scalar("SELECT count(*) FROM Pelko WHERE Br <= ? AND Prezime <> ''", {visits}).toInt() == visits &&
               (visits == 0 || (d.hasTable("SudjelovanjePacijenata") &&
                                d.scalar("SELECT count(*) FROM SudjelovanjePacijenata").toInt() > 0));
    }
    if (have) {
        schema::ensureAll();
        return;
    }
    for (const QString& f : QDir().entryList({"*.mdb"})) QFile::remove(f);
    synth::Options o;
    o.patients = patients;
    o.visits = visits;
    synth::generate(o);
}

}  // namespace benchpractice

#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace benchpractice {

// Every box answered at once: OK, the empty text, no file; counts the message boxes.
class AnswerAtOnce : public ui::DialogService {
public:
    ui::Answer message(const QString&, const ui::MessageOptions&) override
    {
        ++shown;
        return ui::Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const ui::FileDialogOptions&) override { return {}; }
    QString saveFile(const ui::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int shown = 0;
};

// A key pressed on a control as the keyboard delivers it: a special key, or a
// character typed (its text carried with it).
inline void key(QWidget* target, Qt::Key k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}
inline void typeKey(QWidget* target, QChar c)
{
    key(target, c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown, QString(c));
}
// A key where the window's focus is.
inline void keyInWindow(QWidget* w, Qt::Key k) { key(w->focusWidget() ? w->focusWidget() : w, k); }

// The main function of a benchmark of windows: the offscreen platform unless
// another is asked for, the benchmarks, then the windows closed.
inline int runWithWindows(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ui::destroyAllWindows();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchpractice
