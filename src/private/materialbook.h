#pragma once
// The book of the practice's consumable materials apart from its window: the tables,
// the rules of a booking, and the stock cards. A movement is a purchase ("U"), a
// consumption ("I") or a write-off ("R") of one material from one supplier; the
// stock of a material exists only as the sum a stock card computes.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace priv {

void declareMaterialTables();
// A few materials, suppliers and movements, named as demo.
void fillDemoMaterials(db::Database& pelko);

// Six digits typed into the date box get their points ("120317" is "12.03.17");
// any other text stays as it is.
QString withBookingPoints(const QString& text);
// A booking date "dd.mm.gg" naming a real day; invalid otherwise.
QDate bookingDate(const QString& text);

// The overviews of the book: all movements, or one kind ("U", "I", "R").
QString overviewQuery(const QString& kind);

// The card of one material: over all suppliers, or for one supplier.
struct CardSupplier {
    qint64 id = 0;
    QString name;
};
QStringList materialCardLines(db::Database& pelko, qint64 materialId, const QString& name, const QString& unit,
                              const std::optional<CardSupplier>& supplier);
// The cards of every material with movements, in the order of the materials' keys.
QStringList allMaterialCardLines(db::Database& pelko, const QDate& today);

}  // namespace priv
