// The dental doctors by their insurer code. The national list is not shipped: a new
// Lista.mdb gets a small demo set.
#include "insurance/schema_insurerinfo.h"

#include "platform/schema/schema.h"

#include <QDebug>
#include <QFileInfo>

namespace insurance {

using namespace schema;

void declareInsurerInfoTables()
{
    Table t{"Lista.mdb", "Stomatolozi", {text("SifraDr"), text("Ime"), text("Prezime")},
            {"CREATE UNIQUE INDEX Stomatolozi_SifraDr ON Stomatolozi(SifraDr)"},
            [](db::Database& d) {
                const QString path = QStringLiteral(":/data/demo/Stomatolozi.tsv");
                if (QFileInfo::exists(path))
                    loadRows(d, QStringLiteral("Stomatolozi"), path);
                else
                    qWarning("Demo data %s not found; table Stomatolozi stays empty", qPrintable(path));
            }};
    t.referenceList = true;
    declare(std::move(t));
}

}  // namespace insurance
