/*
 * A window that lists the files of the current folder ending in .unl or in .unx, the ending lists
 * get when put aside after import. A double-clicked entry's name is handed to core::openInWordPad,
 * and its menu item shows the "popispac" window and hides this one.
 */
#include "portal/pregdownload.h"

#include "core/viewers/viewers.h"
#include "platform/ui/controls.h"
#include "platform/ui/registry.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace portal {

pregdownload::pregdownload() : ui::Window(QStringLiteral("pregdownload"))
{
    setWindowTitle(QStringLiteral("Pregled fajlova downloadanih s HZZO portala"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    resize(ui::twipsToPixels(5745), ui::twipsToPixels(10710));
    // The window has no keys of its own: Esc does nothing here.
    setEscRunsBack(false);
    auto* box = new QVBoxLayout(this);
    box->setMenuBar(menuBar());
    // Narrower than the window and centred, with the hint label below it.
    File1 = ui::make<QListWidget>(this, QStringLiteral("File1"));
    File1->setFixedWidth(ui::twipsToPixels(3615));
    box->addWidget(File1, 1, Qt::AlignHCenter);
    box->addWidget(ui::make<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Fajl se otvara dvoklikom.")), 0,
                   Qt::AlignHCenter);
    connect(File1, &QListWidget::itemDoubleClicked, this, &pregdownload::open);
    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    connect(back, &QAction::triggered, this, &pregdownload::back);
}

// Only files are listed, sorted by name without regard to case.
void pregdownload::onLoad()
{
    // The list is read once: files received later show at the next start.
    File1->addItems(QDir::current().entryList({QStringLiteral("*.unl"), QStringLiteral("*.unx")}, QDir::Files,
                                              QDir::Name | QDir::IgnoreCase));
}

void pregdownload::open(QListWidgetItem* item)
{
    // A null item passes an empty name.
    core::openInWordPad(item ? item->text() : QString());
}

void pregdownload::back()
{
    if (ui::Window* list = ui::windowByName(QStringLiteral("popispac"))) list->showWindow();
    hideWindow();
}

}  // namespace portal
