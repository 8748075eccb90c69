#pragma once
// Column widths of the grids: the width the window was laid out with, in twips,
// but never narrower than a sample of the column's longest value in the grid's own
// font, so that no certificate number, date or code is cut.
#include "platform/ui/datagrid.h"

#include <QFontMetrics>

namespace prosthetics {

inline void setColumnWidthAtLeast(ui::DataGrid* grid, int column, int twips, const QString& sample)
{
    const int pixels = grid->fontMetrics().horizontalAdvance(sample) + 14;
    const int dpi = qMax(1, grid->logicalDpiX());
    grid->setColumnWidthTwips(column, qMax(twips, pixels * 1440 / dpi + 1));
}

}  // namespace prosthetics
