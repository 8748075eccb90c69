#pragma once
// A CUPS print server of a test's own: its configuration, spool, logs and socket
// in a temporary folder, started by the test and stopped when the object goes.
// It listens on its own local socket only (no network port), so tests running at
// the same time, and a print system of the machine, stay apart. While it runs,
// the program's print system (Qt's printer list and the job submission) talks to
// it. Its queues write each job they print into a file of the folder.
//
// Where no server can be started (CUPS not installed, no permission), running()
// is false and reason() says why; the test then skips.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <optional>

namespace printtest {

class CupsServer {
public:
    CupsServer()
    {
        const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")};
        cupsd_ = QStandardPaths::findExecutable(QStringLiteral("cupsd"), sbin);
        lpadmin_ = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), sbin);
        if (lpadmin_.isEmpty())
            lpadmin_ = QStandardPaths::findExecutable(QStringLiteral("lpadmin"));
        if (cupsd_.isEmpty() || lpadmin_.isEmpty()) {
            reason_ = QStringLiteral("CUPS (cupsd, lpadmin) is not installed; scripts/setup.sh installs it");
            return;
        }
        if (!dir_.isValid()) {
            reason_ = QStringLiteral("no temporary folder");
            return;
        }
        // The scheduler's helpers run as another user: they must reach the spool.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* sub : {"conf/ppd", "spool/tmp", "cache", "state", "log", "out"})
            QDir().mkpath(path(QString::fromLatin1(sub)));
        socket_ = path(QStringLiteral("cups.sock"));
        writeFile(QStringLiteral("conf/cupsd.conf"), QStringLiteral(R"(LogLevel info
Listen %1
Browsing Off
DefaultAuthType None
WebInterface No
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)")
                                                           .arg(socket_));
        writeFile(QStringLiteral("conf/cups-files.conf"), QStringLiteral(R"(ServerRoot %1/conf
RequestRoot %1/spool
TempDir %1/spool/tmp
CacheDir %1/cache
StateDir %1/state
AccessLog %1/log/access_log
ErrorLog %1/log/error_log
PageLog %1/log/page_log
Printcap %1/state/printcap
FileDevice Yes
)")
                                                                .arg(dir_.path()));
        cupsdProcess_.setProgram(cupsd_);
        cupsdProcess_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                                    QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf"))});
        cupsdProcess_.setProcessChannelMode(QProcess::MergedChannels);
        cupsdProcess_.setStandardInputFile(QProcess::nullDevice());
        cupsdProcess_.start();
        if (!cupsdProcess_.waitForStarted(30000)) {
            reason_ = QStringLiteral("cupsd did not start: ") + cupsdProcess_.errorString();
            return;
        }
        // Ready when it answers on its socket (the wait is only a safety net).
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        cupsSetServer(socket_.toLocal8Bit().constData());
        const QDeadlineTimer deadline(60000);
        while (!answers()) {
            if (cupsdProcess_.state() != QProcess::Running || deadline.hasExpired()) {
                reason_ = QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(cupsdProcess_.readAll())
                          + log();
                stop();
                release();
                return;
            }
            QThread::msleep(20);
        }
        running_ = true;
    }

    ~CupsServer()
    {
        stop();
        release();
    }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool running() const { return running_; }
    const QString& reason() const { return reason_; }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString log() const
    {
        QFile f(path(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    // Adds a queue whose printer can print A4 and A5 up to the given margins
    // (points: left, bottom, right, top of a portrait sheet), accepting jobs; what
    // it prints lands in outputFile(name) unchanged.
    bool addQueue(const QString& name, int left, int bottom, int right, int top, QString* error = nullptr)
    {
        const QString ppd = path(QStringLiteral("%1.ppd").arg(name));
        writeFile(QFileInfo(ppd).fileName(), ppdText(left, bottom, right, top));
        return admin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("file:") + outputFile(name), QStringLiteral("-P"), ppd},
                     error);
    }
    bool removeQueue(const QString& name) { return admin({QStringLiteral("-x"), name}); }
    // The queue refuses new jobs / takes them again.
    bool reject(const QString& name) { return tool(QStringLiteral("cupsreject"), {name}); }
    // The queue keeps its jobs without printing them / prints them again.
    bool pause(const QString& name) { return tool(QStringLiteral("cupsdisable"), {name}); }
    bool resume(const QString& name) { return tool(QStringLiteral("cupsenable"), {name}); }

    QString outputFile(const QString& queue) const { return path(QStringLiteral("out/%1.pdf").arg(queue)); }

    struct Job {
        int id = 0;
        QString title;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
    };
    // The jobs of a queue, printed or not, oldest first.
    std::vector<Job> jobs(const QString& queue) const
    {
        cups_job_t* list = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        std::vector<Job> out;
        for (int i = 0; i < n; ++i)
            out.push_back({list[i].id, QString::fromUtf8(list[i].title), list[i].state});
        cupsFreeJobs(n, list);
        std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
        return out;
    }
    // Waits until the queue's job has been printed; false when it ended another
    // way or the safety time ran out.
    bool waitPrinted(const QString& queue, int jobId) const
    {
        const QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            for (const Job& j : jobs(queue)) {
                if (j.id != jobId)
                    continue;
                if (j.state == IPP_JSTATE_COMPLETED)
                    return true;
                if (j.state > IPP_JSTATE_COMPLETED || j.state == IPP_JSTATE_STOPPED)
                    return false;
            }
            QThread::msleep(20);
        }
        return false;
    }

    // Stops the server; the program still addresses it, so its print system is
    // then out of reach.
    void stop()
    {
        if (cupsdProcess_.state() != QProcess::NotRunning) {
            cupsdProcess_.terminate();
            if (!cupsdProcess_.waitForFinished(30000)) {
                cupsdProcess_.kill();
                cupsdProcess_.waitForFinished(30000);
            }
        }
        running_ = false;
    }

