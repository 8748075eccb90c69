/*
 * Picks the burner that newBurner hands out, and implements the staging burner that copies the
 * added files into a fresh folder and opens it.
 */
#include "platform/burner.h"

#include "platform/clock.h"
#include "platform/ui/launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace burner {

namespace {
Factory& factory()
{
    static Factory f;
    return f;
}
}  // namespace

std::unique_ptr<CdBurner> newBurner()
{
    // An installed factory wins; an empty one falls back to a staging burner in the temporary
    // folder.
    if (factory()) return factory()();
    return std::make_unique<StagingBurner>();
}

void setFactory(Factory f) { factory() = std::move(f); }

StagingBurner::StagingBurner(QString stagingRoot) : root_(std::move(stagingRoot))
{
    if (root_.isEmpty()) root_ = QDir::tempPath();
}

bool StagingBurner::startBurn(QString* error)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // A new folder for every burn, so that files of an earlier CD never come along.
    const QString stamp = pclock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QDir root(root_);
    QString name = QStringLiteral("Pelko-CD-") + stamp;
    // Two burns in the same second get stamp-2, stamp-3 and so on instead of sharing a folder.
    for (int n = 2; root.exists(name); ++n) name = QStringLiteral("Pelko-CD-%1-%2").arg(stamp).arg(n);
    if (!root.mkpath(name)) return fail(QStringLiteral("Mapa za snimanje CD-a ne može se napraviti: ") + root.filePath(name));
    folder_ = root.filePath(name);
    for (const QString& f : files_) {
        const QString target = QDir(folder_).filePath(QFileInfo(f).fileName());
        // The first file that fails to copy ends the burn, and the folder is not opened.
        if (!QFile::copy(f, target))
            return fail(QStringLiteral("Datoteka %1 ne može se kopirati u mapu za snimanje CD-a %2.").arg(f, folder_));
    }
    ui::launcher().openDocument(folder_);
    return true;
}

}  // namespace burner
