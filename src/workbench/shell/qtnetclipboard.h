#pragma once

// The window system's clipboard for copied net objects: the PNML document goes there under the
// workbench's own type and as plain text, so another workbench takes it whole and any other
// program sees the document.

#include "workbench/flows/netclipboard.h"

// The clipboard type of a PNML document copied by the workbench.
inline constexpr char NetMimeType[] = "application/x-orvane-pnml";

class QtNetClipboard : public NetClipboard
{
public:
    void PutNet(const std::string& pnml) override;
    std::optional<std::string> TakeNet() const override;
};
