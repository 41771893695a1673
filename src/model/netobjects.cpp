#include "netobjects.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

std::u16string NumberedText(std::u16string_view prefix, int id)
{
    std::u16string text(prefix);
    for (char c : std::to_string(id))
        text.push_back(static_cast<char16_t>(c));
    return text;
}

// Truncation toward zero; a result that is no number (a degenerate outline) falls back to the
// object's centre so callers never see garbage.
int ToCoordinate(double value, int fallback)
{
    if (!std::isfinite(value) || value >= 2147483647.0 || value <= -2147483648.0)
        return fallback;
    return static_cast<int>(value);
}

struct ArcEnd {
    double x;
    double y;
};

// The point where the segment from (px, py) toward the centre (cx, cy) meets an outline lying
// reach units from the centre, moved gap further out and shift sideways.
ArcEnd MeetOutline(double cx, double cy, double dx, double dy, double dist, double reach, int gap, int shift)
{
    return {cx - dx * (gap + reach) / dist + shift * dy / dist, cy - dy * (gap + reach) / dist - shift * dx / dist};
}

} // namespace

CPNObject::~CPNObject() = default;

void CPNObject::SetLabel(std::unique_ptr<CPNLabel> label)
{
    m_label = std::move(label);
}

int CPNObject::GetArcEndX(int, int, int, int) const
{
    return 0;
}

int CPNObject::GetArcEndY(int, int, int, int) const
{
    return 0;
}

bool CPNObject::AddArc(CPNObject* target)
{
    m_arcs.push_front(CPNArc{target, 1});
    ++m_arcCount;
    return true;
}

bool CPNObject::FindArc(const CPNObject* target)
{
    for (auto it = m_arcs.begin(); it != m_arcs.end(); ++it) {
        if (it->target == target) {
            m_arcCursor = it;
            return true;
        }
    }
    return false;
}

bool CPNObject::FirstArc()
{
    m_arcCursor = m_arcs.begin();
    return m_arcCursor != m_arcs.end();
}

bool CPNObject::NextArc()
{
    if (m_arcCursor == m_arcs.end())
        return false;
    ++m_arcCursor;
    return m_arcCursor != m_arcs.end();
}

CPNObject* CPNObject::GetArcTarget() const
{
    return m_arcCursor == m_arcs.end() ? nullptr : m_arcCursor->target;
}

int CPNObject::GetArcWeight() const
{
    return m_arcCursor == m_arcs.end() ? 0 : m_arcCursor->weight;
}

void CPNObject::SetArcWeight(int weight)
{
    if (m_arcCursor != m_arcs.end())
        m_arcCursor->weight = weight;
}

bool CPNObject::RemoveArc(const CPNObject* target)
{
    for (auto it = m_arcs.begin(); it != m_arcs.end(); ++it) {
        if (it->target == target) {
            if (m_arcCursor == it)
                m_arcCursor = m_arcs.end();
            m_arcs.erase(it);
            --m_arcCount;
            return true;
        }
    }
    return false;
}

void CPNObject::SerializePosition(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_id << m_x << m_y;
    else
        ar >> m_id >> m_x >> m_y;
}

CPNLabel::CPNLabel(int id, int x, int y, std::u16string text, bool flag)
    : CPNObject(id, x, y), m_text(std::move(text)), m_flag(flag)
{
}

const CRuntimeClass& CPNLabel::RuntimeClass()
{
    static const CRuntimeClass cls{"CPNLabel", 1, []() -> std::unique_ptr<CObject> { return std::make_unique<CPNLabel>(); }};
    return cls;
}

void CPNLabel::Serialize(CArchive& ar)
{
    SerializePosition(ar);
    if (ar.IsStoring())
        ar << m_text << m_flag;
    else
        ar >> m_text >> m_flag;
}

CPNPlace::CPNPlace(int id, int x, int y) : CPNObject(id, x, y)
{
    SetLabel(std::make_unique<CPNLabel>(-id, -m_radius, -m_radius - 5, NumberedText(u"Place.", id), true));
}

const CRuntimeClass& CPNPlace::RuntimeClass()
{
    static const CRuntimeClass cls{"CPNPlace", 1, []() -> std::unique_ptr<CObject> { return std::make_unique<CPNPlace>(); }};
    return cls;
}

void CPNPlace::Serialize(CArchive& ar)
{
    SerializePosition(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(GetLabel());
        ar << m_radius << m_capacity << m_tokens;
    } else {
        SetLabel(ar.ReadOwned<CPNLabel>());
        ar >> m_radius >> m_capacity >> m_tokens;
    }
}

