#include "core/schema.h"
#include "platform/schema/schema.h"

#include <QDir>
#include <QFileInfo>

namespace core {

namespace {

// The layouts of the printed documents: one data file per document in
// data/layouts/, built into the program as resources and named like the document
// ("Rp.tsv" is the layout table "Rp"), with the columns A0 to A8 in the first line.
QString layoutFolder()
{
    return QStringLiteral(":/data/layouts");
}

schema::Table layoutTable(const QString& name, const QString& dataFile)
{
    using namespace schema;
    Table t;
    t.database = QStringLiteral("Lista.mdb");
    t.name = name;
    t.columns = {long_("A0"),    integer("A1"), double_("A2"), double_("A3"), double_("A4"),
                 double_("A5"), double_("A6"), text("A7", 255), text("A8", 50)};
    t.seed = [name, dataFile](db::Database& d) { loadRows(d, name, dataFile); };
    return t;
}

}  // namespace

void declarePrintTables()
{
    const QDir dir(layoutFolder());
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files)
        schema::declare(layoutTable(f.completeBaseName(), f.absoluteFilePath()));
}

}  // namespace core
