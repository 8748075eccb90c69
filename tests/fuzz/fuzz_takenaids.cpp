// The taken-aids file as it may arrive: any bytes. Nothing crashes; a load either
// refuses the file and keeps the table, or writes only rows of good lines.
#include "fuzztarget.h"

#include "platform/db/database.h"
#include "platform/db/error.h"
#include "portal/insuredlist.h"
#include "support/programfolder.h"

#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<testsupport::ProgramFolder> folder;
}

void fuzzSetUp()
{
    folder = std::make_unique<testsupport::ProgramFolder>();
    // The folder puts the program's channel names back when it goes: it must go while
    // they still exist, before the statics of the program's libraries, whose order of
    // destruction the link decides.
    std::atexit([] { folder.reset(); });
}

QList<QByteArray> fuzzSeeds()
{
    return {"a:b:c:d:e:KOS:IVO:1:2:01.02.2026:f:g:h:i:\n", "x:a:b:c:d:e:KOS:IVO:7:8:d:e:f:g:h:\r\n",
            "a:b:c:d:e:KOS:IVO:1:2:d:e:f:g:h:\n\na:b:c:d:e:\xAE\xA9:IVO:1:2:d:e:f:g:h:\n", ""};
}

void fuzzOne(const QByteArray& input)
{
    db::Database aids("HZZOProtetika.mdb");
    aids.exec("DELETE FROM HZZOProtetika");
    aids.exec("INSERT INTO HZZOProtetika (Prezime) VALUES ('STARI')");
    try {
        const portal::TakenAidsResult r = portal::loadTakenAids(portal::insurerListText(input));
        fuzzRequire(r.rows > 0, "a load without rows", input);
        const int bad = int(aids.scalar("SELECT count(*) FROM HZZOProtetika WHERE length(BrojOsigOsobe) <> 11 "
                                        "OR BrojOsigOsobe GLOB '*[^0-9]*' OR length(Prezime) > 50")
                                .toInt());
        fuzzRequire(bad == 0, "a row of a line that is not good", input);
        fuzzRequire(int(aids.scalar("SELECT count(*) FROM HZZOProtetika").toInt()) == r.rows, "rows not counted", input);
    } catch (const db::Error&) {
        fuzzRequire(aids.scalar("SELECT group_concat(Prezime) FROM HZZOProtetika").toString() == "STARI",
                    "a refused file changed the table", input);
    }
}