int CPNPlace::GetArcEndX(int px, int py, int gap, int shift) const
{
    const std::int64_t dx = GetX() - static_cast<std::int64_t>(px);
    const std::int64_t dy = GetY() - static_cast<std::int64_t>(py);
    const double dist = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    if (dist == 0)
        return GetX();
    return ToCoordinate(MeetOutline(GetX(), GetY(), dx, dy, dist, m_radius, gap, shift).x, GetX());
}

int CPNPlace::GetArcEndY(int px, int py, int gap, int shift) const
{
    const std::int64_t dx = GetX() - static_cast<std::int64_t>(px);
    const std::int64_t dy = GetY() - static_cast<std::int64_t>(py);
    const double dist = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    if (dist == 0)
        return GetY();
    return ToCoordinate(MeetOutline(GetX(), GetY(), dx, dy, dist, m_radius, gap, shift).y, GetY());
}

CPNTransition::CPNTransition(int id, int x, int y) : CPNObject(id, x, y)
{
    SetLabel(std::make_unique<CPNLabel>(-id, 0, -5, NumberedText(u"Transition.", id), true));
}

const CRuntimeClass& CPNTransition::RuntimeClass()
{
    static const CRuntimeClass cls{"CPNTransition", 1,
                                   []() -> std::unique_ptr<CObject> { return std::make_unique<CPNTransition>(); }};
    return cls;
}

void CPNTransition::Serialize(CArchive& ar)
{
    SerializePosition(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(GetLabel());
        ar << m_width << m_height;
    } else {
        SetLabel(ar.ReadOwned<CPNLabel>());
        ar >> m_width >> m_height;
    }
}

namespace {

// The transition's arc end: the outline distance b is taken with the full height (or width),
// so the point lies twice as far out as the rectangle's edge; the drawings rely on that.
ArcEnd TransitionArcEnd(int x, int y, int w, int h, int px, int py, int gap, int shift)
{
    const int cx = x + w / 2;
    const int cy = y + h / 2;
    const double ax = static_cast<double>(px) - cx;
    const double ay = static_cast<double>(py) - cy;
    double b = 0;
    if (std::fabs(ax / ay) <= std::fabs(static_cast<double>(w) / h)) {
        const double t = std::fabs(ax / (ay / h));
        b = std::sqrt(t * t + static_cast<double>(h) * h);
    } else {
        const double t = std::fabs(ay / (ax / w));
        b = std::sqrt(t * t + static_cast<double>(w) * w);
    }
    const double dx = static_cast<double>(cx) - px;
    const double dy = static_cast<double>(cy) - py;
    const double dist = std::sqrt(dx * dx + dy * dy);
    if (dist == 0)
        return {static_cast<double>(cx), static_cast<double>(cy)};
    return MeetOutline(cx, cy, dx, dy, dist, b, gap, shift);
}

} // namespace

int CPNTransition::GetArcEndX(int px, int py, int gap, int shift) const
{
    const ArcEnd end = TransitionArcEnd(GetX(), GetY(), m_width, m_height, px, py, gap, shift);
    return ToCoordinate(end.x, GetX() + m_width / 2);
}

int CPNTransition::GetArcEndY(int px, int py, int gap, int shift) const
{
    const ArcEnd end = TransitionArcEnd(GetX(), GetY(), m_width, m_height, px, py, gap, shift);
    return ToCoordinate(end.y, GetY() + m_height / 2);
}

CPNNode::CPNNode(int id, int x, int y, bool withLabel, bool labelFlag) : CPNObject(id, x, y)
{
    if (withLabel)
        SetLabel(std::make_unique<CPNLabel>(-id, 0, -5, std::u16string(), labelFlag));
}

const CRuntimeClass& CPNNode::RuntimeClass()
{
    static const CRuntimeClass cls{"CPNNode", 1, []() -> std::unique_ptr<CObject> { return std::make_unique<CPNNode>(); }};
    return cls;
}

void CPNNode::Serialize(CArchive& ar)
{
    SerializePosition(ar);
    if (ar.IsStoring()) {
        if (GetLabel()) {
            ar << std::int32_t(1);
            ar.WriteObject(GetLabel());
        } else {
            ar << std::int32_t(0) << std::int32_t(0);
        }
    } else {
        std::int32_t hasLabel = 0;
        ar >> hasLabel;
        if (hasLabel != 0) {
            SetLabel(ar.ReadOwned<CPNLabel>());
        } else {
            std::int32_t unused = 0;
            ar >> unused;
        }
    }
}
