#pragma once
namespace prosthetics {
// Registers the windows of the prosthetic aids by name: the certificate window and
// the windows of the prosthetic work.
void installProstheticWindows();
}  // namespace prosthetics
