// The insured-list import killed at random moments: the register is either as it was
// or as the whole list leaves it, and the database passes its integrity check.
#include "platform/codec.h"
#include "platform/db/database.h"
#include "support/killrun.h"
#include "support/programfolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(KilledListImport, TheRegisterIsBeforeOrAfterTheWholeList)
{
    testsupport::ProgramFolder folder;
    const int persons = 3000;
    QByteArray list;
    for (int i = 0; i < persons; ++i)
        list += codec::toWin1250(QString("000000001:IME:PREZIME%1:01.01.1970:%2:M:N:1:AO:00100:ULICA:1:10000:ZAGREB"
                                         "::%3:1:::::::\r\n")
                                     .arg(i)
                                     .arg(100000000 + i)
                                     .arg(i + 1));
    folder.write("pac122026.unl", list);
    const auto summary = testsupport::killRepeatedly(
        PELKO_KILLWORKER, {folder.path(), "listimport", folder.file("pac122026.unl")}, 20, {}, [&](int i) {
            SCOPED_TRACE(i);
            db::Database pelko("Pelko.mdb");
            EXPECT_EQ(pelko.scalar("PRAGMA integrity_check").toString(), "ok");
            const int marked = int(pelko.scalar("SELECT count(*) FROM Popis WHERE Neprijeporan <> 0").toInt());
            const int all = int(pelko.scalar("SELECT count(*) FROM Popis").toInt());
            EXPECT_EQ(all, persons);  // the run without a kill added them all, once
            EXPECT_EQ(marked, persons);
        });
    EXPECT_EQ(summary.killed, 20);
}

}  // namespace
