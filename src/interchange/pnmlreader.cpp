#include "pnmlreader.h"

#include "pnmlnames.h"

#include "model/textcodec.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace {

// Pages nested deeper than this are no drawing anyone made by hand.
constexpr int MaxPageDepth = 64;
// Coordinates beyond this are damage, not a drawing.
constexpr double MaxCoordinate = 1e9;
// The most tokens, the largest weight and the largest bounded capacity the model holds.
constexpr long MaxTokens = 32767;
constexpr long MaxWeight = 32767;
constexpr long MaxCapacity = 32767;
// Ids longer than this are kept in the net but not written back.
constexpr std::size_t MaxWritableId = 200;

// Thrown inside the reader only, and turned into the result's error at its boundary.
struct Refusal
{
    std::u16string message;
};

std::u16string U(std::string_view utf8)
{
    return FromUtf8(utf8);
}

std::u16string Quoted(std::string_view text)
{
    return u"„" + U(text) + u"“";
}

std::u16string Number(long long value)
{
    return U(std::to_string(value));
}

// Element names without a namespace prefix.
std::string_view Local(const pugi::xml_node& node)
{
    std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view name)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && Local(child) == name)
            return child;
    }
    return {};
}

// The text of an annotation: its <text> child, or <value> as older documents write it.
std::optional<std::string> AnnotationText(const pugi::xml_node& annotation)
{
    if (!annotation)
        return std::nullopt;
    if (pugi::xml_node text = Child(annotation, "text"))
        return std::string(text.child_value());
    if (pugi::xml_node value = Child(annotation, "value"))
        return std::string(value.child_value());
    return std::nullopt;
}

bool IsOwnTool(const pugi::xml_node& toolspecific)
{
    return std::string_view(toolspecific.attribute("tool").value()) == OwnToolName;
}

std::optional<long long> ParseInteger(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// A count as editors write it: "3", or "Default,3" where the one token colour is named.
std::optional<long long> ParseCount(std::string_view text)
{
    text = Trim(text);
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos && text.find(',', comma + 1) == std::string_view::npos)
        text = text.substr(comma + 1);
    return ParseInteger(text);
}

std::optional<double> ParseCoordinate(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value) ||
        std::fabs(value) > MaxCoordinate)
        return std::nullopt;
    return value;
}

// Arc kinds that are the plain arcs of a place/transition net; every other kind (inhibitor, reset,
// read, transport, ...) changes the firing rule and cannot be drawn as an ordinary arc.
bool IsOrdinaryArcKind(std::string_view kind)
{
    return kind.empty() || kind == "normal" || kind == "ordinary" || kind == "regular" || kind == "standard";
}

// Children an annotation of a place/transition net may hold; anything else (a <structure>, a
// <multiset>, a <variable> term) is a coloured net's expression.
bool IsPlainAnnotationPart(std::string_view name)
{
    return name == "text" || name == "value" || name == "graphics" || name == "toolspecific";
}

struct Reference
{
    std::string target;
    bool place = true;
};

class Reader
{
public:
    PnmlReadResult Read(std::string_view xml)
    {
        PnmlReadResult result;
        try {
            result.net = ReadDocument(xml);
        } catch (const Refusal& refusal) {
            result.error = refusal.message;
            result.net.reset();
            return result;
        }
        result.warnings = std::move(m_warnings);
        return result;
    }

private:
    [[noreturn]] static void Refuse(std::u16string message) { throw Refusal{std::move(message)}; }
    void Warn(std::u16string message) { m_warnings.push_back(std::move(message)); }

