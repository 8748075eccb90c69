#pragma once
namespace chart {
// Karton, Materijal, Status and StatusHZZO of Pelko.mdb.
void declareChartTables();
}
