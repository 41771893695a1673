#include "pnmlimport.h"

#include "autolayout.h"
#include "pnmlreader.h"

#include "model/petrinet.h"
#include "model/textcodec.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>

namespace {

constexpr int DefaultRadius = 20;
constexpr int DefaultWidth = 10;
constexpr int DefaultHeight = 40;
// Sizes taken from a document are kept within these bounds.
constexpr int MinSize = 4;
constexpr int MaxSize = 400;
// Nodes of a foreign net whose neighbours lie closer than MinSpacing on the median are spread
// until they lie Spacing apart; unplaced nodes go on a grid of the same spacing.
constexpr double MinSpacing = 30;
constexpr double Spacing = 80;
constexpr double GridSpacing = 100;
// Pages are put side by side with this much room between them.
constexpr double PageGap = 100;
// Nearest neighbours are measured for at most this many nodes, so a large net costs little.
constexpr std::size_t SpacingSample = 500;
// Pairs of nodes compared for overlaps at most; a net this dense is taken as drawn.
constexpr std::size_t OverlapBudget = 4'000'000;
// Text measures for the layout, as generous as the page's normal font.
constexpr double TextCharWidth = 7;
constexpr double TextAscent = 12;
constexpr double TextDescent = 3;
constexpr int MaxID = 32767;

std::u16string Number(long long value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

int RoundSize(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, double(MinSize), double(MaxSize))));
}

int RoundCoordinate(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
}

// A node's label: its name, or, where the file gives none, its id, which is how the file and any
// other tool refer to it (rather than a label of our own making).
std::u16string LabelText(const PnmlNode& node)
{
    return node.name ? *node.name : FromUtf8(node.id);
}

// A node as it will be built: centre, size, and the label's start relative to the centre.
struct NodeShape
{
    PnmlPoint centre;
    bool placed = false;
    int radius = DefaultRadius;
    int width = DefaultWidth;
    int height = DefaultHeight;
    PnmlPoint labelOffset;
};

class NetLayout
{
public:
    NetLayout(PnmlNetDescription& net, const PageArea& area) : m_net(net), m_area(area)
    {
        m_shapes.resize(net.nodes.size());
        for (std::size_t i = 0; i < net.nodes.size(); ++i) {
            m_shapes[i].placed = net.nodes[i].position.has_value();
            if (m_shapes[i].placed)
                m_shapes[i].centre = *net.nodes[i].position;
        }
    }

    std::vector<NodeShape> Run()
    {
        // The gap between pages is measured in the document's units, which are spread later.
        SpreadPages(PageGap / (m_net.ownUnits ? 1.0 : SpreadFactor()));
        const double scale = m_net.ownUnits ? 1.0 : SpreadFactor();
        Scale(scale);
        Sizes(scale);
        if (!DrawingUsable()) {
            // Nothing of the drawing is kept; until it is laid out the nodes stand on a grid.
            m_unusable = true;
            for (NodeShape& shape : m_shapes)
                shape.placed = false;
        }
        PlaceUnplaced();
        Fit();
        return std::move(m_shapes);
    }

