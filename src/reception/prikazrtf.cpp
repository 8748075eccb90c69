#include "reception/prikazrtf.h"

#include "core/viewers/viewers.h"
#include "platform/ui/controls.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace reception {

PELKO_REGISTER_WINDOW(prikazrtf);

prikazrtf::prikazrtf() : ui::Window(QStringLiteral("prikazrtf"))
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    rt1 = ui::make<ui::RichTextView>(this, QStringLiteral("rt1"));
    rt1->setReadOnly(true);
    root->addWidget(rt1);
    setFixedSize(ui::twipsToPixels(15240), ui::twipsToPixels(11010));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool prikazrtf::onKeyPreview(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        // The text goes to the word processor for printing.
        if (rt1->saveRtf(QStringLiteral("Temp.rtf"))) core::openInWordPad(QStringLiteral("Temp.rtf"));
        return true;
    }
    return false;
}

bool prikazrtf::onCloseRequest()
{
    back();
    ui::unload(this);
    return true;
}

void prikazrtf::back()
{
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

}  // namespace reception
