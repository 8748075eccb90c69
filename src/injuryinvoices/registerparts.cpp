/*
 * Sizes grid columns for the screen's font, shows only the listed columns, and lays out the drug
 * grid with these helpers. It also draws the add button's arrow and reads a typed business year.
 * fitColumn turns the longest sample text's pixel width into twips and never narrows below the
 * given width.
 */
#include "injuryinvoices/registerparts.h"

#include "platform/clock.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace injuryinvoices {

void fitColumn(ui::DataGrid* grid, int column, int twips, const QString& longest)
{
    if (column >= grid->columnCount())
        return;
    // The text's advance plus 14 pixels of margin; an empty sample asks for nothing, so the given
    // twips stand.
    const int pixels = longest.isEmpty() ? 0 : grid->fontMetrics().horizontalAdvance(longest) + 14;
    // Pixels become twips at 1440 per inch: at 96 dpi, 100 pixels give 1500 twips. The max with 1
    // keeps the division defined when the grid reports a DPI of 0.
    grid->setColumnWidthTwips(column, std::max(twips, pixels * 1440 / std::max(1, grid->logicalDpiX())));
}

void showOnly(ui::DataGrid* grid, std::initializer_list<int> shown)
{
    const int n = grid->columnCount();
    for (int c = 0; c < n; ++c)
        grid->setColumnVisible(c, std::find(shown.begin(), shown.end(), c) != shown.end());
}

void layoutDrugGrid(ui::DataGrid* grid)
{
    showOnly(grid, {1, 2, 3, 4, 5, 6});
    // Both arrays are indexed by column; entry 0 is unused because the key column stays hidden.
    const int widths[] = {0, 1600, 1100, 800, 900, 600, 350};
    const char* longest[] = {"", "", "0000000000", "", "", "0.000,00", "M"};
    for (int c = 1; c <= 6; ++c)
        fitColumn(grid, c, widths[c], QString::fromLatin1(longest[c]));
    // Column 5 shows money with grouping and two decimals, as its sample "0.000,00" is sized for.
    grid->setColumnFormat(5, QStringLiteral("#,##0.00"));
}

QIcon addItemPicture()
{
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 110, 40));
    // The shaft runs from x 24 to 12 between y 6 and 22, the head widens to y 1 and 27, and the
    // tip is at (2, 14), pointing left.
    const QPointF arrow[] = {{24, 6}, {24, 22}, {12, 22}, {12, 27}, {2, 14}, {12, 1}, {12, 6}};
    p.drawPolygon(arrow, 7);
    return QIcon(pm);
}

int typedBusinessYear(const QString& typed)
{
    // trunc drops any fraction first, so "2023.7" gives 2023.
    const double y = std::trunc(oldtext::val(typed));
    // Clamped before it becomes a whole number: a typed year of many digits is refused too.
    return int(std::clamp(y, -1.0, 1e6));
}

}  // namespace injuryinvoices