    // The drawing is of no use: a node has no position, or two nodes overlap.
    bool Unusable() const { return m_unusable; }

private:
    bool DrawingUsable() const
    {
        if (std::any_of(m_shapes.begin(), m_shapes.end(), [](const NodeShape& s) { return !s.placed; }))
            return false;
        // A net this program wrote is drawn as its author left it on the page, overlaps included.
        if (m_net.ownUnits)
            return true;
        struct Extent
        {
            double x, y, halfWidth, halfHeight;
        };
        std::vector<Extent> extents;
        double widest = 0;
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            const NodeShape& s = m_shapes[i];
            const bool place = m_net.nodes[i].place;
            extents.push_back({s.centre.x, s.centre.y, place ? s.radius : s.width / 2.0,
                               place ? s.radius : s.height / 2.0});
            widest = std::max(widest, extents.back().halfWidth);
        }
        std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.x < b.x; });
        std::size_t compared = 0;
        for (std::size_t i = 0; i < extents.size(); ++i) {
            const Extent& a = extents[i];
            for (std::size_t j = i + 1; j < extents.size() && extents[j].x - a.x < a.halfWidth + widest;
                 ++j) {
                const Extent& b = extents[j];
                if (std::fabs(b.x - a.x) < a.halfWidth + b.halfWidth &&
                    std::fabs(b.y - a.y) < a.halfHeight + b.halfHeight)
                    return false;
                if (++compared > OverlapBudget)
                    return true;
            }
        }
        return true;
    }

    // Each page is drawn on its own; side by side, the pages' drawings do not overlap.
    void SpreadPages(double gap)
    {
        std::map<int, std::pair<PnmlPoint, PnmlPoint>> boxes;
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            if (!m_shapes[i].placed)
                continue;
            const PnmlPoint c = m_shapes[i].centre;
            auto [it, added] = boxes.try_emplace(m_net.nodes[i].page, c, c);
            it->second.first = {std::min(it->second.first.x, c.x), std::min(it->second.first.y, c.y)};
            it->second.second = {std::max(it->second.second.x, c.x), std::max(it->second.second.y, c.y)};
        }
        if (boxes.size() < 2)
            return;
        std::map<int, PnmlPoint> shifts;
        const double top = boxes.begin()->second.first.y;
        double right = boxes.begin()->second.second.x;
        for (auto it = std::next(boxes.begin()); it != boxes.end(); ++it) {
            const PnmlPoint shift{right + gap - it->second.first.x, top - it->second.first.y};
            shifts[it->first] = shift;
            right = it->second.second.x + shift.x;
        }
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            if (const auto s = shifts.find(m_net.nodes[i].page); m_shapes[i].placed && s != shifts.end())
                m_shapes[i].centre = {m_shapes[i].centre.x + s->second.x, m_shapes[i].centre.y + s->second.y};
        }
        for (PnmlArc& arc : m_net.arcs) {
            if (const auto s = shifts.find(arc.page); s != shifts.end()) {
                for (PnmlPoint& bend : arc.bends)
                    bend = {bend.x + s->second.x, bend.y + s->second.y};
            }
        }
    }

    // Editors that measure in larger units than pixels write nodes a few units apart.
    double SpreadFactor() const
    {
        std::vector<PnmlPoint> centres;
        for (const NodeShape& shape : m_shapes) {
            if (shape.placed)
                centres.push_back(shape.centre);
        }
        if (centres.size() < 2)
            return 1;
        const std::size_t step = std::max<std::size_t>(1, centres.size() / SpacingSample);
        std::vector<double> nearest;
        for (std::size_t i = 0; i < centres.size(); i += step) {
            double best = std::numeric_limits<double>::max();
            for (std::size_t j = 0; j < centres.size(); ++j) {
                if (j != i)
                    best =
                        std::min(best, std::hypot(centres[i].x - centres[j].x, centres[i].y - centres[j].y));
            }
            nearest.push_back(best);
        }
        std::nth_element(nearest.begin(), nearest.begin() + static_cast<long>(nearest.size() / 2),
                         nearest.end());
        const double median = nearest[nearest.size() / 2];
        return median > 0 && median < MinSpacing ? Spacing / median : 1.0;
    }

    void Scale(double scale)
    {
        if (scale == 1)
            return;
        for (NodeShape& shape : m_shapes)
            shape.centre = {shape.centre.x * scale, shape.centre.y * scale};
        for (PnmlNode& node : m_net.nodes) {
            if (node.nameOffset)
                node.nameOffset = PnmlPoint{node.nameOffset->x * scale, node.nameOffset->y * scale};
        }
        for (PnmlArc& arc : m_net.arcs) {
            for (PnmlPoint& bend : arc.bends)
                bend = {bend.x * scale, bend.y * scale};
        }
    }

    // Sizes the document gives are in its units, like its positions; without them a node gets the
    // size the editor gives a new one.
    void Sizes(double scale)
    {
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            const PnmlNode& node = m_net.nodes[i];
            NodeShape& shape = m_shapes[i];
            if (node.dimension && node.place)
                shape.radius = RoundSize(std::min(node.dimension->x, node.dimension->y) * scale / 2);
            if (node.dimension && !node.place) {
                shape.width = RoundSize(node.dimension->x * scale);
                shape.height = RoundSize(node.dimension->y * scale);
            }
            if (node.nameOffset)
                shape.labelOffset = *node.nameOffset;
            else if (node.place)
                shape.labelOffset = {-double(shape.radius), -double(shape.radius) - 5};
            else
                shape.labelOffset = {-double(shape.width / 2), -double(shape.height / 2) - 5};
        }
    }

    // Nodes without a position go on a grid below the drawn ones; the bend points of their arcs
    // were drawn for positions that are not known, so they go too.
    void PlaceUnplaced()
    {
        std::vector<std::size_t> unplaced;
        double left = std::numeric_limits<double>::max();
        double bottom = std::numeric_limits<double>::lowest();
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            if (!m_shapes[i].placed) {
                unplaced.push_back(i);
                continue;
            }
            left = std::min(left, m_shapes[i].centre.x);
            bottom = std::max(bottom, m_shapes[i].centre.y);
        }
        if (unplaced.empty())
            return;
        const PnmlPoint origin = unplaced.size() == m_shapes.size() ? PnmlPoint{GridSpacing, GridSpacing}
                                                                    : PnmlPoint{left, bottom + GridSpacing};
        const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(double(unplaced.size()))));
        for (std::size_t k = 0; k < unplaced.size(); ++k) {
            m_shapes[unplaced[k]].centre = {origin.x + double(k % columns) * GridSpacing,
                                            origin.y + double(k / columns) * GridSpacing};
        }
        for (PnmlArc& arc : m_net.arcs) {
            if (m_unusable || !m_net.nodes[arc.source].position || !m_net.nodes[arc.target].position) {
                arc.bends.clear();
                arc.bendInfo.clear();
            }
        }
    }

    void Fit()
    {
        std::vector<LayoutItem> items;
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            const NodeShape& s = m_shapes[i];
            const double halfWidth = m_net.nodes[i].place ? s.radius : s.width / 2.0;
            const double halfHeight = m_net.nodes[i].place ? s.radius : s.height / 2.0;
            const std::size_t length = LabelText(m_net.nodes[i]).size();
            LayoutItem item{s.centre.x, s.centre.y, halfWidth, halfHeight, halfWidth, halfHeight};
            if (!m_net.nodes[i].noLabel) {
                item.left = std::max(item.left, -s.labelOffset.x);
                item.right = std::max(item.right, s.labelOffset.x + TextCharWidth * double(length));
                item.top = std::max(item.top, TextAscent - s.labelOffset.y);
                item.bottom = std::max(item.bottom, s.labelOffset.y + TextDescent);
            }
            items.push_back(item);
        }
        for (const PnmlArc& arc : m_net.arcs) {
            for (const PnmlPoint& bend : arc.bends)
                items.push_back(LayoutItem{bend.x, bend.y, 0, 0, 0, 0});
        }
        const LayoutMove move = FitItems(items, m_area);
        for (NodeShape& shape : m_shapes)
            shape.centre = {move.X(shape.centre.x), move.Y(shape.centre.y)};
        for (PnmlArc& arc : m_net.arcs) {
            for (PnmlPoint& bend : arc.bends)
                bend = {move.X(bend.x), move.Y(bend.y)};
        }
    }

    PnmlNetDescription& m_net;
    PageArea m_area;
    std::vector<NodeShape> m_shapes;
    bool m_unusable = false;
};

