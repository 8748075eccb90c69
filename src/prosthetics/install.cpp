#include "prosthetics/install.h"

#include "prosthetics/potvoprotpom.h"

namespace prosthetics {

void installProstheticWindows() { installCertificateWindow(); }

}  // namespace prosthetics
