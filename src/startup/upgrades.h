#pragma once
// The dated upgrades of the databases. The databases hold no schema version: a
// fixed list of dated steps brings an older installation's tables up to date, and
// each step done leaves a marker file "upgDDMMYY.pel" in the program folder. At
// every start the list is run from the step after the newest marker present.
//
// The shipped upgrade databases "upgDDMMYY.mdb" lie in the program folder beside
// the program's own databases; the steps only read them.
#include <QString>
#include <QStringList>
#include <functional>

namespace startup {

// Runs the steps not done yet, in list order, under one lock that every workstation
// of the folder respects. A failing step is reported and stops the run with its
// marker unwritten; the start goes on, and the next start tries that step again.
void runDatedUpgrades();

// Copies the whole table of a shipped database into one of the program's databases
// under the same name: the source's columns in their order and declared types, the
// rows, and the table's unique key where the table has one. A table of that name
// already in the target is an error (db::Error).
void copyUpgradeTable(const QString& sourceFile, const QString& tableName, const QString& targetFile);

// Puts the shipped national drug list (upg270717.mdb) in place of Lista and
// Indikacije of Lista.mdb and of Recepti of Pelko.mdb, carrying the practice's
// own drugs and their BrPak, s and d over; the previous Recepti stays as
// Recepti270717. Nothing changes unless everything succeeds. Writes upg270717.pel.
void replaceDrugList();

// A new installation's databases are made at the current schema: every step of the
// list is recorded as done, so that no step ever runs on them; so is the one-time
// correction of the drawers' prices.
void recordUpgradesDone();

// The steps' dates in list order ("290914" ... "300817") and a marker's file name.
QStringList upgradeStepDates();
QString upgradeMarkerFile(const QString& ddmmyy);
// Writes a marker: the "ddMMyyHHmmss" stamp of now followed by the text, one line.
void writeUpgradeMarker(const QString& ddmmyy, const QString& text = {});

// The host names of the national network's services, as the steps write them into
// the companion's settings. Installation settings (Postavke.ini) with no default:
// where one is missing, the companion's own address stays as it is.
namespace settingkey {
inline constexpr const char* insuredInfoHost = "Mreza/OsigInfo";        // https://HOST:6443/osiginfo-3
inline constexpr const char* nppHost = "Mreza/NPP";                     // https://HOST:5443/NPP
inline constexpr const char* completedTransactionsHost = "Mreza/NMW";   // https://HOST:7443/WS/...
inline constexpr const char* infoOthersHost = "Mreza/InfoOthers";       // https://HOST/InfoOthers/...
}  // namespace settingkey

// The lock file that keeps two workstations from upgrading together. A lock older
// than the longest upgrade was left by a workstation that died while upgrading:
// the next start takes it over.
inline constexpr const char* upgradeLockFile = "nadogradnja.lck";
inline constexpr int longestUpgradeMinutes = 30;

namespace testing {
// Called with a step's date right before its marker is written; a test stands a
// kill in there by throwing what no step catches.
void setBeforeMarker(std::function<void(const QString&)> hook);
}  // namespace testing

}  // namespace startup
