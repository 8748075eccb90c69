#pragma once
namespace startup {
// Declares the tables that this subsystem writes.
void declareSchema();
}  // namespace startup
