#pragma once

// A drawing of a directed graph of boxes by Graphviz's layered layout: the centre of every box and
// the route of every edge as a polyline, in page units with y growing downward. The one place that
// talks to Graphviz, so its C interface and its habits stay here.

#include <cstddef>
#include <optional>
#include <vector>

struct GraphPoint
{
    double x = 0;
    double y = 0;
};

struct GraphBox
{
    double width = 0;
    double height = 0;
};

struct GraphEdge
{
    std::size_t from = 0;
    std::size_t to = 0;
};

struct GraphDrawing
{
    std::vector<GraphPoint> centres;
    // Per edge, from its start at the from box to its end at the to box, corners in between.
    std::vector<std::vector<GraphPoint>> routes;
};

// Empty when Graphviz cannot lay the graph out (its layout plugin is missing, it reports an error);
// the caller keeps its drawing then. Boxes are laid out left to right along the edges.
std::optional<GraphDrawing> DrawGraph(const std::vector<GraphBox>& boxes,
                                      const std::vector<GraphEdge>& edges);