// The ids the nodes keep: the numbers of ids like "p12" and "t7" as this program writes them when
// every node has one and no two share it, else 1, 2, 3, ... in document order.
std::vector<int> NodeIds(const PnmlNetDescription& net)
{
    std::vector<int> ids;
    std::set<int> seen;
    for (const PnmlNode& node : net.nodes) {
        const std::string& id = node.id;
        const char prefix = node.place ? 'p' : 't';
        int number = 0;
        const bool digits =
            id.size() >= 2 && id.size() <= 6 && id.front() == prefix &&
            std::all_of(id.begin() + 1, id.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits)
            number = std::stoi(id.substr(1));
        if (!digits || number < 1 || number > MaxID || !seen.insert(number).second) {
            ids.clear();
            for (std::size_t i = 0; i < net.nodes.size(); ++i)
                ids.push_back(static_cast<int>(i) + 1);
            return ids;
        }
        ids.push_back(number);
    }
    return ids;
}

class IdPool
{
public:
    void Take(int id) { m_used.set(static_cast<std::size_t>(id)); }
    bool IsFree(int id) const { return id >= 1 && id <= MaxID && !m_used.test(static_cast<std::size_t>(id)); }
    // The reader has counted the objects, so an id is always left.
    int Next()
    {
        while (m_next <= MaxID && !IsFree(m_next))
            ++m_next;
        Take(m_next);
        return m_next;
    }

private:
    std::bitset<MaxID + 1> m_used;
    int m_next = 1;
};

