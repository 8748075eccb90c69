#include "app/programfolder.h"

#include "app/allschemas.h"
#include "app/demopractice.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"
#include "platform/ui/dialogs.h"
#include "reception/startduties.h"
#include "startup/upgrades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

const QString pelkoFile = QStringLiteral("Pelko.mdb");

// Free space the start needs before it writes anything: a little for an existing
// practice (new tables and columns, journals), more for a new practice.
constexpr qint64 spaceForExisting = 8LL << 20;
constexpr qint64 spaceForNew = 64LL << 20;

std::function<qint64(const QString&)>& freeSpaceProbe()
{
    static std::function<qint64(const QString&)> probe;
    return probe;
}

qint64 freeSpace(const QString& folder)
{
    if (freeSpaceProbe()) return freeSpaceProbe()(folder);
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// What is wrong, told as the user can act on it; the technical text goes last.
struct Problem {
    QString what;
    QString todo;
    QString where;  // the file or folder concerned, in full
    QString technical;
    bool nothingWritten = true;
};

void tell(const Problem& p)
{
    QString text = p.what + QStringLiteral("\n\nŠto učiniti: ") + p.todo;
    if (!p.where.isEmpty()) text += QStringLiteral("\n\nMjesto: ") + QDir::toNativeSeparators(p.where);
    text += p.nothingWritten ? QStringLiteral("\n\nProgram se zatvara i ni u jednoj datoteci ništa nije promijenio.")
                             : QStringLiteral("\n\nProgram se zatvara.");
    if (!p.technical.isEmpty()) text += QStringLiteral("\n\nTehnički opis: ") + p.technical;
    ui::msg(text, QStringLiteral("Pelko - pokretanje programa"), ui::Icon::Critical);
}

QString fullPath(const QString& name) { return QFileInfo(name).absoluteFilePath(); }

// Whether this user may read or write a file or folder. The permission bits count
// as well as the system's answer, so that a file marked read-only for everybody is
// read-only also for an administrator, as the practice means it.
bool mayAccess(const QString& path, int mode, mode_t bits)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0) return false;
    return ::access(p.constData(), mode) == 0 && (st.st_mode & bits) != 0;
}
bool mayRead(const QString& path) { return mayAccess(path, R_OK, S_IRUSR | S_IRGRP | S_IROTH); }
bool mayWrite(const QString& path) { return mayAccess(path, W_OK, S_IWUSR | S_IWGRP | S_IWOTH); }

Problem damaged(const QString& name, const QString& technical)
{
    return {QStringLiteral("Datoteka %1 je oštećena ili nije baza podataka.").arg(name),
            QStringLiteral("Nemojte je brisati ni mijenjati. Vratite ispravnu datoteku %1 iz arhive "
                           "(sigurnosne kopije) ili pozovite održavatelja programa.")
                .arg(name),
            fullPath(name), technical};
}

Problem readOnlyFolder()
{
    return {QStringLiteral("Mapa programa je samo za čitanje."),
            QStringLiteral("Program mora u mapi programa stvarati i mijenjati datoteke. Neka administrator "
                           "računala omogući pisanje u tu mapu, ili pokrenite program iz mape u koju se smije pisati."),
            QDir::currentPath(), {}};
}

Problem fullDisk(qint64 needed, const QString& technical = {})
{
    return {QStringLiteral("Na disku na kojem je mapa programa nema dovoljno slobodnog mjesta."),
            QStringLiteral("Oslobodite mjesto na tom disku (potrebno je barem %1 MB) pa ponovno pokrenite program.")
                .arg(needed >> 20),
            QDir::currentPath(), technical};
}

// A big-endian number of the file header.
quint32 headerNumber(const QByteArray& h, int at, int size)
{
    return size == 2 ? qFromBigEndian<quint16>(h.constData() + at) : qFromBigEndian<quint32>(h.constData() + at);
}

