// The co-payment month file written again and again while the writer is killed at
// random moments: the insurer's name always holds one whole file, the older or the
// newer, and every older file kept under a stamped name is whole too.
#include "insurance/copaymentfile.h"
#include "support/killrun.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray whole(char letter)
{
    QByteArray b;
    for (int i = 0; i < 500; ++i) b += QByteArray(200, letter) + "\r\n";
    return b;
}

QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

TEST(KilledCoPaymentFile, TheInsurersNameHoldsTheOldOrTheNewFileWhole)
{
    testsupport::ProgramFolder folder;
    QString error;
    ASSERT_TRUE(insurance::writeCoPaymentFile("1234567012.PS26", QStringList(500, QString(200, 'A')), &error));
    const QString path = insurance::insurerFileFolder() + "/1234567012.PS26";
    const auto summary = testsupport::killRepeatedly(
        PELKO_KILLWORKER, {folder.path(), "copayfile", "10"}, 20, {}, [&](int i) {
            SCOPED_TRACE(i);
            const QByteArray now = contentOf(path);
            EXPECT_TRUE(now == whole('A') || now == whole('B')) << now.left(20).toStdString() << " " << now.size();
            EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
        });
    EXPECT_EQ(summary.killed, 20);
    for (const QString& kept : QDir(insurance::insurerFileFolder()).entryList({"1234567012.P*"}, QDir::Files)) {
        const QByteArray b = contentOf(insurance::insurerFileFolder() + "/" + kept);
        EXPECT_TRUE(b == whole('A') || b == whole('B')) << kept.toStdString();
    }
}

}  // namespace