CPNObject* Newest(CPNPetriNet& net)
{
    net.First();
    return net.GetCurrent();
}

std::unique_ptr<CPNPetriNet> BuildNet(const PnmlNetDescription& description,
                                      const std::vector<NodeShape>& shapes, PnmlIdentity& identity)
{
    auto net = std::make_unique<CPNPetriNet>();
    const std::vector<int> ids = NodeIds(description);
    IdPool pool;
    for (int id : ids)
        pool.Take(id);

    std::vector<CPNObject*> nodes;
    for (std::size_t i = 0; i < description.nodes.size(); ++i) {
        const PnmlNode& node = description.nodes[i];
        const NodeShape& shape = shapes[i];
        const int cx = RoundCoordinate(shape.centre.x);
        const int cy = RoundCoordinate(shape.centre.y);
        CPNObject* object = nullptr;
        PnmlPoint labelAt = shape.labelOffset;
        if (node.place) {
            net->AddPlace(ids[i], cx, cy);
            object = Newest(*net);
            object->SetRadius(shape.radius);
            if (node.capacity)
                object->SetCapacity(*node.capacity);
            else
                static_cast<CPNPlace*>(object)->SetUnlimitedCapacity();
            object->SetTokens(node.tokens);
        } else {
            net->AddTransition(ids[i], cx - shape.width / 2, cy - shape.height / 2);
            object = Newest(*net);
            object->SetSize(shape.width, shape.height);
            // The label is kept from the top-left corner, the offset was from the centre.
            labelAt = {labelAt.x + shape.width / 2, labelAt.y + shape.height / 2};
        }
        if (node.noLabel) {
            object->SetLabel(nullptr);
        } else if (CPNLabel* label = object->GetLabel()) {
            label->SetText(LabelText(node));
            label->SetPosition(RoundCoordinate(labelAt.x), RoundCoordinate(labelAt.y));
            label->SetFlag(!node.labelFlagOff);
        }
        if (IsWritableId(node.id))
            identity.nodes[ids[i]] = PnmlNodeIdentity{node.place, node.id};
        nodes.push_back(object);
    }

    for (const PnmlArc& arc : description.arcs) {
        CPNObject* source = nodes[arc.source];
        CPNObject* target = nodes[arc.target];
        std::vector<PnmlPoint> bends = arc.bends;
        std::vector<PnmlBendInfo> info = arc.bendInfo;
        if (bends.empty()) {
            // The editor gives every arc a bend point; it carries the weight and lets the arc be picked.
            const auto anchor = [](const CPNObject* o) {
                const bool transition = o->GetType() == PN_TRANSITION;
                return PnmlPoint{double(o->GetX() + (transition ? o->GetWidth() / 2 : 0)),
                                 double(o->GetY() + (transition ? o->GetHeight() / 2 : 0))};
            };
            const PnmlPoint a = anchor(source);
            const PnmlPoint b = anchor(target);
            bends.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
        }
        PnmlArcIdentity arcIdentity{target->GetID(), arc.id, arc.name};
        const bool keepId = IsWritableId(arc.id);
        const bool ownLabels =
            info.size() == bends.size() &&
            std::any_of(info.begin(), info.end(), [](const PnmlBendInfo& i) { return i.labelled; });
        CPNObject* previous = source;
        for (std::size_t k = 0; k < bends.size(); ++k) {
            const bool known = k < info.size() && pool.IsFree(info[k].id);
            const int id = known ? info[k].id : pool.Next();
            if (known)
                pool.Take(id);
            const bool labelled = ownLabels ? info[k].labelled : k == bends.size() / 2;
            net->AddBendPoint(id, RoundCoordinate(bends[k].x), RoundCoordinate(bends[k].y), labelled);
            CPNObject* bend = Newest(*net);
            if (labelled && ownLabels) {
                CPNLabel* label = bend->GetLabel();
                label->SetPosition(RoundCoordinate(info[k].labelOffset.x),
                                   RoundCoordinate(info[k].labelOffset.y));
                label->SetText(info[k].labelText);
                label->SetFlag(!info[k].labelFlagOff);
            }
            if (k == 0 && (keepId || arc.name))
                identity.arcs[PnmlArcKey{source->GetID(), id}] = arcIdentity;
            previous->AddArc(bend);
            previous->FirstArc();
            previous->SetArcWeight(arc.weight);
            previous = bend;
        }
        previous->AddArc(target);
        previous->FirstArc();
        previous->SetArcWeight(arc.weight);
    }
    return net;
}

} // namespace