private:
    // The program's print system goes back to the machine's own.
    static void release()
    {
        cupsSetServer(nullptr);
        qunsetenv("CUPS_SERVER");
    }

    bool answers() const
    {
        http_t* http = httpConnect2(socket_.toLocal8Bit().constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1,
                                    1000, nullptr);
        if (!http)
            return false;
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
        ipp_t* response = cupsDoRequest(http, request, "/");
        const bool ok = response != nullptr && cupsLastError() <= IPP_STATUS_ERROR_NOT_FOUND;
        ippDelete(response);
        httpClose(http);
        return ok;
    }

    bool admin(const QStringList& args, QString* error = nullptr) const
    {
        return runTool(lpadmin_, args, error);
    }
    bool tool(const QString& name, const QStringList& args) const
    {
        const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")};
        QString program = QStandardPaths::findExecutable(name, sbin);
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(name);
        return !program.isEmpty() && runTool(program, args, nullptr);
    }
    bool runTool(const QString& program, const QStringList& args, QString* error) const
    {
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, QStringList{QStringLiteral("-h"), socket_} + args);
        const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (error)
            *error = QString::fromLocal8Bit(p.readAll());
        return ok;
    }

    void writeFile(const QString& name, const QString& text) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    // A PostScript-level description of a printer for A4 and A5 with the given
    // unprintable margins, whose queue passes PDF jobs on unchanged.
    static QString ppdText(int left, int bottom, int right, int top)
    {
        const auto area = [&](int w, int h) {
            return QStringLiteral("\"%1 %2 %3 %4\"").arg(left).arg(bottom).arg(w - right).arg(h - top);
        };
        return QStringLiteral(R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PROBNI.PPD"
*Manufacturer: "Probni"
*Product: "(Probni)"
*ModelName: "Probni pisac"
*ShortNickName: "Probni pisac"
*NickName: "Probni pisac"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/pdf 0 gziptoany"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: %1
*ImageableArea A5/A5: %2
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
)PPD")
            .arg(area(595, 842), area(420, 595));
    }

    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/pelko-cups-XXXXXX")};
    QString cupsd_, lpadmin_, socket_, reason_;
    QProcess cupsdProcess_;
    bool running_ = false;
};

}  // namespace printtest
