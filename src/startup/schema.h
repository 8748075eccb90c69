#pragma once
namespace startup {
// Declares the tables that this subsystem writes.
void declareSchema();
// The practice's own lists kept in the practice-data window.
void declareSettingsTables();
}  // namespace startup
