#include "autolayout.h"

#include "graphlayout.h"

#include "model/petrinet.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int MaxID = 32767;
// A generous measure of the page's normal font, as the fit measures labels.
constexpr double TextCharWidth = 7;
constexpr double TextAscent = 12;
// Where the editor puts a new node's label: this far above the node.
constexpr int LabelGap = 5;

bool IsNode(const CPNObject* object)
{
    return object && (object->GetType() == PN_PLACE || object->GetType() == PN_TRANSITION);
}

// One arc between two places or transitions whose bend points belong to it alone, so they can
// be replaced.
struct Chain
{
    CPNObject* source = nullptr;
    CPNObject* target = nullptr;
    int weight = 1;
    std::vector<CPNObject*> bends;
    bool labelled = false;
    std::u16string labelText;
    bool labelFlag = true;
};

constexpr std::size_t NoChain = static_cast<std::size_t>(-1);

// A link as it was, and the chain it starts when that is one to redraw.
struct Link
{
    CPNArc arc;
    std::size_t chain = NoChain;
};

std::u16string Number(std::size_t value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

std::optional<Chain> FollowChain(CPNObject& source, const CPNArc& link,
                                 const std::unordered_map<const CPNObject*, int>& incoming)
{
    Chain chain{&source, nullptr, link.weight, {}, false, {}, true};
    CPNObject* current = link.target;
    std::unordered_set<const CPNObject*> seen;
    while (current && current->GetType() == PN_NODE) {
        // A bend point shared with another chain, or a fork, cannot be redrawn for one arc alone.
        const auto in = incoming.find(current);
        if (!seen.insert(current).second || in == incoming.end() || in->second != 1 ||
            current->Arcs().size() != 1)
            return std::nullopt;
        if (const CPNLabel* label = current->GetLabel(); label && !chain.labelled) {
            chain.labelled = true;
            chain.labelText = label->GetText();
            chain.labelFlag = label->GetFlag();
        }
        chain.bends.push_back(current);
        current = current->Arcs().front().target;
    }
    if (!IsNode(current))
        return std::nullopt;
    // The editor gives every arc a labelled bend point; one without any gets it now.
    if (chain.bends.empty())
        chain.labelled = true;
    chain.target = current;
    return chain;
}

// Half the extent of a node with its label above it, the same on both sides so the box's centre is
// the node's.
GraphBox BoxOf(const CPNObject& node)
{
    const bool place = node.GetType() == PN_PLACE;
    const double halfWidth = place ? std::max(node.GetRadius(), 1) : std::max(node.GetWidth(), 1) / 2.0;
    const double halfHeight = place ? std::max(node.GetRadius(), 1) : std::max(node.GetHeight(), 1) / 2.0;
    double boxHalfWidth = halfWidth;
    double boxHalfHeight = halfHeight;
    if (const CPNLabel* label = node.GetLabel()) {
        // The label starts at the node's left edge and runs to the right.
        const double text = TextCharWidth * static_cast<double>(label->GetText().size());
        boxHalfWidth = std::max(halfWidth, text - halfWidth);
        boxHalfHeight = halfHeight + LabelGap + TextAscent;
    }
    return {2 * boxHalfWidth, 2 * boxHalfHeight};
}

int Round(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, -1e6, 1e6)));
}

// Where the chain's bend points go: the corners of its route, or the route's middle when it runs
// straight.
std::vector<GraphPoint> BendsOf(const std::vector<GraphPoint>& route)
{
    if (route.size() > 2)
        return {route.begin() + 1, route.end() - 1};
    const GraphPoint a = route.front();
    const GraphPoint b = route.back();
    return {{(a.x + b.x) / 2, (a.y + b.y) / 2}};
}

