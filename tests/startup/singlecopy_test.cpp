// One copy of the program per user and program folder, with a second copy started
// as a real process: this test program again, running only the child test below.
#include "startfixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

using namespace starttest;
using startup::Step;

namespace {
const char* childFolderVariable = "PELKO_SINGLECOPY_CHILD_FOLDER";
}

// Runs only as the second copy: the start in the folder the parent names, printing
// the messages shown and the outcome.
TEST(SingleCopyChild, StartInTheGivenFolder)
{
    if (!qEnvironmentVariableIsSet(childFolderVariable))
        GTEST_SKIP() << "runs only as the second copy of the single-copy test";
    QDir::setCurrent(qEnvironmentVariable(childFolderVariable));
    testsupport::ScriptedDialogs dialogs;
    dialogs.message(ui::Answer::Ok);
    startup::start w;
    const Step outcome = startup::steps::singleCopy(w);
    for (const QString& m : dialogs.messages())
        std::printf("MESSAGE[%s]\n", m.toUtf8().constData());
    std::printf("OUTCOME[%s]\n", outcome == Step::EndProgram ? "end" : "go on");
    std::fflush(stdout);
    dialogs.clear();
    startup::testing::releaseSingleCopies();
}

namespace {
QString runSecondCopy(const QString& folder)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childFolderVariable, folder);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleCopyChild.*"});
    if (!child.waitForFinished(120000))
        return "no end";
    return QString::fromUtf8(child.readAllStandardOutput());
}
}  // namespace

TEST_F(StartTest, ASecondCopyInTheSameFolderIsToldAndEnds)
{
    EXPECT_EQ(run(), Step::GoOn);
    const QString out = runSecondCopy(folder.path());
    EXPECT_TRUE(out.contains("MESSAGE[Program je već pokrenut!\nPrikažite ga klikom na taskbar (donju traku)!]"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("OUTCOME[end]")) << out.toStdString();
    // The first copy runs on as it was, and still holds its folder.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(runSecondCopy(folder.path()).contains("OUTCOME[end]"));
}

TEST_F(StartTest, CopiesInOtherFoldersDoNotMeet)
{
    EXPECT_EQ(run(), Step::GoOn);
    testsupport::ProgramFolder other(false);
    const QString out = runSecondCopy(other.path());
    EXPECT_TRUE(out.contains("OUTCOME[go on]")) << out.toStdString();
    EXPECT_FALSE(out.contains("MESSAGE["));
}
