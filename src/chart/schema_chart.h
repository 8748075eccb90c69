#pragma once
namespace chart {
// Karton, Status and StatusHZZO of Pelko.mdb.
void declareChartTables();
}
