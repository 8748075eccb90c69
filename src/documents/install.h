#pragma once
namespace documents {
// Registers the patient documents' windows by their names.
void installDocumentWindows();
}  // namespace documents
