/*
 * Makes the temporary folder the current one and points both companion channels at socket files
 * inside it, creating the databases when asked; the destructor puts back the folder and channel
 * names captured in the initializer list.
 */
#include "support/programfolder.h"

#include "app/allschemas.h"
#include "core/companion/channel.h"
#include "platform/schema/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

ProgramFolder::ProgramFolder(bool createDatabases)
    : previous_(QDir::currentPath()),
      previousReceiver_(core::companion::receiverChannel()),
      previousCompanion_(core::companion::companionChannel())
{
    QDir::setCurrent(dir_.path());
    core::companion::setChannelNames(file(QStringLiteral("KovraReceive")), file(QStringLiteral("KovraMainForm")));
    if (createDatabases) {
        app::declareAllTables();
        schema::ensureAll();
    }
}

ProgramFolder::~ProgramFolder()
{
    core::companion::setChannelNames(previousReceiver_, previousCompanion_);
    QDir::setCurrent(previous_);
}

void ProgramFolder::write(const QString& name, const QByteArray& content) const
{
    QFileInfo fi(file(name));
    // A name with subfolders, such as "a/b.txt", gets them created first; when the file cannot be
    // opened, nothing is written and no failure is reported.
    QDir().mkpath(fi.absolutePath());
    QFile f(fi.absoluteFilePath());
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

}  // namespace testsupport
