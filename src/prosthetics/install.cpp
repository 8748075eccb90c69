/*
 * Registers the three prosthetic windows with the window registry under the names they are looked
 * up by: potvoprotpom through installCertificateWindow, fazeprotrad and zubtnal directly.
 */
#include "prosthetics/install.h"

#include "platform/ui/registry.h"
#include "prosthetics/fazeprotrad.h"
#include "prosthetics/potvoprotpom.h"
#include "prosthetics/zubtnal.h"

namespace prosthetics {

void installProstheticWindows()
{
    installCertificateWindow();
    ui::registerWindow<fazeprotrad>(QStringLiteral("fazeprotrad"));
    ui::registerWindow<zubtnal>(QStringLiteral("zubtnal"));
}

}  // namespace prosthetics