    PnmlNetDescription ReadDocument(std::string_view xml)
    {
        if (xml.size() > MaxPnmlBytes)
            Refuse(u"Súbor je priveľký (" + Number(static_cast<long long>(xml.size() / 1024)) +
                   u" kB); sieť v PNML môže mať najviac " + Number(MaxPnmlBytes / (1024 * 1024)) + u" MB.");
        pugi::xml_document document;
        const pugi::xml_parse_result parsed =
            document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
        if (!parsed)
            Refuse(u"Súbor nie je platný XML dokument (" + U(parsed.description()) + u", bajt " +
                   Number(parsed.offset) + u").");
        const pugi::xml_node root = document.document_element();
        if (!root || Local(root) != "pnml")
            Refuse(u"Súbor nie je dokument PNML: jeho koreňový prvok je <" + U(root ? root.name() : "") +
                   u">, nie <pnml>.");

        std::vector<pugi::xml_node> nets;
        for (pugi::xml_node child : root.children()) {
            if (child.type() == pugi::node_element && Local(child) == "net")
                nets.push_back(child);
        }
        if (nets.empty())
            Refuse(u"Dokument PNML neobsahuje žiadnu sieť (prvok <net>).");
        if (nets.size() > 1)
            Warn(u"Dokument obsahuje " + Number(static_cast<long long>(nets.size())) +
                 u" siete; načítala sa len prvá, " + Quoted(nets.front().attribute("id").value()) + u".");

        const pugi::xml_node net = nets.front();
        CheckNetType(net);
        m_net.id = net.attribute("id").value();
        if (std::optional<std::string> name = AnnotationText(Child(net, "name")))
            m_net.name = U(Trim(*name));
        ReadContainer(net, 0);
        ResolveArcs();
        return std::move(m_net);
    }

    void CheckNetType(const pugi::xml_node& net)
    {
        const std::string type = net.attribute("type").value();
        const std::string lower = Lower(type);
        for (const char* highLevel :
             {"symmetric", "highlevel", "hlpn", "hlpng", "colored", "coloured", "cpn"}) {
            if (lower.find(highLevel) != std::string::npos)
                Refuse(u"Sieť " + Quoted(net.attribute("id").value()) + u" je typu " + Quoted(type) +
                       u", teda farebná (vysokoúrovňová); načítať sa dajú len P/T siete.");
        }
        const bool placeTransition = lower.find("ptnet") != std::string::npos ||
                                     lower.find("p/t") != std::string::npos || lower.empty();
        if (!placeTransition)
            Warn(u"Sieť je typu " + Quoted(type) +
                 u"; načítali sa z nej len miesta, prechody a hrany ako z P/T siete.");
    }

    static void RefuseHighLevel(const pugi::xml_node& element, const std::string& owner)
    {
        Refuse(u"Prvok <" + U(Local(element)) + u">" + (owner.empty() ? u"" : u" v " + Quoted(owner)) +
               u" patrí farebnej (vysokoúrovňovej) sieti; načítať sa dajú len P/T siete.");
    }

    void RegisterId(const std::string& id, std::string_view element)
    {
        if (id.empty())
            Refuse(u"Prvok <" + U(element) + u"> nemá identifikátor (atribút id).");
        if (!m_ids.insert(id).second)
            Refuse(u"Identifikátor " + Quoted(id) + u" sa v dokumente opakuje.");
    }

    void CountObjects(long long added)
    {
        m_objects += added;
        if (m_objects > MaxNetObjects)
            Refuse(u"Sieť má viac ako " + Number(MaxNetObjects) +
                   u" objektov (miest, prechodov a zalomení hrán); toľko ich model neudrží.");
    }

    // The net and each page: nodes, arcs, references and pages within.
    void ReadContainer(const pugi::xml_node& container, int depth)
    {
        if (depth > MaxPageDepth)
            Refuse(u"Stránky siete sú vnorené hlbšie ako " + Number(MaxPageDepth) + u" úrovní.");
        const int page = m_pages++;
        for (pugi::xml_node child : container.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = Local(child);
            if (name == "place" || name == "transition")
                ReadNode(child, name == "place", page);
            else if (name == "arc")
                ReadArc(child, page);
            else if (name == "referencePlace" || name == "referenceTransition")
                ReadReference(child, name == "referencePlace");
            else if (name == "page") {
                RegisterId(child.attribute("id").value(), name);
                ReadContainer(child, depth + 1);
            } else if (name == "declaration" || name == "declarations")
                RefuseHighLevel(child, container.attribute("id").value());
            else if (name == "toolspecific" && IsOwnTool(child) && depth == 0)
                m_net.ownUnits = true;
        }
    }

    std::optional<PnmlPoint> ReadPoint(const pugi::xml_node& element, const std::string& owner)
    {
        if (!element)
            return std::nullopt;
        const pugi::xml_attribute x = element.attribute("x");
        const pugi::xml_attribute y = element.attribute("y");
        if (!x && !y)
            return std::nullopt;
        // A coordinate left out is taken as 0, as the grammar's default; nothing of the net is lost.
        if (!x || !y)
            Warn(u"Prvku <" + U(Local(element)) + u"> v " + Quoted(owner) + u" chýba súradnica " +
                 (x ? u"y" : u"x") + u"; berie sa ako 0.");
        const std::optional<double> px = x ? ParseCoordinate(x.value()) : 0.0;
        const std::optional<double> py = y ? ParseCoordinate(y.value()) : 0.0;
        if (!px || !py)
            Refuse(u"Prvok <" + U(Local(element)) + u"> v " + Quoted(owner) + u" nemá platné súradnice (x=" +
                   Quoted(x.value()) + u", y=" + Quoted(y.value()) + u").");
        return PnmlPoint{*px, *py};
    }

