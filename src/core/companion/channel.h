#pragma once
// The local message channel between this program and the companion. The program
// listens on the channel "KovraReceive" and sends to "KovraMainForm". A message is
// one copy-data record: a data kind (3 for texts) and the data, a Windows-1250 text
// of at most 254 characters with its terminating zero byte. The receiver answers
// every message with a 32-bit result, and the sender waits for it: while it waits,
// it keeps handling the messages that arrive on its own channel, so a reply can be
// handled before the send has returned.
//
// On the wire a message is the kind and the data length (little-endian 32-bit
// each) followed by the data; the result is a little-endian 32-bit number.
#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLocalSocket;

namespace core::companion {

constexpr quint32 textDataKind = 3;
// The longest text either side takes, in bytes without the terminating zero.
constexpr int maxTextBytes = 254;
// The receiving buffer: the text and its zero.
constexpr int bufferBytes = maxTextBytes + 1;

// The channel names. Tests and the companion stand-in change them (a full path
// names a socket file in that place).
QString receiverChannel();   // "KovraReceive"
QString companionChannel();  // "KovraMainForm"
void setChannelNames(const QString& receiver, const QString& companion);
// The socket file of a channel. A plain name lies in the user's runtime folder,
// which only the user can enter, so that no other user can listen on the
// companion's name or send to the program; a full path stays as it is. Empty when
// there is no such folder.
QString channelPath(const QString& channel);

// The data of an outgoing text: blanks trimmed at both ends, Windows-1250, a zero
// byte after it. Nothing when the text is blank or longer than maxTextBytes.
std::optional<QByteArray> outgoingData(const QString& text);
// The text of incoming data: cut before its first zero byte. Nothing (refused) when
// the data are longer than the buffer or fill it without a zero.
std::optional<QString> incomingText(const QByteArray& data);

// One message on the wire.
QByteArray encodeMessage(quint32 kind, const QByteArray& data);

// Sends one message to a channel and waits for the receiver's result, at most
// timeoutMs. whileWaiting runs again and again during the wait (the program's own
// receiver handles its incoming messages there). Nothing when no one listens on the
// channel, the receiver went away, or the time ran out.
std::optional<qint32> sendMessage(const QString& channel, quint32 kind, const QByteArray& data,
                                  const std::function<void()>& whileWaiting = {}, int timeoutMs = 10000);
constexpr int defaultSendTimeoutMs = 10000;

// The listening side of a channel. Every complete message goes to the handler,
// whose result is written back to the sender.
class MessageServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<qint32(quint32 kind, const QByteArray& data)>;
    explicit MessageServer(Handler handler, QObject* parent = nullptr);
    ~MessageServer() override;

    // Starts listening; a stale socket left by a program that ended is replaced,
    // one that someone still listens on is never taken over nor removed. False
    // when listening failed.
    bool listen(const QString& channel);
    void close();
    bool isListening() const { return server_.isListening(); }

    // Takes the connections and messages waiting now, without the event loop (for a
    // sender that waits for its result).
    void pump();

    // Messages longer than this are not read: the connection is dropped.
    static constexpr int maxMessageBytes = 64 * 1024;

private:
    void accept();
    void readFrom(QLocalSocket* socket);
    void forget(QLocalSocket* socket);

    Handler handler_;
    QLocalServer server_;
    QHash<QLocalSocket*, QByteArray> buffers_;
};

}  // namespace core::companion
