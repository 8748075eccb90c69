#pragma once
namespace reception {
// Declares the tables that this subsystem writes.
void declareSchema();
}  // namespace reception
