#include "app/programfolder.h"

#include "app/allschemas.h"
#include "app/demopractice.h"
#include "platform/schema/schema.h"
#include "platform/ui/dialogs.h"

#include <QFile>
#include <exception>

namespace app {

bool openProgramFolder()
{
    try {
        declareAllTables();
        const bool newFolder = !QFile::exists(QStringLiteral("Pelko.mdb"));
        schema::ensureAll();
        if (newFolder)
            fillDemoPractice();
        return true;
    } catch (const std::exception& e) {
        ui::msg(QString::fromUtf8(e.what()), QStringLiteral("Pelko"), ui::Icon::Critical);
        return false;
    }
}

}  // namespace app
