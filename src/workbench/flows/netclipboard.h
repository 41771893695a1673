#pragma once

// Copy, cut and paste of net objects. The selected places and transitions travel with the arcs
// between them and their bend points as a whole PNML document with the program's own element, so
// other editors can read what the workbench copied and the workbench what they copied. A paste adds
// them to the net on the page under fresh ids, as one step. The clipboard is the window system's;
// the workbench hands it in.

#include "workbench/drawing/canvas.h"
#include "workbench/pages/workspace.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class NetClipboard
{
public:
    virtual ~NetClipboard() = default;
    // Puts the document on the clipboard for this and other programs.
    virtual void PutNet(const std::string& pnml) = 0;
    // The document the clipboard holds, or its plain text; none when it holds no text at all.
    virtual std::optional<std::string> TakeNet() const = 0;
};

// What the user is told when a paste adds nothing.
inline constexpr char16_t kPasteRefusedMessage[] = u"Zo schránky sa nedá prilepiť sieť: ";
inline constexpr char16_t kPasteEmptyMessage[] = u"Schránka neobsahuje žiadne miesta ani prechody.";
inline constexpr char16_t kPasteNoRoomMessage[] =
    u"Sieť na stránke už nemá voľné čísla pre všetky vkladané objekty.";
inline constexpr char16_t kPasteWarningsMessage[] =
    u"Pri vkladaní zo schránky sa niečo vynechalo alebo zmenilo:\n";

// Without the mouse on the page a paste lands this far right of and below where it was copied.
inline constexpr int PasteOffset = 20;

// The selected places and transitions of the net on the page with the arcs between them, as PNML;
// none when the selection holds no place or transition.
std::optional<std::string> CopySelection(const Workspace& workspace);
// The same, and the objects leave the net as one step; none when they may not.
std::optional<std::string> CutSelection(Workspace& workspace);
bool CanCopySelection(const Workspace& workspace);
bool CanCutSelection(const Workspace& workspace);

// Adds the net of the document to the net on the page as one step: the top left corner of what it
// draws at `at`, or where it was copied from moved by PasteOffset, kept on the page. The pasted
// objects become the selection. False, with the reason told through the document's prompt and
// nothing changed, when the text is no net the page can take.
bool PasteNet(Workspace& workspace, std::string_view pnml, std::optional<PagePoint> at);
bool CanPaste(const Workspace& workspace);

// The mouse on the page, when it is there.
using MouseOnPage = std::function<std::optional<PagePoint>()>;

// "Vystrihnúť", "Kopírovať", "Prilepiť" and "Zmazať výber" of the edit menu.
void RegisterNetClipboardCommands(CommandRegistry& registry, Workspace& workspace, NetClipboard& clipboard,
                                  MouseOnPage mouse);
