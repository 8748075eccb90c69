/*
 * Implements the hidden KovraReceive window, which owns the MessageServer of the receiver channel
 * while it is loaded. onLoad opens the channel and hides the window. receive is called by the
 * server for each message: it logs the text in List1 and dispatches it through callsForText.
 * posaljikovra sends a text and pumps the server while it waits, so a reply that arrives before
 * the send returns is still taken. The free functions reach the registered instance through the ui
 * registry.
 */
#include "core/companion/kovrareceive.h"

#include "core/companion/dispatch.h"
#include "platform/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QVBoxLayout>

namespace core {

PELKO_REGISTER_WINDOW(KovraReceive);

KovraReceive::KovraReceive() : ui::Window(QStringLiteral("KovraReceive"))
{
    setWindowTitle(QStringLiteral("KovraReceive"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    List1 = ui::make<QListWidget>(this, QStringLiteral("List1"));
    layout->addWidget(List1);
}

KovraReceive::~KovraReceive() = default;

void KovraReceive::onLoad()
{
    // The handler captures this. The server is owned by server_, so it is destroyed together with
    // the window whose receive it calls.
    server_ = std::make_unique<companion::MessageServer>(
        [this](quint32 kind, const QByteArray& data) { return receive(kind, data); });
    // When another running program holds the channel, the window stays loaded but does not receive
    // anything, and isReceiving reports false.
    if (!server_->listen(companion::receiverChannel()))
        ui::msg(QStringLiteral("Primanje poruka programa Kovra nije pokrenuto: kanal %1 već koristi drugi "
                               "program ili mu se ne može pristupiti.\n\nOdgovori Kovre neće stizati dok se "
                               "taj program ne zatvori. Zatvorite drugu kopiju programa i pokušajte ponovno.")
                    .arg(companion::channelPath(companion::receiverChannel())),
                QString(), ui::Icon::Warning);
    hide();
}

void KovraReceive::onUnload()
{
    if (server_)
        server_->close();
}

bool KovraReceive::isReceiving() const
{
    return server_ && server_->isListening();
}

void KovraReceive::posaljikovra(const QString& txtstring)
{
    const std::optional<QByteArray> data = companion::outgoingData(txtstring);
    if (!data)
        return;
    // The receiver is kept by a guarded pointer: a reply handled during the wait may
    // unload this window (it is deleted only later, by the event loop).
    QPointer<KovraReceive> self(this);
    // The result is discarded: no listener, a lost receiver and a timeout all look the same to the
    // caller.
    companion::sendMessage(companion::companionChannel(), companion::textDataKind, *data, [self] {
        if (self && self->server_)
            self->server_->pump();
    });
}

qint32 KovraReceive::receive(quint32 /*kind*/, const QByteArray& data)
{
    const std::optional<QString> text = companion::incomingText(data);
    // The reply 0 tells the sender that the text was refused; nothing is logged or dispatched.
    if (!text) {
        qWarning("KovraReceive: a message of %lld bytes refused: at most %d characters fit",
                 qlonglong(data.size()), companion::maxTextBytes);
        return 0;
    }
    // The text is logged before it is dispatched, so it is in List1 before any window procedure
    // runs.
    List1->addItem(*text);
    for (const companion::WindowCall& call : companion::callsForText(*text, paths::isMainComputer()))
        companion::callWindowProcedure(call);
    return 1;
}

void posaljikovra(const QString& text)
{
    ui::window<KovraReceive>()->posaljikovra(text);
}

void unloadKovraReceive()
{
    ui::unload<KovraReceive>();
}

}  // namespace core
