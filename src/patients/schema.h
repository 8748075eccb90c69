#pragma once
namespace patients {
// Declares the tables that this subsystem writes.
void declareSchema();
}  // namespace patients
