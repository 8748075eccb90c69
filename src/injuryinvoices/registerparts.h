#pragma once
// Pieces that the registers of invoices and private documents built on the same
// pattern share: grid columns sized for the screen's font, the drug grid, the add
// button's picture and the reading of a renumbered invoice's business year.
#include <QIcon>
#include <QString>
#include <initializer_list>
#include <optional>

namespace ui {
class DataGrid;
}

namespace injuryinvoices {

// A column at its width, widened where the screen's font needs more room for the
// longest text the column shows (the widths were measured for a smaller font). A
// column the grid does not have is left alone.
void fitColumn(ui::DataGrid* grid, int column, int twips, const QString& longest = {});
// Only the given columns shown.
void showOnly(ui::DataGrid* grid, std::initializer_list<int> shown);
// The drug list's grid: every column but the key, at the register's widths, the
// price as money.
void layoutDrugGrid(ui::DataGrid* grid);
// The picture of the button that adds an item: an arrow pointing at the items grid.
QIcon addItemPicture();
// The business year typed when renumbering, read by its leading digits (0 when
// there are none).
int typedBusinessYear(const QString& typed);

}  // namespace injuryinvoices
