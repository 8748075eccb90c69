#pragma once
// The companion stand-in (tools/kovrastandin) run as a separate process for a test,
// in the test's program folder, on message channels of that folder (so that tests
// running side by side never meet).
//
//   testsupport::ProgramFolder folder;
//   testsupport::CompanionChannels channels(folder);
//   testsupport::CompanionStandIn kovra(folder, R"({"rules": [...]})");
//   ... queue a request ...
//   EXPECT_TRUE(kovra.waitForLine("taken "));
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class ProgramFolder;

// Points the program's channels into the folder for the test's lifetime.
class CompanionChannels {
public:
    explicit CompanionChannels(const ProgramFolder& folder);
    ~CompanionChannels();
    QString receiver() const { return receiver_; }
    QString companion() const { return companion_; }

private:
    QString receiver_, companion_;
    QString previousReceiver_, previousCompanion_;
};

// The stand-in's program file.
QString standInProgram();

class CompanionStandIn {
public:
    struct Options {
        int pollMs = 0;       // 0: the queue is taken only when a message arrives
        int heartbeatMs = 0;  // 0: no heartbeat file
        // The channels under their own names, where the program looks for them by
        // default, in place of the folder's.
        bool defaultChannels = false;
    };
    // Starts the stand-in with the script (JSON text, written into the folder) and
    // waits until it listens.
    CompanionStandIn(const ProgramFolder& folder, const QByteArray& script, Options options);
    CompanionStandIn(const ProgramFolder& folder, const QByteArray& script)
        : CompanionStandIn(folder, script, Options{}) {}
    ~CompanionStandIn();
    CompanionStandIn(const CompanionStandIn&) = delete;
    CompanionStandIn& operator=(const CompanionStandIn&) = delete;

    bool isReady() const { return ready_; }
    // Lines written so far (events are handled while reading).
    QStringList lines();
    // Waits until a line starting with prefix has been written, handling the
    // program's events meanwhile (so that the stand-in's replies are received).
    bool waitForLine(const QString& prefix, int timeoutMs = 60000);
    // The first line so far starting with prefix; empty when none.
    QString line(const QString& prefix);

private:
    void readOutput();
    QProcess process_;
    QByteArray pending_;
    QStringList lines_;
    bool ready_ = false;
};

}  // namespace testsupport