PnmlImport ImportPnml(std::string_view xml, const PageArea& area)
{
    PnmlImport result;
    PnmlReadResult read = ReadPnmlDescription(xml);
    if (!read.net) {
        result.error = std::move(read.error);
        return result;
    }
    result.warnings = std::move(read.warnings);
    result.netName = read.net->name;
    result.identity.netName = read.net->name;
    if (IsWritableId(read.net->id))
        result.identity.netId = read.net->id;
    NetLayout layout(*read.net, area);
    const std::vector<NodeShape> shapes = layout.Run();
    result.net = BuildNet(*read.net, shapes, result.identity);
    if (layout.Unusable()) {
        // The bend points get new places but keep their ids, so the arcs keep their identity.
        const AutoLayoutResult laid = LayOutNet(*result.net, area);
        result.laidOut = laid.laidOut;
        if (!laid.laidOut)
            result.warnings.push_back(u"Sieť nemá použiteľné rozloženie a automaticky sa neusporiadala: " +
                                      laid.reason + u"; uzly sa rozložili do mriežky.");
    }
    return result;
}

PnmlImport ImportPnmlFile(const std::string& path, const PageArea& area)
{
    PnmlImport result;
    const std::filesystem::path file = std::filesystem::u8path(path);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        result.error = u"Súbor " + FromUtf8(path) + u" sa nedá otvoriť.";
        return result;
    }
    if (size > MaxPnmlBytes) {
        result.error = u"Súbor je priveľký (" + Number(static_cast<long long>(size / 1024)) +
                       u" kB); sieť v PNML môže mať najviac " + Number(MaxPnmlBytes / (1024 * 1024)) +
                       u" MB.";
        return result;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that grew while being read is taken as far as its size said.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        result.error = u"Súbor " + FromUtf8(path) + u" sa nedá prečítať celý.";
        return result;
    }
    return ImportPnml(bytes, area);
}

std::u16string WarningsText(const std::vector<std::u16string>& warnings, std::size_t shown)
{
    std::u16string text;
    for (std::size_t i = 0; i < warnings.size() && i < shown; ++i)
        text += u"• " + warnings[i] + u"\n";
    if (warnings.size() > shown)
        text += u"… a ďalšie (" + Number(static_cast<long long>(warnings.size() - shown)) + u").\n";
    return text;
}
