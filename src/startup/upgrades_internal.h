#pragma once
// What the pieces of the dated upgrades share: the program's databases, the failure
// a step reports, the actions the steps are made of and the list of steps that the
// runner orders, locks and marks.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace startup::upgrade_detail {

const QString pelkoDb = QStringLiteral("Pelko.mdb");
const QString listaDb = QStringLiteral("Lista.mdb");
const QString kovraDb = QStringLiteral("kovradb.mdb");
const QString drugListFile = QStringLiteral("upg270717.mdb");

// A step that cannot be done; the text says why, in the user's words.
class UpgradeFailure : public std::runtime_error {
public:
    explicit UpgradeFailure(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Copying shipped tables and reading the schema of an attached file.
QString q(const QString& name);
QString qualified(const QString& schema, const QString& table);
bool hasTableIn(db::Database& d, const QString& schema, const QString& table);
QString freeIndexName(db::Database& d, const QString& schema, const QString& base);
void copyTable(db::Database& d, const QString& from, const QString& table, const QString& to);
void requireFile(const QString& file);

// The actions the steps are made of.
void exec(const QString& file, const QString& sql, const db::Params& params = {});
void addColumn(const QString& file, const QString& table, const db::ColumnInfo& column);
db::ColumnInfo textColumn(const QString& name, int size);
void alterColumn(const QString& file, const QString& table, const db::ColumnInfo& changed);
void dropTable(const QString& file, const QString& table);
void copyIn(const QString& source, const QString& table, const QString& target);
void setIzlaz(int value);
void setServiceAddress(const QString& column, const char* hostKey, const QString& portAndPath);
void copyCompanionFile(const QString& file, const QString& as);
void copyCompanionFiles(const QStringList& files);
void msg(const char* text);
void askForCompanionExit();

const char* const upgradeDone = "Nadogradnja je završena. Kliknite OK za nastavak rada!";

// The drug-list replacement, with the marker it writes when done.
void replaceDrugListAt(const QString& marker);

// The list of steps.
struct Run {
    bool drugListReplaced = false;
};

struct UpgradeStep {
    const char* date;
    bool mainComputerOnly;
    QStringList shipped;  // shipped databases the step reads: missing, the step does nothing
    std::function<void(Run&, const QString& date)> perform;
};

const std::vector<UpgradeStep>& stepList();

}  // namespace startup::upgrade_detail
