#pragma once
namespace app {
// Declares the tables of every subsystem (once per process; repeated calls do nothing new).
void declareAllTables();
}  // namespace app
