#pragma once
// The drawers of the group invoice (table Ladice of Pelko.mdb): one row for every
// billable DTP procedure of a closed visit, waiting for the monthly group invoice.
//
// fillDrawers moves the procedures of closed visits that were not drawn yet into the
// drawers and marks each visit drawn (P9 = "1"). A visit's rows and its mark are
// written in one immediate transaction that reads the mark again first, so that two
// workstations filling at the same time never draw one visit twice. Then, once per
// installation, the prices of the drawer rows of 2017 are corrected to the insurer's
// price change of 1 July 2017 (the marker file upg180717.pel says it was done).
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace core {

// The first day a drawer row may carry: views, totals and the group invoice look at
// rows dated after the last day of 2016.
inline const QDate drawersLastDayBefore{2016, 12, 31};

// The first column of the statement's first row for a key bound to its one marker,
// nothing when there is no row. The statement is reset before and after, so it
// never keeps the database's read lock.
std::optional<db::Value> firstValue(db::Statement& st, const db::Value& key);

// One distinct code of a visit with its quantities summed.
struct DrawerWorkItem {
    QString code;
    double quantity = 0;
};

// The work list of a visit: the slots' codes of the form "DM###", in slot order, one
// entry per distinct code with its quantities summed (a quantity is read as the old
// Val reads text: "2" 2, "" 0).
std::vector<DrawerWorkItem> drawerWorkList(const std::vector<db::Value>& codes,
                                           const std::vector<db::Value>& quantities);

// A code of the work list that goes into the drawers: its third character is neither
// "5" nor "6", and its catalogue row carries the drawer flag "1". The catalogue row,
// or 0 when the code is not drawn.
int drawnCatalogueRow(const QString& code);

struct DrawerFillResult {
    int visitsDrawn = 0;  // visits marked drawn by this call
    int rowsAdded = 0;
    // The visit whose date text is malformed, where the fill stopped (empty when none).
    QString stoppedAtMessage;
};

// Draws the closed visits of Pelko.mdb into the drawers, in visit-number order.
// A visit whose date is not "dd.mm.yy" stops the fill; the message that says so
// is shown, and the visits before it stay drawn. Then runs the price correction
// while its marker is missing. Throws db::Error on a database failure.
DrawerFillResult fillDrawers();
// The same on an open connection to Pelko.mdb; the message is returned, not shown.
DrawerFillResult fillDrawers(db::Database& pelko);

// The one-time price correction, run by fillDrawers while upg180717.pel is missing:
// every unbilled drawer row dated after 01.01.2017 takes the price of its code in
// table DTP of upg180717.mdb (Stara before 01.07.2017, Nova from that day on). One
// transaction; the marker is written after the commit. Without upg180717.mdb nothing
// happens and nothing is said. True when the correction ran.
bool correctDrawerPrices(db::Database& pelko);
// The marker's file name, and its writing (a new installation records the
// correction as done: its drawers hold no row of the old prices).
QString drawerPriceMarkerFile();
void writeDrawerPriceMarker();

}  // namespace core
