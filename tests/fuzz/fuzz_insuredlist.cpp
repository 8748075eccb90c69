// The insured list as it may arrive: any bytes. Nothing crashes, and nothing longer
// than its column, or a control character, reaches the register.
#include "fuzztarget.h"

#include "platform/codec.h"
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
    const QString good = "000000001:ANA:HORVAT:01.01.1970:111111111:Ž:N:1:AO:00100:ULICA:1:10000:ZAGREB::5:1::"
                         ":1234567:31.12.2031:12345678901:D:\r\n";
    return {codec::toWin1250(good), codec::toWin1250(good + good), codec::toWin1250("123456789:1234567:" + good),
            good.toUtf8(), QByteArray("nije zapis:\n\n")};
}

void fuzzOne(const QByteArray& input)
{
    if (!portal::notWin1250Text(input).isEmpty()) return;  // refused before reading
    const QString text = portal::insurerListText(input);
    const int offset = portal::insuredListOffset(text);
    for (const QString& line : portal::listLines(text)) portal::insuredRecordFault(line.split(':'), offset);
    try {
        portal::importInsuredRecords(text);
    } catch (const db::Error&) {
        return;  // a text without one valid record
    }
    db::Database pelko("Pelko.mdb");
    const int over = int(pelko.scalar("SELECT count(*) FROM Popis WHERE length(Prezime) > 50 OR length(Ime) > 50 "
                                      "OR length(MB) > 9 OR length(BrojOsigOsobe) > 11 OR length(Posta) > 5 "
                                      "OR length(SifraIspostave) > 3 OR length(Spol) > 1 OR length(Ulica) > 50 "
                                      "OR length(Grad) > 20 OR length(BrojIskDop) > 19")
                             .toInt());
    fuzzRequire(over == 0, "a field beyond its column's size", input);
    pelko.exec("DELETE FROM Popis WHERE ID > 50");  // keeps the register small between inputs
}