// The layers all edges cross together under the longest-path layering, with the edges that
// close a cycle turned round as the layout turns them.
long LayerCrossings(std::size_t count, const std::vector<GraphEdge>& edges)
{
    std::vector<std::vector<std::size_t>> out(count);
    for (const GraphEdge& e : edges)
        out[e.from].push_back(e.to);
    // Depth-first order without recursion; an edge to a node still on the path closes a cycle.
    enum : char
    {
        New,
        Open,
        Done
    };
    std::vector<char> state(count, New);
    std::vector<std::vector<std::size_t>> forward(count);
    std::vector<std::size_t> order;
    for (std::size_t root = 0; root < count; ++root) {
        if (state[root] != New)
            continue;
        std::vector<std::pair<std::size_t, std::size_t>> stack{{root, 0}};
        state[root] = Open;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next == out[node].size()) {
                state[node] = Done;
                order.push_back(node);
                stack.pop_back();
                continue;
            }
            const std::size_t to = out[node][next++];
            if (state[to] == Open)
                continue;
            forward[node].push_back(to);
            if (state[to] == New) {
                state[to] = Open;
                stack.push_back({to, 0});
            }
        }
    }
    // Reverse postorder is a topological order of the forward edges.
    std::vector<long> layer(count, 0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (std::size_t to : forward[*it])
            layer[to] = std::max(layer[to], layer[*it] + 1);
    }
    long crossings = 0;
    for (const GraphEdge& e : edges)
        crossings += std::labs(layer[e.to] - layer[e.from]);
    return crossings;
}

class IdPool
{
public:
    explicit IdPool(const CPNPetriNet& net)
    {
        for (const auto& object : net.Objects()) {
            if (object->GetID() >= 1 && object->GetID() <= MaxID)
                m_used.set(static_cast<std::size_t>(object->GetID()));
        }
    }
    void Take(int id) { m_used.set(static_cast<std::size_t>(id)); }
    // -1 when every id is taken.
    int Next()
    {
        while (m_next <= MaxID && m_used.test(static_cast<std::size_t>(m_next)))
            ++m_next;
        if (m_next > MaxID)
            return -1;
        Take(m_next);
        return m_next;
    }

private:
    std::bitset<MaxID + 1> m_used;
    int m_next = 1;
};

void PlaceNode(CPNObject& node, GraphPoint centre)
{
    const int x = Round(centre.x);
    const int y = Round(centre.y);
    CPNLabel* label = node.GetLabel();
    if (node.GetType() == PN_PLACE) {
        node.SetPosition(x, y);
        if (label)
            label->SetPosition(-node.GetRadius(), -node.GetRadius() - LabelGap);
    } else {
        node.SetPosition(x - node.GetWidth() / 2, y - node.GetHeight() / 2);
        if (label)
            label->SetPosition(0, -LabelGap);
    }
}

void AddLink(CPNObject& from, CPNObject* to, int weight)
{
    from.AddArc(to);
    from.FirstArc();
    from.SetArcWeight(weight);
}

// Draws the chain anew along its route: its own bend point ids first, then free ones.
void RebuildChain(CPNPetriNet& net, const Chain& chain, const std::vector<int>& ids,
                  const std::vector<GraphPoint>& route, IdPool& pool)
{
    const std::vector<GraphPoint> points = BendsOf(route);
    const std::size_t labelAt = points.size() / 2;
    CPNObject* previous = chain.source;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int id = k < ids.size() ? ids[k] : pool.Next();
        // A full net keeps the bend points it had room for.
        if (id < 0)
            break;
        const bool labelled = chain.labelled && k == labelAt;
        net.AddBendPoint(id, Round(points[k].x), Round(points[k].y), labelled);
        net.First();
        CPNObject* bend = net.GetCurrent();
        if (CPNLabel* label = bend->GetLabel()) {
            label->SetText(chain.labelText);
            label->SetFlag(chain.labelFlag);
        }
        AddLink(*previous, bend, chain.weight);
        previous = bend;
    }
    AddLink(*previous, chain.target, chain.weight);
}

} // namespace

