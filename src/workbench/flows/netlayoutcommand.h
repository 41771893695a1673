#pragma once

// "Usporiadať sieť": lays the net on the page out anew with the same layout an imported net
// without a usable drawing gets, as one step that can be undone.

#include "workbench/pages/workspace.h"

#include "interchange/netlayout.h"

// Told before the layout's reason when a net is left as it was.
inline constexpr char16_t kLayoutRefused[] = u"Sieť sa neusporiadala: ";

// True when the page shows a net with places or transitions that may be edited now.
bool CanLayOutPageNet(const Workspace& workspace);

// Where the laid-out net goes: from where the net begins on the page to the far corner of the
// page's free part, so it stays where the user left it; the whole free part when that leaves too
// little room.
PageArea LayoutArea(const Workspace& workspace);

// Lays the net on the page out as one step named "Usporiadanie siete". When the layout leaves the
// net as it is (too large for it), the user is told why and nothing changes.
bool LayOutPageNet(Workspace& workspace);

// Registers the command under CommandId::ArrangeNet.
void RegisterLayoutCommand(CommandRegistry& registry, Workspace& workspace);
