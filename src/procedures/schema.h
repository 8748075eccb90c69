#pragma once

namespace procedures {
// Declares the tables that this subsystem writes.
void declareSchema();
}  // namespace procedures