    void ReadNode(const pugi::xml_node& element, bool place, int page)
    {
        PnmlNode node;
        node.id = element.attribute("id").value();
        RegisterId(node.id, Local(element));
        node.place = place;
        node.page = page;
        CountObjects(1);
        std::optional<long long> foreignCapacity;
        std::optional<long long> ownCapacity;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = Local(child);
            if (name == "name") {
                node.name = U(AnnotationText(child).value_or(""));
                if (pugi::xml_node graphics = Child(child, "graphics"))
                    node.nameOffset = ReadPoint(Child(graphics, "offset"), node.id);
            } else if (name == "graphics") {
                node.position = ReadPoint(Child(child, "position"), node.id);
                node.dimension = ReadPoint(Child(child, "dimension"), node.id);
            } else if (name == "initialMarking" && place) {
                CheckPlainAnnotation(child, node.id);
                const std::string text = AnnotationText(child).value_or("0");
                const std::optional<long long> tokens = ParseCount(text);
                if (!tokens)
                    Refuse(u"Počiatočné značenie miesta " + Quoted(node.id) + u" nie je celé číslo: " +
                           Quoted(Trim(text)) + u".");
                if (*tokens < 0 || *tokens > MaxTokens)
                    Refuse(u"Počiatočné značenie miesta " + Quoted(node.id) + u" (" + Number(*tokens) +
                           u") je mimo rozsahu 0 až " + Number(MaxTokens) + u".");
                node.tokens = static_cast<int>(*tokens);
            } else if (name == "capacity" && place) {
                CheckPlainAnnotation(child, node.id);
                const std::string text = AnnotationText(child).value_or(child.child_value());
                foreignCapacity = ParseCount(text);
                if (!foreignCapacity || *foreignCapacity < 0)
                    Refuse(u"Kapacita miesta " + Quoted(node.id) + u" nie je celé číslo od 0: " +
                           Quoted(Trim(text)) + u".");
            } else if (name == "toolspecific" && IsOwnTool(child)) {
                ReadOwnNode(child, node, ownCapacity);
            } else if (IsHighLevelNodePart(name, place)) {
                // A sorted place, a guard or a coloured marking: the net is coloured even when
                // its type does not say so, and its markings would read as empty.
                RefuseHighLevel(child, node.id);
            }
        }
        // The program's own capacity is exact; the common element writes 0 for no limit.
        if (!ownCapacity && foreignCapacity && *foreignCapacity > 0)
            SetCapacity(node, *foreignCapacity);
        else if (ownCapacity)
            SetCapacity(node, *ownCapacity);
        if (node.capacity && node.tokens > *node.capacity)
            Refuse(u"Miesto " + Quoted(node.id) + u" má viac tokenov (" + Number(node.tokens) +
                   u"), ako dovoľuje jeho kapacita (" + Number(*node.capacity) + u").");
        m_nodeIndex[node.id] = m_net.nodes.size();
        m_net.nodes.push_back(std::move(node));
    }

    static bool IsHighLevelNodePart(std::string_view name, bool place)
    {
        return name == "hlinitialMarking" || name == "condition" || name == "guard" || name == "expression" ||
               name == "variable" || (name == "type" && place);
    }

    // Refuses an annotation holding a coloured net's term instead of a plain number.
    static void CheckPlainAnnotation(const pugi::xml_node& annotation, const std::string& owner)
    {
        for (pugi::xml_node part : annotation.children()) {
            if (part.type() == pugi::node_element && !IsPlainAnnotationPart(Local(part)))
                RefuseHighLevel(part, owner);
        }
    }

    // A capacity beyond what the model holds cannot be kept; no limit is the honest reading.
    void SetCapacity(PnmlNode& node, long long capacity)
    {
        if (capacity > MaxCapacity) {
            Warn(u"Kapacita miesta " + Quoted(node.id) + u" (" + Number(capacity) +
                 u") presahuje rozsah modelu; miesto je bez obmedzenia.");
            node.capacity.reset();
            return;
        }
        node.capacity = static_cast<int>(capacity);
    }

    void ReadOwnNode(const pugi::xml_node& tool, PnmlNode& node, std::optional<long long>& ownCapacity)
    {
        if (pugi::xml_node capacity = Child(tool, "capacity")) {
            const std::optional<long long> value = ParseInteger(capacity.child_value());
            if (!value || *value < 0)
                Refuse(u"Kapacita miesta " + Quoted(node.id) + u" nie je celé číslo od 0: " +
                       Quoted(Trim(capacity.child_value())) + u".");
            ownCapacity = *value;
        }
        node.noLabel = static_cast<bool>(Child(tool, "nolabel"));
        if (pugi::xml_node flag = Child(tool, "labelflag"))
            node.labelFlagOff = Trim(flag.child_value()) == "false";
    }

    void ReadReference(const pugi::xml_node& element, bool place)
    {
        const std::string id = element.attribute("id").value();
        RegisterId(id, Local(element));
        m_references[id] = Reference{element.attribute("ref").value(), place};
    }

    struct PendingArc
    {
        PnmlArc arc;
        std::string source;
        std::string target;
    };

    void ReadArc(const pugi::xml_node& element, int page)
    {
        PendingArc pending;
        PnmlArc& arc = pending.arc;
        arc.id = element.attribute("id").value();
        RegisterId(arc.id, Local(element));
        arc.page = page;
        pending.source = element.attribute("source").value();
        pending.target = element.attribute("target").value();
        // Some editors say the kind of an arc in an attribute, others in a <type> element.
        if (!ArcIsOrdinary(arc.id, element.attribute("type").value()))
            return;
        std::vector<PnmlPoint> arcPath;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = Local(child);
            if (name == "inscription") {
                CheckPlainAnnotation(child, arc.id);
                const std::string text = AnnotationText(child).value_or("1");
                const std::optional<long long> weight = ParseCount(text);
                if (!weight)
                    Refuse(u"Váha hrany " + Quoted(arc.id) + u" nie je celé číslo: " + Quoted(Trim(text)) +
                           u".");
                if (*weight < 0 || *weight > MaxWeight)
                    Refuse(u"Váha hrany " + Quoted(arc.id) + u" (" + Number(*weight) +
                           u") je mimo rozsahu 0 až " + Number(MaxWeight) + u".");
                arc.weight = static_cast<int>(*weight);
            } else if (name == "graphics") {
                for (pugi::xml_node point : child.children()) {
                    if (point.type() == pugi::node_element && Local(point) == "position")
                        AddBend(arc.bends, ReadPoint(point, arc.id));
                }
            } else if (name == "arcpath") {
                // Some editors list the whole path, its two ends included.
                AddBend(arcPath, ReadPoint(child, arc.id));
            } else if (name == "type" || name == "arctype") {
                std::string kind = child.attribute("value").value();
                if (kind.empty())
                    kind = AnnotationText(child).value_or(child.child_value());
                if (!ArcIsOrdinary(arc.id, kind))
                    return;
            } else if (name == "name") {
                arc.name = U(Trim(AnnotationText(child).value_or("")));
            } else if (name == "hlinscription" || name == "expression" || name == "variable") {
                RefuseHighLevel(child, arc.id);
            } else if (name == "toolspecific" && IsOwnTool(child)) {
                ReadOwnArc(child, arc);
            }
        }
        if (arc.bends.empty() && arcPath.size() > 2)
            arc.bends.assign(arcPath.begin() + 1, arcPath.end() - 1);
        // An arc without bend points gets one, as the editor gives every arc.
        if (arc.bends.empty())
            CountObjects(1);
        m_pending.push_back(std::move(pending));
    }

    bool ArcIsOrdinary(const std::string& id, std::string_view kind)
    {
        const std::string lower = Lower(Trim(kind));
        if (IsOrdinaryArcKind(lower))
            return true;
        Warn(u"Hrana " + Quoted(id) + u" je typu " + Quoted(lower) +
             u"; model pozná len obyčajné hrany, preto sa vynechala.");
        return false;
    }

    // Counted as they come, so a document of endless bend points is refused early.
    void AddBend(std::vector<PnmlPoint>& bends, std::optional<PnmlPoint> point)
    {
        if (!point)
            return;
        CountObjects(1);
        bends.push_back(*point);
    }

    void ReadOwnArc(const pugi::xml_node& tool, PnmlArc& arc)
    {
        for (pugi::xml_node point : tool.children()) {
            if (point.type() != pugi::node_element || Local(point) != "bendpoint")
                continue;
            PnmlBendInfo info;
            info.id = point.attribute("id").as_int(0);
            info.labelled =
                static_cast<bool>(point.attribute("labelx")) || static_cast<bool>(point.attribute("labely"));
            info.labelOffset = {
                std::clamp(point.attribute("labelx").as_double(0), -MaxCoordinate, MaxCoordinate),
                std::clamp(point.attribute("labely").as_double(0), -MaxCoordinate, MaxCoordinate)};
            if (!std::isfinite(info.labelOffset.x) || !std::isfinite(info.labelOffset.y))
                info.labelOffset = {};
            info.labelText = U(point.attribute("text").value());
            info.labelFlagOff = std::string_view(point.attribute("labelflag").value()) == "false";
            arc.bendInfo.push_back(std::move(info));
        }
    }

    // The node a reference stands for, following references to references.
    std::optional<std::size_t> Resolve(const std::string& id, bool& wrongKind)
    {
        std::string current = id;
        std::optional<bool> wantPlace;
        std::set<std::string> seen;
        for (;;) {
            if (const auto node = m_nodeIndex.find(current); node != m_nodeIndex.end()) {
                if (wantPlace && *wantPlace != m_net.nodes[node->second].place) {
                    wrongKind = true;
                    return std::nullopt;
                }
                return node->second;
            }
            const auto reference = m_references.find(current);
            if (reference == m_references.end())
                return std::nullopt;
            if (!seen.insert(current).second)
                Refuse(u"Odkaz " + Quoted(id) + u" vedie v kruhu sám na seba.");
            if (wantPlace && *wantPlace != reference->second.place) {
                wrongKind = true;
                return std::nullopt;
            }
            wantPlace = reference->second.place;
            current = reference->second.target;
        }
    }

    void ResolveArcs()
    {
        for (PendingArc& pending : m_pending) {
            bool wrongKind = false;
            const std::optional<std::size_t> source = Resolve(pending.source, wrongKind);
            const std::optional<std::size_t> target = Resolve(pending.target, wrongKind);
            PnmlArc& arc = pending.arc;
            if (!source || !target) {
                const std::string& missing = !source ? pending.source : pending.target;
                Warn(u"Hrana " + Quoted(arc.id) + u" vedie " +
                     (wrongKind ? u"cez odkaz na uzol iného druhu (" + Quoted(missing) + u")"
                                : u"k neznámemu uzlu " + Quoted(missing)) +
                     u"; vynechala sa.");
                continue;
            }
            const bool fromPlace = m_net.nodes[*source].place;
            if (fromPlace == m_net.nodes[*target].place) {
                Warn(u"Hrana " + Quoted(arc.id) +
                     (fromPlace ? u" spája dve miesta" : u" spája dva prechody") +
                     u"; P/T sieť ju nepozná, vynechala sa.");
                continue;
            }
            arc.source = *source;
            arc.target = *target;
            if (arc.bendInfo.size() != arc.bends.size())
                arc.bendInfo.clear();
            m_net.arcs.push_back(std::move(arc));
        }
    }

    PnmlNetDescription m_net;
    std::vector<std::u16string> m_warnings;
    std::set<std::string> m_ids;
    std::unordered_map<std::string, std::size_t> m_nodeIndex;
    std::map<std::string, Reference> m_references;
    std::vector<PendingArc> m_pending;
    long long m_objects = 0;
    int m_pages = 0;
};

} // namespace

PnmlReadResult ReadPnmlDescription(std::string_view xml)
{
    return Reader().Read(xml);
}

bool IsWritableId(std::string_view text)
{
    if (text.empty() || text.size() > MaxWritableId)
        return false;
    // Bytes from 0x80 up belong to letters of other scripts, which XML names allow.
    const auto start = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
    const auto part = [&](unsigned char c) { return start(c) || std::isdigit(c) || c == '-' || c == '.'; };
    return start(static_cast<unsigned char>(text.front())) &&
           std::all_of(text.begin() + 1, text.end(),
                       [&](char c) { return part(static_cast<unsigned char>(c)); });
}
