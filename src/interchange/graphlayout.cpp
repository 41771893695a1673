#include "graphlayout.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Graphviz measures boxes in inches and places them in points.
constexpr double PointsPerInch = 72;
// Room between boxes of one layer and between layers, in page units.
constexpr double NodeGap = 30;
constexpr double LayerGap = 60;

struct ContextFree
{
    void operator()(GVC_t* context) const { gvFreeContext(context); }
};

struct GraphClose
{
    void operator()(Agraph_t* graph) const { agclose(graph); }
};

// Graphviz's interface takes names it never changes as char*.
char* C(const char* text)
{
    return const_cast<char*>(text);
}

std::string Inches(double units)
{
    return std::to_string(std::max(units, 1.0) / PointsPerInch);
}

void Set(void* object, const char* name, const std::string& value)
{
    agsafeset(object, C(name), C(value.c_str()), C(""));
}

// Holds the layout of a graph and frees it on every way out.
class Layout
{
public:
    Layout(GVC_t* context, Agraph_t* graph) : m_context(context), m_graph(graph)
    {
        m_done = gvLayout(context, graph, "dot") == 0;
    }
    ~Layout()
    {
        if (m_done)
            gvFreeLayout(m_context, m_graph);
    }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    bool Done() const { return m_done; }

private:
    GVC_t* m_context;
    Agraph_t* m_graph;
    bool m_done = false;
};

} // namespace

std::optional<GraphDrawing> DrawGraph(const std::vector<GraphBox>& boxes, const std::vector<GraphEdge>& edges)
{
    // Graphviz prints what it finds odd on standard error; a failed layout is told by its result.
    agseterr(AGMAX);
    const std::unique_ptr<GVC_t, ContextFree> context(gvContext());
    if (!context)
        return std::nullopt;
    const std::unique_ptr<Agraph_t, GraphClose> graph(agopen(C("net"), Agdirected, nullptr));
    if (!graph)
        return std::nullopt;
    Agraph_t* g = graph.get();
    agattr(g, AGRAPH, C("rankdir"), C("LR"));
    agattr(g, AGRAPH, C("splines"), C("polyline"));
    agattr(g, AGRAPH, C("nodesep"), C(Inches(NodeGap).c_str()));
    agattr(g, AGRAPH, C("ranksep"), C(Inches(LayerGap).c_str()));
    // The ranking and crossing searches are cut short, so a large net costs seconds, not minutes.
    agattr(g, AGRAPH, C("nslimit"), C("1"));
    agattr(g, AGRAPH, C("nslimit1"), C("1"));
    agattr(g, AGRAPH, C("mclimit"), C("0.1"));
    agattr(g, AGRAPH, C("searchsize"), C("30"));
    agattr(g, AGNODE, C("shape"), C("box"));
    agattr(g, AGNODE, C("fixedsize"), C("true"));
    agattr(g, AGNODE, C("label"), C(""));
    agattr(g, AGNODE, C("width"), C("0.5"));
    agattr(g, AGNODE, C("height"), C("0.5"));
    agattr(g, AGEDGE, C("arrowhead"), C("none"));

    std::vector<Agnode_t*> nodes;
    nodes.reserve(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Agnode_t* node = agnode(g, C(("n" + std::to_string(i)).c_str()), 1);
        if (!node)
            return std::nullopt;
        Set(node, "width", Inches(boxes[i].width));
        Set(node, "height", Inches(boxes[i].height));
        nodes.push_back(node);
    }
    std::vector<Agedge_t*> links;
    links.reserve(edges.size());
    for (std::size_t k = 0; k < edges.size(); ++k) {
        if (edges[k].from >= nodes.size() || edges[k].to >= nodes.size())
            return std::nullopt;
        // Named, so parallel arcs stay apart instead of merging into one edge.
        Agedge_t* edge =
            agedge(g, nodes[edges[k].from], nodes[edges[k].to], C(("e" + std::to_string(k)).c_str()), 1);
        if (!edge)
            return std::nullopt;
        links.push_back(edge);
    }

    const Layout layout(context.get(), g);
    if (!layout.Done())
        return std::nullopt;

    // Graphviz's y grows upward; the page's downward.
    GraphDrawing drawing;
    const auto page = [](pointf p) { return GraphPoint{p.x, -p.y}; };
    for (Agnode_t* node : nodes)
        drawing.centres.push_back(page(ND_coord(node)));
    for (std::size_t k = 0; k < links.size(); ++k) {
        std::vector<GraphPoint> route;
        const splines* spline = ED_spl(links[k]);
        // A polyline is kept as Bézier pieces whose every third point is a corner.
        for (int piece = 0; spline && piece < spline->size; ++piece) {
            const bezier& curve = spline->list[piece];
            for (int i = 0; i < curve.size; i += 3)
                route.push_back(page(curve.list[i]));
        }
        if (route.empty())
            route = {drawing.centres[edges[k].from], drawing.centres[edges[k].to]};
        drawing.routes.push_back(std::move(route));
    }
    for (const GraphPoint& p : drawing.centres) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return std::nullopt;
    }
    return drawing;
}
