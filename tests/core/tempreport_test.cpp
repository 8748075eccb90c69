// Temporary reports: UTF-8 text with CR LF line ends, written to the program folder
// and opened in the word processor.
#include "core/viewers/tempreport.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(TempReport, LinesInUtf8EachEndedByCrLf)
{
    EXPECT_EQ(core::tempReportBytes({"Čičak 1.", "", "đ"}),
              QByteArray("\xC4\x8C" "i" "\xC4\x8D" "ak 1.\r\n\r\n" "\xC4\x91" "\r\n"));
    EXPECT_EQ(core::tempReportBytes({}), QByteArray());
}

TEST(TempReport, WrittenAndOpenedOrTold)
{
    testsupport::ProgramFolder folder(false);
    testsupport::ScriptedDialogs dlg;
    testsupport::RecordingLauncher launcher;
    launcher.install("lowriter");

    core::showTempReport({"Prvi red", "Žuta"});
    QFile f(folder.file("Temp.rtx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Prvi red\r\n\xC5\xBDuta\r\n"));
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtx")});

    // A report that cannot be written is told, and nothing is opened.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Temp.rtf"));
    dlg.message();
    EXPECT_FALSE(core::writeTempReport("Temp.rtf", {"x"}));
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_TRUE(dlg.messages()[0].startsWith("Izvještaj se ne može zapisati u datoteku Temp.rtf")) << dlg.messages()[0].toStdString();
}

}  // namespace
