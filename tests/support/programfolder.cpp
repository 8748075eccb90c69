#include "support/programfolder.h"

#include "app/allschemas.h"
#include "platform/schema/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

ProgramFolder::ProgramFolder(bool createDatabases) : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
    if (createDatabases) {
        app::declareAllTables();
        schema::ensureAll();
    }
}

ProgramFolder::~ProgramFolder()
{
    QDir::setCurrent(previous_);
}

void ProgramFolder::write(const QString& name, const QByteArray& content) const
{
    QFileInfo fi(file(name));
    QDir().mkpath(fi.absolutePath());
    QFile f(fi.absoluteFilePath());
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

}  // namespace testsupport
