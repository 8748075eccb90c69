#pragma once
namespace chart {
// Karton and StatusHZZO of Pelko.mdb.
void declareChartTables();
}
