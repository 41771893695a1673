#include "netclipboard.h"

#include "netimport.h"

#include "interchange/netpart.h"
#include "interchange/pnmlimport.h"
#include "interchange/pnmlwriter.h"

#include "workbench/document/commandids.h"

#include <algorithm>
#include <set>

namespace {

const CPNPetriNet* SelectionNet(const Workspace& workspace)
{
    const WorkbenchDocument& document = workspace.document;
    const CPNPetriNet* net = document.NetOnPage();
    if (!net || !document.GetTest() || document.IsResultPageShown())
        return nullptr;
    return HasSelectedNodes(*net, document.Selection()) ? net : nullptr;
}

// A name the workbench gave by the object's number ("Place.3") follows the pasted object's new
// number; a name the user chose stays.
void RenumberDefaultName(CPNObject& object)
{
    CPNLabel* label = object.GetLabel();
    if (!label || (object.GetType() != PN_PLACE && object.GetType() != PN_TRANSITION))
        return;
    const std::u16string prefix = object.GetType() == PN_PLACE ? u"Place." : u"Transition.";
    const std::u16string text = label->GetText();
    if (text.size() <= prefix.size() || !text.starts_with(prefix) ||
        !std::all_of(text.begin() + prefix.size(), text.end(),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return;
    const std::string number = std::to_string(object.GetID());
    label->SetText(prefix + std::u16string(number.begin(), number.end()));
}

} // namespace

bool CanCopySelection(const Workspace& workspace)
{
    return SelectionNet(workspace) != nullptr;
}

bool CanCutSelection(const Workspace& workspace)
{
    return CanCopySelection(workspace) && CanImportIntoPage(workspace);
}

std::optional<std::string> CopySelection(const Workspace& workspace)
{
    const CPNPetriNet* net = SelectionNet(workspace);
    if (!net)
        return std::nullopt;
    std::set<int> ids;
    for (const CPNObject* node : SelectedNodes(*net, workspace.document.Selection()))
        ids.insert(node->GetID());
    return WritePnml(*ExtractPart(*net, ids)).xml;
}

std::optional<std::string> CutSelection(Workspace& workspace)
{
    if (!CanCutSelection(workspace))
        return std::nullopt;
    std::optional<std::string> pnml = CopySelection(workspace);
    WorkbenchDocument& document = workspace.document;
    document.Edit(u"Vystrihnutie", [&] {
        CPNPetriNet* net = workspace.editor.CurrentNet();
        // What was cut can be pasted back; it is not asked about as a deletion is.
        if (DeleteSelected(*net, document.Selection()))
            document.ClearProperties();
        document.ClearSelection();
        if (document.IsSimulationOn())
            document.RebuildSimulation();
        document.Notify(DocumentChange::Page);
    });
    return pnml;
}

bool CanPaste(const Workspace& workspace)
{
    return CanImportIntoPage(workspace);
}

bool PasteNet(Workspace& workspace, std::string_view pnml, std::optional<PagePoint> at)
{
    WorkbenchDocument& document = workspace.document;
    Prompt& prompt = document.GetPrompt();
    if (!CanPaste(workspace))
        return false;
    const PageArea page = AreaOfPage(PageSize);
    PnmlImport imported = ImportPnml(pnml, page);
    if (!imported.net) {
        prompt.Tell(kPasteRefusedMessage + imported.error);
        return false;
    }
    CPNPetriNet& part = *imported.net;
    const std::optional<PageArea> bounds = DrawnBounds(part);
    if (part.IsEmpty() || !bounds) {
        prompt.Tell(kPasteEmptyMessage);
        return false;
    }
    if (at)
        MoveNet(part, at->x - bounds->left, at->y - bounds->top);
    else
        MoveNet(part, PasteOffset, PasteOffset);
    FitNetToArea(part, page);

    std::vector<int> ids;
    document.Edit(u"Prilepenie", [&] {
        CPNPetriNet* net = workspace.editor.CurrentNet();
        ids = AddNetCopy(*net, part);
        if (ids.empty())
            return;
        // The pasted objects are selected, so they can be dragged to their place at once.
        ObjectStates states;
        int picked = -1;
        for (int id : ids) {
            states[id] = PN_STATE_SELECTED;
            CPNObject* object = ObjectById(*net, id);
            if (object && object->GetType() != PN_NODE) {
                picked = id;
                RenumberDefaultName(*object);
            }
        }
        document.SetSelection(std::move(states), picked);
        document.ClearProperties();
        if (document.IsSimulationOn())
            document.RebuildSimulation();
        document.Notify(DocumentChange::Page);
    });
    if (ids.empty()) {
        prompt.Tell(kPasteNoRoomMessage);
        return false;
    }
    if (!imported.warnings.empty())
        prompt.Tell(kPasteWarningsMessage + WarningsText(imported.warnings));
    return true;
}

void RegisterNetClipboardCommands(CommandRegistry& registry, Workspace& workspace, NetClipboard& clipboard,
                                  MouseOnPage mouse)
{
    const auto enabled = [](bool on) { return CommandState{on, false, {}}; };
    registry.Register(
        CommandId::EditCopy,
        [&workspace, &clipboard] {
            if (std::optional<std::string> pnml = CopySelection(workspace))
                clipboard.PutNet(*pnml);
        },
        [&workspace, enabled] { return enabled(CanCopySelection(workspace)); });
    registry.Register(
        CommandId::EditCut,
        [&workspace, &clipboard] {
            if (std::optional<std::string> pnml = CutSelection(workspace))
                clipboard.PutNet(*pnml);
        },
        [&workspace, enabled] { return enabled(CanCutSelection(workspace)); });
    registry.Register(
        CommandId::EditPaste,
        [&workspace, &clipboard, mouse = std::move(mouse)] {
            if (std::optional<std::string> pnml = clipboard.TakeNet())
                PasteNet(workspace, *pnml, mouse ? mouse() : std::nullopt);
            else
                workspace.document.GetPrompt().Tell(kPasteEmptyMessage);
        },
        [&workspace, enabled] { return enabled(CanPaste(workspace)); });
    registry.Register(
        CommandId::DeleteSelection, [&workspace] { workspace.editor.DeleteSelection(); },
        [&workspace, enabled] { return enabled(workspace.editor.CanDeleteSelection()); });
}
