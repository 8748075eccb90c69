#pragma once
// The scanner through SANE: the first device, its resolution option and colour
// mode, the frames read into an image. SANE has no driver dialog of its own, so
// turning it on or off changes nothing; the device's switches and numeric setting
// have no SANE counterpart either. Built without the SANE library, the scanner
// reports that scanning support is missing.
#include "platform/scanner.h"

namespace scan {

std::unique_ptr<Scanner> makeSaneScanner();

}  // namespace scan