// Looks at an existing database file without writing to it.
std::optional<Problem> checkDatabase(const QString& name)
{
    const QFileInfo fi(name);
    if (!mayRead(name))
        return Problem{QStringLiteral("Datoteku %1 nije moguće pročitati: korisnik nema pravo pristupa toj datoteci.")
                           .arg(name),
                       QStringLiteral("Neka administrator računala korisniku programa omogući čitanje i pisanje "
                                      "datoteke %1.")
                           .arg(name),
                       fullPath(name), {}};
    if (fi.size() == 0)
        return Problem{QStringLiteral("Datoteka %1 je prazna (0 bajtova) i nije baza podataka.").arg(name),
                       QStringLiteral("Nemojte je brisati. Vratite ispravnu datoteku %1 iz arhive (sigurnosne kopije) "
                                      "ili pozovite održavatelja programa.")
                           .arg(name),
                       fullPath(name), {}};
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return damaged(name, f.errorString());
    const QByteArray header = f.read(100);
    f.close();
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return damaged(name, QStringLiteral("Datoteka nema zaglavlje baze podataka SQLite."));
    qint64 pageSize = headerNumber(header, 16, 2);
    if (pageSize == 1) pageSize = 65536;
    const qint64 pages = headerNumber(header, 28, 4);
    // The page count of the header holds only while its check number matches the
    // change counter.
    if (headerNumber(header, 92, 4) == headerNumber(header, 24, 4) && pages > 0 && fi.size() < pages * pageSize)
        return damaged(name, QStringLiteral("Datoteka ima %1 bajtova, a zaglavlje navodi %2 stranica po %3 bajtova "
                                            "(datoteka je skraćena).")
                                 .arg(fi.size())
                                 .arg(pages)
                                 .arg(pageSize));
    if (!mayWrite(name))
        return Problem{QStringLiteral("Datoteka %1 je samo za čitanje, a program u nju mora upisivati.").arg(name),
                       QStringLiteral("Uklonite zaštitu od pisanja s datoteke %1 (svojstva datoteke) ili pozovite "
                                      "administratora računala.")
                           .arg(name),
                       fullPath(name), {}};
    try {
        db::Database d(name);
        d.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        for (const QString& table : d.tables()) d.scalar("SELECT 1 FROM " + db::quoteName(table) + " LIMIT 1");
    } catch (const db::Error& e) {
        if (e.isBusy())
            return Problem{QStringLiteral("Datoteku %1 drži zauzetom drugo računalo ili drugi program.").arg(name),
                           QStringLiteral("Pričekajte nekoliko trenutaka pa ponovno pokrenite program."),
                           fullPath(name), e.message()};
        return damaged(name, e.message());
    }
    return std::nullopt;
}

// The empty template of the visit-link database, from which the links start each
// week; without it the weekly reset waits, so a failure here does not stop the start.
void ensureLinkTemplate()
{
    try {
        reception::ensureVisitLinkTemplate();
    } catch (const std::exception& e) {
        qWarning("The template of Vuru.mdb was not made: %s", e.what());
    }
}

QString newName(const QString& database) { return database + QStringLiteral(".novo"); }

// Files that a start cut short left under their temporary names.
void removeUnfinished(const QStringList& databases)
{
    for (const QString& database : databases)
        for (const QString& f : {newName(database), newName(database) + QStringLiteral("-journal")})
            if (QFileInfo::exists(f)) QFile::remove(f);
}

// Builds databases under their temporary names, then puts them in place, Pelko.mdb
// last, so that a folder never holds a register without the rest. On failure every
// file made here is removed again and the error goes on.
void createUnderTemporaryNames(QStringList databases, bool withLists, const std::function<void()>& fill = {})
{
    databases.sort(Qt::CaseInsensitive);
    if (databases.removeAll(pelkoFile)) databases.push_back(pelkoFile);
    QStringList placed;
    try {
        removeUnfinished(databases);
        for (const QString& database : databases) schema::ensureDatabase(database, newName(database), withLists);
        if (fill) fill();
        for (const QString& database : databases) {
            if (!QFile::rename(newName(database), database))
                throw db::Error(0, QStringLiteral("Datoteku %1 nije moguće preimenovati u %2.")
                                       .arg(newName(database), database));
            placed << database;
        }
    } catch (...) {
        removeUnfinished(databases);
        for (const QString& database : placed) QFile::remove(database);
        throw;
    }
}

Problem creationFailed(const QString& what, const std::exception& e)
{
    const auto* err = dynamic_cast<const db::Error*>(&e);
    const QString technical = err ? err->message() : QString::fromUtf8(e.what());
    if (err && err->code() == 13) return fullDisk(spaceForNew, technical);
    return {what,
            QStringLiteral("Provjerite ima li na disku mjesta i smije li se pisati u mapu programa pa ponovno "
                           "pokrenite program; ako se greška ponovi, pozovite održavatelja programa."),
            QDir::currentPath(), technical};
}

