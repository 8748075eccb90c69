// kovrastandin: the companion stand-in (see standin.h).
//   kovrastandin [--folder DIR] [--listen NAME] [--reply-to NAME] [--script FILE]
//                [--heartbeat MS] [--poll MS]
#include "standin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Companion stand-in for tests and for trying the program by hand"));
    p.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("The program folder."), QStringLiteral("dir"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Channel to listen on (a plain name lies in the user's runtime folder, as the program's)."), QStringLiteral("name"),
                                    QStringLiteral("KovraMainForm"));
    const QCommandLineOption replyTo(QStringLiteral("reply-to"), QStringLiteral("The program's receiver."),
                                     QStringLiteral("name"), QStringLiteral("KovraReceive"));
    const QCommandLineOption script(QStringLiteral("script"), QStringLiteral("Rules in JSON."), QStringLiteral("file"));
    const QCommandLineOption heartbeat(QStringLiteral("heartbeat"), QStringLiteral("Heartbeat interval, ms (0: none)."),
                                       QStringLiteral("ms"), QStringLiteral("5000"));
    const QCommandLineOption poll(QStringLiteral("poll"), QStringLiteral("Queue poll interval, ms (0: on messages only)."),
                                  QStringLiteral("ms"), QStringLiteral("1000"));
    p.addOptions({folder, listen, replyTo, script, heartbeat, poll});
    // process() ends the program itself on --help or on an unknown option.
    p.process(app);

    StandInOptions o;
    // The script path is made absolute against the directory the tool was started in, before
    // --folder changes it, so a relative --script still names a file beside the caller.
    if (p.isSet(script))
        o.script = QDir(QDir::currentPath()).absoluteFilePath(p.value(script));
    // From here on the program folder is the current directory, where the heartbeat file and the
    // KovraPreuzeto copies are written; exit code 2 when it cannot be entered.
    if (p.isSet(folder) && !QDir::setCurrent(p.value(folder))) {
        say(QStringLiteral("error no folder ") + p.value(folder));
        return 2;
    }
    o.listenChannel = p.value(listen);
    o.replyChannel = p.value(replyTo);
    // A value that is not a number reads as 0, which turns the heartbeat file or the polling off.
    o.heartbeatMs = p.value(heartbeat).toInt();
    o.pollMs = p.value(poll).toInt();

    StandIn standIn(o);
    // Exit code 1 when the channel cannot be listened on; otherwise the event loop runs until poll
    // sees the exit flag.
    if (!standIn.start())
        return 1;
    return app.exec();
}