AutoLayoutResult LayOutNet(CPNPetriNet& net, const PageArea& area)
{
    std::unordered_map<const CPNObject*, int> incoming;
    std::vector<CPNObject*> nodes;
    // Oldest first, as the net was drawn, so the same net is always laid out alike.
    for (auto it = net.Objects().rbegin(); it != net.Objects().rend(); ++it) {
        if (IsNode(it->get()))
            nodes.push_back(it->get());
        for (const CPNArc& arc : (*it)->Arcs())
            ++incoming[arc.target];
    }
    if (nodes.size() > static_cast<std::size_t>(MaxLaidOutNodes))
        return {false, u"má priveľa miest a prechodov (" + Number(nodes.size()) + u", najviac " +
                           Number(static_cast<std::size_t>(MaxLaidOutNodes)) + u")"};

    std::unordered_map<const CPNObject*, std::size_t> index;
    std::vector<GraphBox> boxes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        index[nodes[i]] = i;
        boxes.push_back(BoxOf(*nodes[i]));
    }
    std::vector<Chain> chains;
    std::vector<GraphEdge> edges;
    // Per node, its links oldest first, the order they were drawn in and are put back in.
    std::vector<std::vector<Link>> links(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (auto it = nodes[i]->Arcs().rbegin(); it != nodes[i]->Arcs().rend(); ++it) {
            const CPNArc& arc = *it;
            Link link{arc, NoChain};
            if (std::optional<Chain> chain = FollowChain(*nodes[i], arc, incoming)) {
                link.chain = chains.size();
                edges.push_back({i, index.at(chain->target)});
                chains.push_back(std::move(*chain));
            }
            links[i].push_back(link);
        }
    }
    if (chains.size() > static_cast<std::size_t>(MaxLaidOutArcs))
        return {false, u"má priveľa hrán (" + Number(chains.size()) + u", najviac " +
                           Number(static_cast<std::size_t>(MaxLaidOutArcs)) + u")"};
    if (const long crossings = LayerCrossings(nodes.size(), edges); crossings > MaxLayerCrossings)
        return {false, u"má priveľa dlhých hrán (spolu cez " + Number(static_cast<std::size_t>(crossings)) +
                           u" vrstiev, najviac " + Number(static_cast<std::size_t>(MaxLayerCrossings)) +
                           u")"};
    const std::optional<GraphDrawing> drawing = DrawGraph(boxes, edges);
    if (!drawing)
        return {false, u"Graphviz ju nevedel usporiadať"};

    // From here on the net changes; the drawing is complete.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        PlaceNode(*nodes[i], drawing->centres[i]);
    // Every link of a node with a chain to redraw is taken out and put back in its place, oldest
    // first, so the node keeps its links in their order. The old bend points go after the links
    // into them, so no link ever points at a destroyed object.
    std::vector<std::vector<int>> oldIds(chains.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const bool redrawn =
            std::any_of(links[i].begin(), links[i].end(), [](const Link& l) { return l.chain != NoChain; });
        if (!redrawn) {
            links[i].clear();
            continue;
        }
        for (const Link& link : links[i])
            nodes[i]->RemoveArc(link.arc.target);
    }
    for (std::size_t c = 0; c < chains.size(); ++c) {
        for (CPNObject* bend : chains[c].bends) {
            oldIds[c].push_back(bend->GetID());
            net.RemoveObject(bend);
        }
    }
    IdPool pool(net);
    for (const std::vector<int>& ids : oldIds) {
        for (int id : ids)
            pool.Take(id);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (const Link& link : links[i]) {
            if (link.chain == NoChain)
                AddLink(*nodes[i], link.arc.target, link.arc.weight);
            else
                RebuildChain(net, chains[link.chain], oldIds[link.chain], drawing->routes[link.chain], pool);
        }
    }
    FitNetToArea(net, area);
    return {true, {}};
}
