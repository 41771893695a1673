#include "netlayoutcommand.h"

#include "netimport.h"

#include "interchange/autolayout.h"
#include "workbench/document/commandids.h"

#include <algorithm>

namespace {

// Less room than this beside the net's corner, and the layout takes the whole free page instead
// of squeezing the net into a corner.
constexpr int MinimumRoom = 600;

bool HasNodes(const CPNPetriNet& net)
{
    return std::any_of(net.Objects().begin(), net.Objects().end(), [](const auto& object) {
        return object->GetType() == PN_PLACE || object->GetType() == PN_TRANSITION;
    });
}

} // namespace

bool CanLayOutPageNet(const Workspace& workspace)
{
    if (!CanImportIntoPage(workspace))
        return false;
    const CPNPetriNet* net = workspace.editor.CurrentNet();
    return net != nullptr && HasNodes(*net);
}

PageArea LayoutArea(const Workspace& workspace)
{
    const PageArea free = ImportArea(workspace);
    const CPNPetriNet* net = workspace.editor.CurrentNet();
    const std::optional<PageArea> drawn = net ? DrawnBounds(*net) : std::nullopt;
    if (!drawn)
        return free;
    const PageArea near{std::clamp(drawn->left, free.left, free.right),
                        std::clamp(drawn->top, free.top, free.bottom), free.right, free.bottom};
    if (near.Width() < MinimumRoom || near.Height() < MinimumRoom)
        return free;
    return near;
}

bool LayOutPageNet(Workspace& workspace)
{
    if (!CanLayOutPageNet(workspace))
        return false;
    WorkbenchDocument& document = workspace.document;
    const PageArea area = LayoutArea(workspace);
    AutoLayoutResult result;
    document.Edit(u"Usporiadanie siete", [&] {
        result = LayOutNet(*workspace.editor.CurrentNet(), area);
        if (!result.laidOut)
            return;
        if (document.IsSimulationOn())
            document.RebuildSimulation();
        document.Notify(DocumentChange::Page);
    });
    if (!result.laidOut)
        document.GetPrompt().Tell(kLayoutRefused + result.reason + u".");
    return result.laidOut;
}

void RegisterLayoutCommand(CommandRegistry& registry, Workspace& workspace)
{
    registry.Register(
        CommandId::ArrangeNet, [&workspace] { LayOutPageNet(workspace); },
        [&workspace] {
            return CommandState{CanLayOutPageNet(workspace), false, {}};
        });
}
