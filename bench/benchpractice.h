#pragma once
// The synthetic practice a benchmark runs on. It is made once in a folder of its
// own ($PELKO_BENCH_PRACTICE, or the benchmark's default) and made again only when
// it is missing or holds another number of patients or visits; its tables are
// brought to the current declarations. The folder becomes the current folder.
#include "../tools/synthpractice/synthpractice.h"

#include "app/allschemas.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"

#include <QDir>
#include <QFile>

namespace benchpractice {

inline QString folder(const QString& defaultFolder)
{
    return qEnvironmentVariableIsSet("PELKO_BENCH_PRACTICE") ? qEnvironmentVariable("PELKO_BENCH_PRACTICE")
                                                             : defaultFolder;
}

inline void use(const QString& folder, int patients, int visits)
{
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    app::declareAllTables();
    bool have = false;
    if (QFile::exists("Pelko.mdb")) {
        db::Database d("Pelko.mdb");
        have = d.hasTable("Popis") && d.hasTable("Pelko") &&
               d.scalar("SELECT count(*) FROM Popis").toInt() == patients &&
               d.scalar("SELECT count(*) FROM Pelko WHERE Br <= ? AND Prezime <> ''", {visits}).toInt() == visits;
    }
    if (have) {
        schema::ensureAll();
        return;
    }
    for (const QString& f : QDir().entryList({"*.mdb"})) QFile::remove(f);
    synth::Options o;
    o.patients = patients;
    o.visits = visits;
    synth::generate(o);
}

}  // namespace benchpractice
