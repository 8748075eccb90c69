/*
 * Finds the fiscalisation program's database and reads the first row of its Opci table without
 * writing. The folder comes from Postavke.ini when that is set, otherwise from the sibling-folder
 * rule. readFiscalOffice builds on that path and turns every failure into a status with a reason
 * instead of letting an exception out.
 */
#include "startup/fiscaldb.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/paths.h"
#include "startup/localsettings.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

QString fiscalDatabaseFolder()
{
    const QString set = localSetting(QString::fromLatin1(settingkey::fiscalFolder));
    if (!set.isEmpty())
        return QDir(paths::programFolder()).absoluteFilePath(set);
    // The QFileInfo describes the program folder itself, so its absoluteDir is the parent that
    // holds the sibling named Kasnor plus the folder mark.
    const QFileInfo program(paths::programFolder());
    return program.absoluteDir().absoluteFilePath(QStringLiteral("Kasnor") + paths::folderMark());
}

QString fiscalDatabasePath()
{
    return QDir(fiscalDatabaseFolder()).absoluteFilePath(QString::fromLatin1(fiscalDatabaseFileName));
}

FiscalOfficeRead readFiscalOffice()
{
    FiscalOfficeRead r;
    const QString file = fiscalDatabasePath();
    if (!QFileInfo::exists(file))
        return r;
    // From here on any early return reports Unreadable; only a complete read below sets Read.
    r.status = FiscalOfficeRead::Status::Unreadable;
    try {
        db::Database kasnor(file, db::Database::Mode::ReadOnly);
        if (!kasnor.hasTable(QStringLiteral("Opci"))) {
            r.problem = QStringLiteral("u bazi nema tablice Opci");
            return r;
        }
        db::Recordset rs(kasnor, QStringLiteral("Opci"));
        if (rs.isEmpty()) {
            r.problem = QStringLiteral("tablica Opci je prazna");
            return r;
        }
        rs.moveFirst();
        r.office.cashier = rs.field(QStringLiteral("Blagajnik")).toString();
        r.office.cashierOib = rs.field(QStringLiteral("OIBBlagajnika")).toString();
        r.office.deviceMark = rs.field(QStringLiteral("OznNaplUredj")).toString();
        r.office.workingHours = rs.field(QStringLiteral("RadnoVrijeme"));
        r.status = FiscalOfficeRead::Status::Read;
    } catch (const db::Error& e) {
        r.problem = e.message();
    }
    return r;
}

}  // namespace startup
