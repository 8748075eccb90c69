#pragma once
// The hidden window KovraReceive: it sends texts to the companion (posaljikovra),
// receives the companion's texts on the channel "KovraReceive", keeps them as lines
// of its list box List1 and hands each to the window waiting for it.
//
// Loading and unloading: the first posaljikovra after start or after an unload loads
// it (the portal window also loads it when activated); the back actions of the
// co-payment, portal and capitation windows unload it, which stops the receiving and
// discards the log. It is never shown.
#include "core/companion/channel.h"
#include "platform/ui/window.h"

#include <QListWidget>
#include <memory>

namespace core {

class KovraReceive : public ui::Window {
    Q_OBJECT
public:
    KovraReceive();
    ~KovraReceive() override;

    // Sends a text to the companion's window and waits until the companion has
    // handled it; replies that come meanwhile are handled at once. A blank text is
    // not sent; with no companion, or a text longer than 254 characters, nothing is
    // sent and nothing is said.
    void posaljikovra(const QString& txtstring);

    // Whether the receiving channel is open.
    bool isReceiving() const;

    // The receiving side of one message: logs the text and calls the waiting
    // window's procedure. The result goes back to the sender: 1 taken, 0 refused.
    qint32 receive(quint32 kind, const QByteArray& data);

    QListWidget* List1 = nullptr;

protected:
    void onLoad() override;
    void onUnload() override;

private:
    std::unique_ptr<companion::MessageServer> server_;
};

// posaljikovra of the one KovraReceive, loading it when needed.
void posaljikovra(const QString& text);
// Unloads KovraReceive when it is loaded (the back actions of the waiting windows).
void unloadKovraReceive();

}  // namespace core
