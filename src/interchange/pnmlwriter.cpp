#include "pnmlwriter.h"

#include "pnmlnames.h"

#include "model/arcchain.h"
#include "model/petrinet.h"
#include "model/textcodec.h"

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_set>

namespace {

bool IsNode(const CPNObject* object)
{
    return object && (object->GetType() == PN_PLACE || object->GetType() == PN_TRANSITION);
}

std::string Number(long value)
{
    return std::to_string(value);
}

// XML 1.0 has no place for most control characters; a label holding one is written with blanks.
std::string XmlText(const std::u16string& text)
{
    std::u16string clean = text;
    for (char16_t& c : clean) {
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            c = u' ';
        if (c == 0xFFFE || c == 0xFFFF)
            c = u' ';
    }
    return ToUtf8(clean);
}

void AddText(pugi::xml_node parent, const char* element, const std::string& text)
{
    parent.append_child(element).append_child("text").text().set(text.c_str());
}

void AddPoint(pugi::xml_node parent, const char* element, long x, long y)
{
    pugi::xml_node point = parent.append_child(element);
    point.append_attribute("x") = Number(x).c_str();
    point.append_attribute("y") = Number(y).c_str();
}

pugi::xml_node AddOwnTool(pugi::xml_node parent)
{
    pugi::xml_node tool = parent.append_child("toolspecific");
    tool.append_attribute("tool") = OwnToolName;
    tool.append_attribute("version") = OwnToolVersion;
    return tool;
}

struct Point
{
    long x = 0;
    long y = 0;
};

// Where PNML puts a node: its centre. A transition is kept by its top-left corner.
Point Centre(const CPNObject& node)
{
    if (node.GetType() == PN_TRANSITION)
        return {static_cast<long>(node.GetX()) + node.GetWidth() / 2,
                static_cast<long>(node.GetY()) + node.GetHeight() / 2};
    return {node.GetX(), node.GetY()};
}

class Writer
{
public:
    Writer(const CPNPetriNet& net, const PnmlIdentity* identity) : m_net(net), m_identity(identity) {}

    PnmlExport Write(std::u16string netName)
    {
        if (netName.empty() && m_identity)
            netName = m_identity->netName;
        // Kept ids are taken before any new one is made up, so no new id can take one of them.
        KeepIds();
        pugi::xml_document document;
        pugi::xml_node declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        pugi::xml_node root = document.append_child("pnml");
        root.append_attribute("xmlns") = PnmlNamespace;
        pugi::xml_node net = root.append_child("net");
        const std::string netId = m_identity && !m_identity->netId.empty() ? m_identity->netId : "net1";
        net.append_attribute("id") = UniqueId(netId).c_str();
        net.append_attribute("type") = PtNetType;
        if (!netName.empty())
            AddText(net, "name", XmlText(netName));
        AddOwnTool(net);
        pugi::xml_node page = net.append_child("page");
        page.append_attribute("id") = UniqueId("page1").c_str();

        // Oldest first, as the net was drawn; reading prepends, so the order comes back.
        const auto& objects = m_net.Objects();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            if (IsNode(it->get()))
                WriteNode(page, **it);
        }
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            if (IsNode(it->get()))
                WriteArcsOf(page, **it);
        }
        CountStrayBendPoints();

        std::ostringstream out;
        document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        m_result.xml = out.str();
        return std::move(m_result);
    }

