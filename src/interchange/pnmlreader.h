#pragma once

// Reads a PNML document of a place/transition net into a plain description: nodes of every page
// (reference nodes resolved to what they stand for), arcs between them with weights and bend
// points, and what the program's own tool-specific element adds. Whatever the net model cannot
// hold is refused with a message naming the element, or left out with a warning.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Documents beyond this size are refused before they are parsed.
inline constexpr std::size_t MaxPnmlBytes = 16 * 1024 * 1024;
// The net holds at most this many places, transitions and bend points together.
inline constexpr int MaxNetObjects = 32767;

struct PnmlPoint
{
    double x = 0;
    double y = 0;
};

struct PnmlNode
{
    std::string id;
    bool place = true;
    // The page the node was drawn on, counted in document order.
    int page = 0;
    // The centre, as PNML places nodes.
    std::optional<PnmlPoint> position;
    std::optional<PnmlPoint> dimension;
    std::optional<std::u16string> name;
    // From the centre to the start of the name's text.
    std::optional<PnmlPoint> nameOffset;
    int tokens = 0;
    // None: unlimited.
    std::optional<int> capacity;
    bool noLabel = false;
    bool labelFlagOff = false;
};

// What the program's own element tells about one bend point of an arc.
struct PnmlBendInfo
{
    int id = 0;
    bool labelled = false;
    PnmlPoint labelOffset;
    std::u16string labelText;
    bool labelFlagOff = false;
};

struct PnmlArc
{
    std::string id;
    std::optional<std::u16string> name;
    // Indexes into the nodes; the source and target are a place and a transition.
    std::size_t source = 0;
    std::size_t target = 0;
    int weight = 1;
    int page = 0;
    std::vector<PnmlPoint> bends;
    // One entry per bend point when the program wrote the arc itself, else empty.
    std::vector<PnmlBendInfo> bendInfo;
};

struct PnmlNetDescription
{
    std::string id;
    std::u16string name;
    // Written by this program: positions are page units and need no spreading.
    bool ownUnits = false;
    std::vector<PnmlNode> nodes;
    std::vector<PnmlArc> arcs;
};

struct PnmlReadResult
{
    std::optional<PnmlNetDescription> net;
    // Why the document was refused (Slovak, naming the element); empty when net is set.
    std::u16string error;
    std::vector<std::u16string> warnings;
};

PnmlReadResult ReadPnmlDescription(std::string_view xml);

// Whether text can stand as an id in a document written back (an XML name without a colon, of a
// sensible length), so an imported id is kept only where the writer may use it again.
bool IsWritableId(std::string_view text);