bool createPractice(const QStringList& databases)
{
    if (!mayWrite(QDir::currentPath())) {
        tell(readOnlyFolder());
        return false;
    }
    if (const qint64 space = freeSpace(QDir::currentPath()); space >= 0 && space < spaceForNew) {
        tell(fullDisk(spaceForNew));
        return false;
    }
    try {
        createUnderTemporaryNames(databases, true, [] {
            db::Database pelko(newName(pelkoFile));
            db::Database lista(newName(QStringLiteral("Lista.mdb")));
            fillDemoPractice(pelko, lista);
        });
    } catch (const std::exception& e) {
        Problem p = creationFailed(QStringLiteral("Nova ordinacija nije stvorena."), e);
        p.what += QStringLiteral(" U mapi programa nije ostala nijedna njezina datoteka.");
        tell(p);
        return false;
    }
    // Databases made at the current schema need none of the dated upgrades.
    try {
        startup::recordUpgradesDone();
    } catch (const std::exception& e) {
        Problem p = creationFailed(QStringLiteral("Oznake nadogradnje nove ordinacije nisu zapisane."), e);
        p.nothingWritten = false;
        tell(p);
        return false;
    }
    ensureLinkTemplate();
    markDemoMonthsSent(pclock::today());
    return true;
}

}  // namespace

void setFreeSpaceProbe(std::function<qint64(const QString&)> probe) { freeSpaceProbe() = std::move(probe); }

bool openProgramFolder()
{
    declareAllTables();
    const QStringList databases = schema::databases();
    QStringList present, missing;
    for (const QString& database : databases) (QFileInfo::exists(database) ? present : missing) << database;

    // A folder without any of the program's databases is a new practice.
    if (present.isEmpty()) return createPractice(databases);

    if (!present.contains(pelkoFile, Qt::CaseInsensitive)) {
        tell({QStringLiteral("U mapi programa nema datoteke %1, a ima drugih datoteka programa (%2).")
                  .arg(pelkoFile, present.join(QStringLiteral(", "))),
              QStringLiteral("Nova ordinacija se ne stvara, da ne zamijeni podatke postojeće. Vratite datoteku %1 "
                             "iz arhive (sigurnosne kopije) ili pokrenite program iz prave mape programa.")
                  .arg(pelkoFile),
              QDir::currentPath(), {}});
        return false;
    }
    // Everything is looked at before anything is written.
    if (!mayWrite(QDir::currentPath())) {
        tell(readOnlyFolder());
        return false;
    }
    QStringList order = present;
    order.removeAll(pelkoFile);
    order.prepend(pelkoFile);
    for (const QString& database : order)
        if (const std::optional<Problem> p = checkDatabase(database)) {
            tell(*p);
            return false;
        }
    if (const qint64 space = freeSpace(QDir::currentPath()); space >= 0 && space < spaceForExisting) {
        tell(fullDisk(spaceForExisting));
        return false;
    }

    // A list database lost beside the register: made again, empty, and said so.
    for (const QString& database : missing) {
        try {
            createUnderTemporaryNames({database}, false);
        } catch (const std::exception& e) {
            tell(creationFailed(QStringLiteral("Datoteka %1 nedostaje u mapi programa, a novu nije bilo moguće "
                                               "stvoriti.")
                                    .arg(database),
                                e));
            return false;
        }
        ui::msg(QStringLiteral("Datoteka %1 nije pronađena u mapi programa pa je stvorena nova, prazna datoteka "
                               "%1.\n\nPopise koje je ta datoteka sadržavala (šifrarnike) treba ponovno učitati.")
                    .arg(database),
                QStringLiteral("Pelko - pokretanje programa"), ui::Icon::Warning);
    }

    // Tables and columns of this version that an older installation lacks.
    try {
        schema::ensureAll();
    } catch (const db::Error& e) {
        Problem p = e.code() == 13
                        ? fullDisk(spaceForExisting, e.message())
                        : Problem{QStringLiteral("Baze podataka u mapi programa nije moguće pripremiti za rad."),
                                  QStringLiteral("Pozovite održavatelja programa i recite mu tehnički opis s kraja "
                                                 "ove poruke."),
                                  QDir::currentPath(), e.message()};
        // A list database made again above stays.
        p.nothingWritten = missing.isEmpty();
        tell(p);
        return false;
    }
    ensureLinkTemplate();
    markDemoMonthsSent(pclock::today());
    return true;
}

}  // namespace app
