// The names that arrive from outside: the companion's path of a download, a name in
// the maker's message, and the entries of a zip. An accepted name never leads out of
// its folder, and an unpacked zip leaves nothing in the folder but expected files.
#include "fuzztarget.h"

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/zipfile.h"
#include "portal/insuredlist.h"
#include "portal/listdownload.h"
#include "support/zipmaker.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> work;
int inputs = 0;
}

void fuzzSetUp() { work = std::make_unique<QTemporaryDir>(); }
void fuzzTearDown() { work.reset(); }

QList<QByteArray> fuzzSeeds()
{
    return {"C:\\Kovra\\Preuzeto\\lista201705.zip", "/home/kovra/pre.uzeto/lista201705.zip", "pac112026.unl",
            "karPom112026.unl", "../Pelko.mdb", QByteArray("lista\0.zip", 10), "1234567_timPac112026.unl"};
}

void fuzzOne(const QByteArray& input)
{
    for (const QString& name : {QString::fromUtf8(input), codec::fromWin1250(input)}) {
        if (portal::acceptableDownloadName(name)) {
            const portal::DownloadNames n = portal::downloadNames(name, QDateTime(QDate(2026, 12, 13), QTime(7, 0)));
            fuzzRequire(paths::isPlainFileName(n.kept), "a kept name that is no plain file name", input);
            fuzzRequire(!n.tail.contains('/') && !n.tail.contains('\\') && !n.tail.contains(QChar(0)),
                        "a tail that names a folder", input);
        }
        if (portal::isListFileName(name)) fuzzRequire(paths::isPlainFileName(name), "a list name with a path", input);
        if (paths::isPlainFileName(name))
            fuzzRequire(!name.contains(QChar(0)) && !name.contains('/') && name != "..", "a plain name leads out", input);
    }
    // The same bytes as the name of a zip entry: unpacked, nothing leaves the folder.
    if (++inputs % 8 != 0) return;
    const QString zip = work->filePath("ulaz.zip");
    const QString into = work->filePath("mapa");
    QDir(into).removeRecursively();
    QDir().mkpath(into);
    if (!testsupport::makeZip(zip, {{input.left(200), "sadržaj"}, {"pac112026.unl", "x"}})) return;
    const zipfile::Unpacked u = zipfile::unpackExpected(zip, into, &portal::isListFileName);
    for (const QString& f : QDir(into).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        fuzzRequire(portal::isListFileName(f), "an unexpected file came out of a zip", input);
    fuzzRequire(QDir(work->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() == 2,
                "a zip wrote beside its folder", input);
    (void)u;
}
