/*
 * Carries framed messages between this program and its companion over local sockets. A frame is a
 * 4-byte little-endian kind, a 4-byte little-endian length and the data; the reply is a 4-byte
 * little-endian result. sendMessage connects, writes one frame and waits for the reply.
 * MessageServer keeps a byte buffer for each accepted connection, hands every complete frame to
 * its handler and writes the handler's result back. outgoingData and incomingText turn text into
 * Windows-1250 bytes ending in a zero byte and back. pump lets the server make progress without
 * the event loop, for example from a sender's whileWaiting callback.
 */
#include "core/companion/channel.h"

#include "platform/codec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

namespace core::companion {

namespace {

// Relative names are resolved under the runtime folder by channelPath; setChannelNames replaces
// both.
QString receiverName = QStringLiteral("KovraReceive");
QString companionName = QStringLiteral("KovraMainForm");

// The header is the kind followed by the length.
constexpr int headerBytes = 8;

QByteArray le32(quint32 v)
{
    QByteArray b(4, Qt::Uninitialized);
    // Little-endian on every host, so both ends agree whatever the processor.
    qToLittleEndian(v, b.data());
    return b;
}

quint32 readLe32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// Blanks only, as the old Trim removed them; other white space stays.
QString trimBlanks(const QString& s)
{
    // Only spaces are removed: "  ab\t " gives "ab\t".
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

}  // namespace

QString receiverChannel() { return receiverName; }
QString companionChannel() { return companionName; }

void setChannelNames(const QString& receiver, const QString& companion)
{
    receiverName = receiver;
    companionName = companion;
}

QString channelPath(const QString& channel)
{
    if (QDir::isAbsolutePath(channel))
        return channel;
    // Asked once for each setting of the environment: without XDG_RUNTIME_DIR the
    // answer comes with a warning every time.
    static QByteArray askedFor;
    static QString folder;
    // The folder is asked for again when either variable changes, when no folder was found yet, or
    // when the folder has disappeared.
    const QByteArray setting = qgetenv("XDG_RUNTIME_DIR") + '\n' + qgetenv("TMPDIR");
    if (folder.isEmpty() || setting != askedFor || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        askedFor = setting;
    }
    // Without a runtime folder the path is empty, and both sending and listening fail.
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(channel);
}

std::optional<QByteArray> outgoingData(const QString& text)
{
    const QString t = trimBlanks(text);
    if (t.isEmpty())
        return std::nullopt;
    QByteArray bytes = codec::toWin1250(t);
    // The limit is checked before the zero byte is appended, so the data sent is at most
    // maxTextBytes + 1 bytes.
    if (bytes.size() > maxTextBytes) {
        qWarning("Companion message of %lld characters not sent: at most %d fit", qlonglong(bytes.size()),
                 maxTextBytes);
        return std::nullopt;
    }
    bytes.append('\0');
    return bytes;
}

std::optional<QString> incomingText(const QByteArray& data)
{
    // Data larger than the buffer is refused, and data that fills the buffer exactly with no zero
    // byte has no terminator and is refused too; shorter data without a zero byte is decoded
    // whole.
    if (data.size() > bufferBytes)
        return std::nullopt;
    const qsizetype zero = data.indexOf('\0');
    if (zero < 0 && data.size() == bufferBytes)
        return std::nullopt;
    return codec::fromWin1250(zero < 0 ? data : data.left(zero));
}

QByteArray encodeMessage(quint32 kind, const QByteArray& data)
{
    // Kind 3 with 5 data bytes gives 03 00 00 00 05 00 00 00 followed by the data, 13 bytes in
    // all.
    return le32(kind) + le32(quint32(data.size())) + data;
}

std::optional<qint32> sendMessage(const QString& channel, quint32 kind, const QByteArray& data,
                                  const std::function<void()>& whileWaiting, int timeoutMs)
{
    const QString path = channelPath(channel);
    if (path.isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(path);
    // The connection wait is one second, separate from timeoutMs, which covers only the reply.
    if (!socket.waitForConnected(1000))
        return std::nullopt;
    socket.write(encodeMessage(kind, data));
    socket.flush();

    QElapsedTimer clock;
    clock.start();
    // The loop polls in 2 ms steps and calls whileWaiting each round, so the caller can keep
    // serving its own channel. It gives up when the peer disconnects or timeoutMs has passed.
    while (socket.bytesAvailable() < 4) {
        if (socket.state() != QLocalSocket::ConnectedState || clock.elapsed() > timeoutMs)
            return std::nullopt;
        if (whileWaiting)
            whileWaiting();
        socket.waitForReadyRead(2);
    }
    char result[4];
    socket.read(result, 4);
    socket.disconnectFromServer();
    // The four bytes are read as a signed value, so ff ff ff ff gives -1.
    return qint32(readLe32(result));
}

MessageServer::MessageServer(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler))
{
    // Only the user's own programs reach the channel: its folder is the user's own.
    // (No access options: with them the socket would be made elsewhere and moved
    // over the name, replacing a socket that someone still listens on.)
    connect(&server_, &QLocalServer::newConnection, this, &MessageServer::accept);
}

MessageServer::~MessageServer()
{
    // Closing here removes every tracked connection before the object goes away.
    close();
}

bool MessageServer::listen(const QString& channel)
{
    const QString path = channelPath(channel);
    if (path.isEmpty())
        return false;
    if (server_.listen(path))
        return true;
    // Only a name already in use is worth a second attempt; any other error fails.
    if (server_.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Someone still there, or a socket file left behind by a program that ended?
    // Only a socket that refuses every connection is stale.
    QLocalSocket probe;
    probe.connectToServer(path);
    // A socket that accepts a connection has a listener, which must not be replaced.
    if (probe.waitForConnected(2000)) {
        probe.abort();
        return false;
    }
    // The file is removed only when connecting was refused and the path is not a folder, then
    // listening is tried once more.
    if (probe.error() != QLocalSocket::ConnectionRefusedError || QFileInfo(path).isDir())
        return false;
    QFile::remove(path);
    return server_.listen(path);
}

void MessageServer::close()
{
    server_.close();
    // buffers_ is emptied before the aborts, so any readFrom or forget reached during them finds
    // no entry.
    const auto sockets = buffers_.keys();
    buffers_.clear();
    for (QLocalSocket* s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void MessageServer::accept()
{
    // Takes every pending connection, not just one, since one signal may stand for several.
    while (QLocalSocket* s = server_.nextPendingConnection()) {
        buffers_.insert(s, {});
        // The lambdas have this as context, so the connections end when the server object is
        // destroyed.
        connect(s, &QLocalSocket::readyRead, this, [this, s] { readFrom(s); });
        connect(s, &QLocalSocket::disconnected, this, [this, s] { forget(s); });
    }
}

void MessageServer::forget(QLocalSocket* socket)
{
    // Only a socket still tracked is disconnected and deleted, so a second forget for the same
    // socket does nothing.
    if (buffers_.remove(socket)) {
        socket->disconnect(this);
        socket->deleteLater();
    }
}

void MessageServer::readFrom(QLocalSocket* socket)
{
    if (!buffers_.contains(socket))
        return;
    buffers_[socket] += socket->readAll();
    // The handler may end this connection or remove it from buffers_, so the guard and the map are
    // checked again each round.
    QPointer<QLocalSocket> guard(socket);
    for (;;) {
        if (!guard || !buffers_.contains(socket))
            return;
        QByteArray& buffer = buffers_[socket];
        if (buffer.size() < headerBytes)
            return;
        const quint32 kind = readLe32(buffer.constData());
        const quint32 length = readLe32(buffer.constData() + 4);
        // A length over the limit makes the stream untrustworthy, so the connection is dropped
        // instead of buffering it.
        if (length > quint32(maxMessageBytes)) {
            qWarning("Companion channel: a message of %u bytes refused", length);
            socket->abort();
            forget(socket);
            return;
        }
        // An incomplete frame stays in the buffer until more bytes arrive.
        if (buffer.size() < headerBytes + qsizetype(length))
            return;
        // The message leaves the buffer before the handler runs: the handler may wait
        // in a send of its own and read this connection again meanwhile.
        const QByteArray data = buffer.mid(headerBytes, length);
        // The buffer reference is looked up again each round because the handler may change
        // buffers_.
        buffer.remove(0, headerBytes + length);
        const qint32 result = handler_(kind, data);
        if (!guard || !buffers_.contains(socket))
            return;
        // Several frames that arrived together are answered in order, one result each.
        socket->write(le32(quint32(result)));
        socket->flush();
    }
}

void MessageServer::pump()
{
    if (!server_.isListening())
        return;
    // A zero wait picks up pending connections without the event loop and triggers accept through
    // newConnection.
    server_.waitForNewConnection(0);
    // A copy of the keys is iterated because readFrom and forget change buffers_.
    const auto sockets = buffers_.keys();
    for (QLocalSocket* s : sockets) {
        if (!buffers_.contains(s))
            continue;
        QPointer<QLocalSocket> guard(s);
        // A zero wait only pulls in data already there; readFrom runs when bytes are available and
        // the socket still exists.
        if (s->bytesAvailable() == 0)
            s->waitForReadyRead(0);  // emits readyRead when data came
        if (guard && s->bytesAvailable() > 0)
            readFrom(s);
    }
}

}  // namespace core::companion