private:
    void KeepIds()
    {
        if (!m_identity)
            return;
        for (const auto& object : m_net.Objects()) {
            if (!IsNode(object.get()))
                continue;
            const auto node = m_identity->nodes.find(object->GetID());
            if (node != m_identity->nodes.end() && node->second.place == (object->GetType() == PN_PLACE) &&
                m_ids.insert(node->second.id).second)
                m_keptNodeIds[object.get()] = node->second.id;
            for (const CPNArc& link : object->Arcs()) {
                const ArcChain chain = FollowArcChain(*object, link);
                const CPNObject* first = chain.bends.empty() ? chain.target : chain.bends.front();
                if (!chain.target || !first)
                    continue;
                const auto arc = m_identity->arcs.find(PnmlArcKey{object->GetID(), first->GetID()});
                if (arc == m_identity->arcs.end() || arc->second.target != chain.target->GetID())
                    continue;
                KeptArc& kept = m_keptArcs[{object.get(), first}];
                kept.name = arc->second.name;
                if (!arc->second.id.empty() && m_ids.insert(arc->second.id).second)
                    kept.id = arc->second.id;
            }
        }
    }

    std::string UniqueId(const std::string& wanted)
    {
        std::string id = wanted;
        for (int n = 2; !m_ids.insert(id).second; ++n)
            id = wanted + "_" + Number(n);
        return id;
    }

    void Warn(std::u16string text) { m_result.warnings.push_back(std::move(text)); }

    void WriteNode(pugi::xml_node page, const CPNObject& node)
    {
        const bool place = node.GetType() == PN_PLACE;
        const auto kept = m_keptNodeIds.find(&node);
        const std::string id =
            kept != m_keptNodeIds.end() ? kept->second : UniqueId((place ? "p" : "t") + Number(node.GetID()));
        m_nodeIds[&node] = id;
        pugi::xml_node element = page.append_child(place ? "place" : "transition");
        element.append_attribute("id") = id.c_str();

        const Point centre = Centre(node);
        if (const CPNLabel* label = node.GetLabel()) {
            pugi::xml_node name = element.append_child("name");
            name.append_child("text").text().set(XmlText(label->GetText()).c_str());
            // The offset is taken from the centre, where PNML puts the node.
            AddPoint(name.append_child("graphics"), "offset", node.GetX() + label->GetX() - centre.x,
                     node.GetY() + label->GetY() - centre.y);
        }
        pugi::xml_node graphics = element.append_child("graphics");
        AddPoint(graphics, "position", centre.x, centre.y);
        if (place)
            AddPoint(graphics, "dimension", 2L * node.GetRadius(), 2L * node.GetRadius());
        else
            AddPoint(graphics, "dimension", node.GetWidth(), node.GetHeight());

        if (place) {
            int tokens = node.GetTokens();
            if (tokens < 0) {
                Warn(u"Miesto „" + FromUtf8(id) + u"“ malo záporný počet tokenov; zapísala sa 0.");
                tokens = 0;
            }
            if (tokens != 0)
                AddText(element, "initialMarking", Number(tokens));
        }

        pugi::xml_node own;
        auto ownTool = [&]() {
            if (!own)
                own = AddOwnTool(element);
            return own;
        };
        // No limit is no element at all, as PNML has it.
        const int capacity = node.GetCapacity();
        if (place && HasCapacityLimit(capacity))
            ownTool().append_child("capacity").text().set(capacity);
        if (!node.GetLabel())
            ownTool().append_child("nolabel");
        else if (!node.GetLabel()->GetFlag())
            ownTool().append_child("labelflag").text().set("false");
    }

    void WriteArcsOf(pugi::xml_node page, const CPNObject& source)
    {
        // Links are kept newest first; reading prepends, so oldest first restores the order.
        const auto& arcs = source.Arcs();
        for (auto it = arcs.rbegin(); it != arcs.rend(); ++it) {
            const ArcChain chain = FollowArcChain(source, *it);
            for (const CPNObject* bend : chain.bends)
                m_chained.insert(bend);
            const std::u16string from = FromUtf8(m_nodeIds[&source]);
            if (!chain.target) {
                Warn(u"Hrana z „" + from + u"“ nevedie do miesta ani prechodu; vynechala sa.");
                continue;
            }
            if (chain.target->GetType() == source.GetType()) {
                Warn(u"Hrana z „" + from + u"“ do „" + FromUtf8(m_nodeIds[chain.target]) +
                     (source.GetType() == PN_PLACE ? u"“ spája dve miesta" : u"“ spája dva prechody") +
                     u"; P/T sieť ju nepozná, vynechala sa.");
                continue;
            }
            WriteArc(page, chain);
        }
    }

    void WriteArc(pugi::xml_node page, const ArcChain& chain)
    {
        const CPNObject* first = chain.bends.empty() ? chain.target : chain.bends.front();
        const auto kept = m_keptArcs.find({chain.source, first});
        const bool keptId = kept != m_keptArcs.end() && !kept->second.id.empty();
        const std::string id =
            keptId ? kept->second.id
                   : UniqueId("a" + Number(chain.source->GetID()) + "-" + Number(first->GetID()));
        pugi::xml_node arc = page.append_child("arc");
        arc.append_attribute("id") = id.c_str();
        arc.append_attribute("source") = m_nodeIds[chain.source].c_str();
        arc.append_attribute("target") = m_nodeIds[chain.target].c_str();
        if (kept != m_keptArcs.end() && kept->second.name)
            AddText(arc, "name", XmlText(*kept->second.name));
        if (!chain.bends.empty()) {
            pugi::xml_node graphics = arc.append_child("graphics");
            for (const CPNObject* bend : chain.bends)
                AddPoint(graphics, "position", bend->GetX(), bend->GetY());
        }
        int weight = chain.weight;
        if (weight < 0) {
            Warn(u"Hrana „" + FromUtf8(id) + u"“ mala zápornú váhu; zapísala sa 0.");
            weight = 0;
        }
        if (weight != 1)
            AddText(arc, "inscription", Number(weight));
        if (chain.bends.empty())
            return;
        pugi::xml_node own = AddOwnTool(arc);
        for (const CPNObject* bend : chain.bends) {
            pugi::xml_node point = own.append_child("bendpoint");
            point.append_attribute("id") = bend->GetID();
            if (const CPNLabel* label = bend->GetLabel()) {
                point.append_attribute("labelx") = label->GetX();
                point.append_attribute("labely") = label->GetY();
                if (!label->GetText().empty())
                    point.append_attribute("text") = XmlText(label->GetText()).c_str();
                if (!label->GetFlag())
                    point.append_attribute("labelflag") = "false";
            }
        }
    }

    void CountStrayBendPoints()
    {
        int stray = 0;
        for (const auto& object : m_net.Objects()) {
            if (object->GetType() == PN_NODE && !m_chained.count(object.get()))
                ++stray;
        }
        if (stray > 0)
            Warn(u"Zalomenia, ktoré nepatria k žiadnej hrane (" + FromUtf8(Number(stray)) +
                 u"), sa vynechali.");
    }

    struct KeptArc
    {
        std::string id;
        std::optional<std::u16string> name;
    };

    const CPNPetriNet& m_net;
    const PnmlIdentity* m_identity;
    PnmlExport m_result;
    std::map<const CPNObject*, std::string> m_keptNodeIds;
    // By the chain's source and the first object it reaches.
    std::map<std::pair<const CPNObject*, const CPNObject*>, KeptArc> m_keptArcs;
    std::set<std::string> m_ids;
    std::map<const CPNObject*, std::string> m_nodeIds;
    std::unordered_set<const CPNObject*> m_chained;
};

} // namespace

PnmlExport WritePnml(const CPNPetriNet& net, const std::u16string& netName, const PnmlIdentity* identity)
{
    return Writer(net, identity).Write(netName);
}
