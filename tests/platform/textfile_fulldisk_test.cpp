// A disk that takes only part of a file: the write fails and the old file stays.
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

TEST(TextFile, ADiskThatTakesPartOfTheBytesLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    ASSERT_TRUE(textfile::writeBytes(path, QByteArray("staro")));

    // RLIMIT_FSIZE caps how large any file of the process may grow. With a 100-byte cap, the
    // 1000-byte write stops partway.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Past the cap the kernel sends SIGXFSZ, whose default action ends the process. Ignoring it
    // makes the write return short instead.
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = textfile::writeBytes(path, QByteArray(1000, 'x'), &error);
    // The cap and signal are restored before any ASSERT, so a failure cannot leave them in place
    // for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "podaci nisu zapisani do kraja (disk je možda pun)");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "staro");
    // Only f.txt remains, hidden files included, so no scratch file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
}

}  // namespace
