// The message channel to the companion: texts and their limits, the receiver window
// KovraReceive with its log and its dispatch by endings.
#include "core/companion/channel.h"
#include "core/companion/dispatch.h"
#include "core/companion/kovrareceive.h"
#include "platform/paths.h"
#include "platform/ui/registry.h"
#include "support/companionstandin.h"
#include "support/companionwindows.h"
#include "support/programfolder.h"
#include "support/windowdriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalSocket>
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace core;
using namespace core::companion;

namespace {

TEST(CompanionTexts, OutgoingTextsAreTrimmedZeroEndedAndLimited)
{
    // Blank or empty text gives nothing to send.
    EXPECT_FALSE(outgoingData("   "));
    EXPECT_FALSE(outgoingData(""));
    const auto echo = outgoingData("12|CWS_Echo|11|1");
    ASSERT_TRUE(echo);
    // "12|CWS_Echo|11|1" is 16 characters; the appended zero byte makes 17.
    EXPECT_EQ(echo->size(), 17);
    EXPECT_EQ(echo->back(), '\0');
    // Surrounding spaces are trimmed before the zero byte is added.
    EXPECT_EQ(*outgoingData("  5|IO_Storno  "), QByteArray("5|IO_Storno", 12));
    // Windows-1250: one byte per Croatian letter.
    EXPECT_EQ(*outgoingData("CertificateUpdate|Čđž"), QByteArray("CertificateUpdate|\xC8\xF0\x9E", 22));
    // 254 characters plus the zero make 255 bytes, the largest accepted; 255 characters are
    // refused.
    EXPECT_EQ(outgoingData(QString(254, 'a'))->size(), 255);
    EXPECT_FALSE(outgoingData(QString(255, 'a')));
    EXPECT_FALSE(outgoingData(QString(5000, 'a')));
    // Traced: kind 3 as four little-endian bytes, length 2 as four little-endian bytes, then the
    // payload bytes of "ab".
    EXPECT_EQ(encodeMessage(3, "ab").toHex(), "030000000200000061" "62");
}

TEST(CompanionTexts, IncomingTextsAreCutAtTheirZeroAndLimited)
{
    // Text stops at the first zero byte; anything after it is dropped.
    EXPECT_EQ(*incomingText(QByteArray("7|IO_Storno\0garbage", 19)), "7|IO_Storno");
    // Data without a zero is taken whole.
    EXPECT_EQ(*incomingText(QByteArray("bez nule")), "bez nule");
    EXPECT_EQ(*incomingText(QByteArray("\xC8" "a\0", 3)), "Ča");
    // 254 bytes plus a zero, 255 in all, is the longest accepted.
    EXPECT_EQ(*incomingText(QByteArray(254, 'a') + '\0'), QString(254, 'a'));
    EXPECT_FALSE(incomingText(QByteArray(255, 'a')));  // fills the buffer without a zero
    EXPECT_FALSE(incomingText(QByteArray(256, 'a')));
    // 256 bytes are refused even though a zero is present, so the total length counts too.
    EXPECT_FALSE(incomingText(QByteArray(254, 'a') + QByteArray(2, '\0')));
}

TEST(CompanionDispatch, EndingsChooseTheWaitingWindow)
{
    using Calls = std::vector<WindowCall>;
    // Each call names a window and the method invoked on it.
    const WindowCall police{"sudjelpac", "provjerapolice"}, autoriz{"sudjelpac", "provjerautoriz"},
        storno{"sudjelpac", "provjerastorno"}, upload{"razmjenaportal", "provjeraporuka"},
        lastZip{"razmjenaportal", "provporlz"}, echo{"razmjenaportal", "provecho"},
        list{"razmjenaportal", "osvjezilistuobrade"}, result{"razmjenaportal", "otvoriizabrani"};
    struct Case {
        QString text;
        bool main;
        Calls expected;
    };
    // "IO_Storno" reaches its window only on the main computer, "ReceptHRV" never does, and the
    // CWS endings go to the portal window on either kind of computer.
    const std::vector<Case> cases{
        {"5|IO_Storno", true, {storno}},
        {"5|IO_Storno", false, {}},
        {"12|IO_DohvatiOthers", true, {police}},
        {"12|IO_Autorizacija|3|1", true, {}},  // the ending counts, not the inside
        {"IO_Autorizacija", true, {autoriz}},
        {"1|ReceptHRV", true, {}},
        {"1|ReceptHRV", false, {}},
        {"4|CWS_Upload", false, {upload}},
        {"4|CWS_Upload", true, {upload}},
        {"4|CWS_ListaPacijenataLastZip", false, {lastZip}},
        {"4|CWS_ListaRezultataObradeList", true, {list}},
        {"4|CWS_RezultatObrade", false, {result}},
        {"9|CWS_Echo", false, {echo}},
        {"9|cws_echo", false, {}},  // letter case counts
        {"Echo", false, {}},         // shorter than the ending
        {"", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(callsForText(c.text, c.main), c.expected) << c.text.toStdString() << " main " << c.main;
}

class ReceiverTest : public testsupport::WaitingWindowsTest {
protected:
    // Delivers raw data to the receiver as the companion would, and gives the
    // receiver's result (nothing when the connection was dropped).
    std::optional<qint32> deliver(const QByteArray& wire)
    {
        // The receiver runs in this process, so events are pumped while waiting; without that it
        // would never read or answer.
        QLocalSocket s;
        s.connectToServer(channels.receiver());
        if (!s.waitForConnected(1000))
            return std::nullopt;
        s.write(wire);
        s.flush();
        QDeadlineTimer deadline(5000);
        // Waits up to five seconds for the four reply bytes, and stops early if the receiver drops
        // the connection.
        while (s.bytesAvailable() < 4 && s.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            s.waitForReadyRead(5);
        }
        if (s.bytesAvailable() < 4)
            return std::nullopt;
        const QByteArray r = s.read(4);
        // The reply is read little-endian: bytes 01 00 00 00 give 1.
        return qint32(quint8(r[0]) | quint8(r[1]) << 8 | quint8(r[2]) << 16 | quint8(r[3]) << 24);
    }
    std::optional<qint32> deliverText(const QString& text)
    {
        // Dereferences without a check, so callers pass a non-blank text of at most 254
        // characters.
        return deliver(encodeMessage(textDataKind, *outgoingData(text)));
    }

    testsupport::ProgramFolder folder{false};
    // Built from folder, which is declared before it and so is constructed first.
    testsupport::CompanionChannels channels{folder};
};

TEST_F(ReceiverTest, EveryTextIsLoggedAndHandedToItsWindow)
{
    KovraReceive* r = ui::window<KovraReceive>();
    // The window starts receiving on first access while staying hidden.
    EXPECT_TRUE(r->isReceiving());
    EXPECT_FALSE(r->isVisible());

    // The main-computer flag decides whether "IO_Storno" reaches its window.
    paths::testing::setMainComputer(true);
    EXPECT_EQ(deliverText("5|IO_Storno"), 1);
    EXPECT_EQ(coPayment->calls, QStringList{"provjerastorno"});

    paths::testing::setMainComputer(false);
    EXPECT_EQ(deliverText("6|IO_Storno"), 1);
    EXPECT_EQ(deliverText("7|ReceptHRV"), 1);
    EXPECT_EQ(coPayment->calls, QStringList{"provjerastorno"});  // only logged
    // The "ReceptHRV" text is logged but dispatched nowhere.
    EXPECT_TRUE(portal->calls.isEmpty());

    EXPECT_EQ(deliverText("8|CWS_ListaPacijenataLastZip"), 1);
    EXPECT_EQ(deliverText("9|CWS_RezultatObrade"), 1);
    EXPECT_EQ(portal->calls, (QStringList{"provporlz", "otvoriizabrani"}));
    // The log keeps every text in arrival order, dispatched or not.
    EXPECT_EQ(log(), (QStringList{"5|IO_Storno", "6|IO_Storno", "7|ReceptHRV", "8|CWS_ListaPacijenataLastZip",
                                  "9|CWS_RezultatObrade"}));
}

TEST_F(ReceiverTest, TheWaitingWindowIsLoadedWhenItIsNotThere)
{
    // After unloading, events are processed so the unload completes; registering the class lets
    // the receiver load the window again by name.
    ui::unload(portal);
    testsupport::processEvents();
    ui::registerWindow<testsupport::razmjenaportal>("razmjenaportal");
    ui::window<KovraReceive>();
    EXPECT_EQ(deliverText("3|CWS_Echo"), 1);
    auto* fresh = ui::loadedWindow<testsupport::razmjenaportal>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->calls, QStringList{"provecho"});
    // The freshly loaded window handles the call without being shown.
    EXPECT_FALSE(fresh->isVisible());
}

TEST_F(ReceiverTest, TooLongOrBrokenMessagesAreRefusedWithoutHarm)
{
    ui::window<KovraReceive>();
    // 300 bytes with a zero are too long and 255 bytes lack a zero; both get reply 0.
    EXPECT_EQ(deliver(encodeMessage(textDataKind, QByteArray(300, 'x') + '\0')), 0);
    EXPECT_EQ(deliver(encodeMessage(textDataKind, QByteArray(255, 'x'))), 0);
    // A length far beyond any text: the connection is dropped unread.
    QByteArray huge = encodeMessage(textDataKind, {});
    // Bytes 4 to 6 are the low three bytes of the length field after the 4-byte kind, so the
    // length becomes at least 0xFFFFFF.
    huge[4] = '\xFF';
    huge[5] = '\xFF';
    huge[6] = '\xFF';
    EXPECT_EQ(deliver(huge), std::nullopt);
    // Refused and dropped messages are not logged.
    EXPECT_TRUE(log().isEmpty());

    // The receiver still works: a message in two pieces, then a second one on the
    // same connection.
    QLocalSocket s;
    s.connectToServer(channels.receiver());
    ASSERT_TRUE(s.waitForConnected(1000));
    const QByteArray first = encodeMessage(textDataKind, QByteArray("1|CWS_Echo", 11));
    // The first write stops two bytes into the length field, so the receiver has to hold a partial
    // header until the rest comes.
    s.write(first.left(6));
    s.flush();
    testsupport::processEvents();
    s.write(first.mid(6) + encodeMessage(textDataKind, QByteArray("2|CWS_Upload", 13)));
    s.flush();
    QDeadlineTimer deadline(5000);
    while (s.bytesAvailable() < 8 && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        s.waitForReadyRead(5);
    }
    // Two replies of 1, one for each message, in order.
    EXPECT_EQ(s.readAll().toHex(), "0100000001000000");
    EXPECT_EQ(log(), (QStringList{"1|CWS_Echo", "2|CWS_Upload"}));
    EXPECT_EQ(portal->calls, (QStringList{"provecho", "provjeraporuka"}));
}

TEST_F(ReceiverTest, UnloadingStopsReceivingAndTheNextSendLoadsAFreshLog)
{
    ui::window<KovraReceive>();
    EXPECT_EQ(deliverText("1|CWS_Echo"), 1);
    EXPECT_EQ(log().size(), 1);

    unloadKovraReceive();  // the portal window's back action
    EXPECT_EQ(ui::loadedWindow<KovraReceive>(), nullptr);
    EXPECT_EQ(deliverText("2|CWS_Echo"), std::nullopt);  // nobody listens
    EXPECT_EQ(portal->calls.size(), 1);

    // No companion here: the send goes nowhere, at once and without a word.
    QElapsedTimer t;
    t.start();
    // With no companion the send must return within two seconds; it also loads a new receiver
    // whose log starts empty.
    posaljikovra("3|CWS_Echo|2|1");
    EXPECT_LT(t.elapsed(), 2000);
    ASSERT_NE(ui::loadedWindow<KovraReceive>(), nullptr);
    EXPECT_TRUE(log().isEmpty());
    // The new receiver answers on the same channel.
    EXPECT_EQ(deliverText("4|CWS_Echo"), 1);
    EXPECT_EQ(log(), QStringList{"4|CWS_Echo"});
}

TEST_F(ReceiverTest, ALiveReceiverIsNeverTakenOverByASecondLoad)
{
    // Another copy of the program already receives on the channel.
    QStringList firstGot;
    MessageServer first([&firstGot](quint32, const QByteArray& data) {
        firstGot << *incomingText(data);
        return 7;
    });
    ASSERT_TRUE(first.listen(channels.receiver()));

    testsupport::ScriptedDialogs dlg;
    // Answers the one expected message box with Ok.
    dlg.message(ui::Answer::Ok);
    KovraReceive* r = ui::window<KovraReceive>();
    // The new window does not take over the live channel and reports it once.
    EXPECT_FALSE(r->isReceiving());
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_TRUE(dlg.messages()[0].startsWith("Primanje poruka programa Kovra nije pokrenuto: kanal "
                                             + channels.receiver() + " već koristi drugi program"));
    EXPECT_EQ(deliverText("1|CWS_Echo"), 7);
    // Unloading the idle window leaves the other listener's socket file and service in place.
    unloadKovraReceive();
    testsupport::processEvents();
    EXPECT_TRUE(QFileInfo::exists(channels.receiver()));
    EXPECT_EQ(deliverText("2|CWS_Echo"), 7);
    EXPECT_EQ(firstGot, (QStringList{"1|CWS_Echo", "2|CWS_Echo"}));
    // No text reached the portal window, since this program never received any.
    EXPECT_TRUE(portal->calls.isEmpty());

    // A socket file that nobody listens on any more (a program that ended) is replaced.
    first.close();
    const QByteArray path = QFile::encodeName(channels.receiver());
    // A socket bound to the path and closed without listening leaves a file that accepts no
    // connection.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zero-filled and the path is strictly shorter than sun_path, so the copied
    // path stays zero-ended.
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(channels.receiver()));
    // A new load replaces the stale file and receives.
    EXPECT_TRUE(ui::window<KovraReceive>()->isReceiving());
    EXPECT_EQ(deliverText("3|CWS_Echo"), 1);
    EXPECT_EQ(log(), QStringList{"3|CWS_Echo"});
}

// The channels lie in the user's own runtime folder: a listener of another user under
// the companion's name in the shared temporary folder hears nothing, and the program
// and the companion stand-in meet under the plain names.
class ChannelPlaceTest : public testsupport::WaitingWindowsTest {
protected:
    void SetUp() override
    {
        WaitingWindowsTest::SetUp();
        // Records whether each variable was set as well as its value, so TearDown can unset a
        // variable that was absent instead of leaving it empty.
        tmpWasSet = qEnvironmentVariableIsSet("TMPDIR");
        runtimeWasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        previousTmp = qgetenv("TMPDIR");
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        // Points the shared temporary folder and the user's runtime folder at two test
        // directories.
        qputenv("TMPDIR", sharedTemp.path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        previousReceiver = receiverChannel();
        previousCompanion = companionChannel();
        // Plain channel names, so channelPath has to place them in a folder.
        setChannelNames(QStringLiteral("KovraReceive"), QStringLiteral("KovraMainForm"));
    }
    void TearDown() override
    {
        WaitingWindowsTest::TearDown();
        setChannelNames(previousReceiver, previousCompanion);
        if (tmpWasSet) qputenv("TMPDIR", previousTmp);
        else qunsetenv("TMPDIR");
        if (runtimeWasSet) qputenv("XDG_RUNTIME_DIR", previousRuntime);
        else qunsetenv("XDG_RUNTIME_DIR");
    }
    // Both directories are removed when the fixture is destroyed.
    QTemporaryDir sharedTemp, runtime;
    testsupport::ProgramFolder folder{false};
    QByteArray previousTmp, previousRuntime;
    bool tmpWasSet = false, runtimeWasSet = false;
    QString previousReceiver, previousCompanion;
};

TEST_F(ChannelPlaceTest, AnotherUsersListenerInTheSharedFolderReceivesNothing)
{
    // Confirms Qt now takes its temporary folder from TMPDIR.
    ASSERT_EQ(QDir::tempPath(), QDir::cleanPath(sharedTemp.path()));
    QLocalServer intruder;
    // Lets any user connect, as a listener set up by another user would.
    intruder.setSocketOptions(QLocalServer::WorldAccessOption);
    ASSERT_TRUE(intruder.listen(QStringLiteral("KovraMainForm")));  // the plain name, as Qt places it
    ASSERT_TRUE(QFileInfo::exists(sharedTemp.filePath(QStringLiteral("KovraMainForm"))));

    // A plain name goes into the runtime folder; an absolute path is returned unchanged.
    EXPECT_EQ(channelPath(QStringLiteral("KovraMainForm")), QDir(runtime.path()).filePath("KovraMainForm"));
    EXPECT_EQ(channelPath(QStringLiteral("/x/y")), "/x/y");

    // No companion: the doctor's code goes nowhere.
    posaljikovra(QStringLiteral("12|CWS_Echo|1234567"));
    testsupport::processEvents();
    // The listener in the shared folder never gets a connection.
    EXPECT_FALSE(intruder.waitForNewConnection(0));
    EXPECT_FALSE(intruder.hasPendingConnections());
    // The receiver's socket was created in the runtime folder, not in the shared one.
    EXPECT_TRUE(QFileInfo::exists(runtime.filePath(QStringLiteral("KovraReceive"))));
    EXPECT_FALSE(QFileInfo::exists(sharedTemp.filePath(QStringLiteral("KovraReceive"))));

    // The stand-in on its plain names is found there.
    testsupport::CompanionStandIn kovra(folder, R"({"rules": []})", {.defaultChannels = true});
    ASSERT_TRUE(kovra.isReady());
    posaljikovra(QStringLiteral("13|CWS_Echo|1234567"));
    EXPECT_TRUE(kovra.waitForLine(QStringLiteral("received "), 60000));
    // Even with a companion present, nothing goes to the shared folder.
    EXPECT_FALSE(intruder.waitForNewConnection(0));
}

}  // namespace
