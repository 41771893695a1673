#pragma once

// The objects a Petri net is drawn with: places, transitions, bend points of arcs and the text
// labels they own. Arcs are not objects: each object keeps the links that leave it.

#include "archive.h"

#include <list>
#include <memory>
#include <string>

enum PNObjectType : int
{
    PN_OBJECT = 1000,
    PN_PLACE = 1001,
    PN_TRANSITION = 1002,
    PN_NODE = 1003,
    PN_LABEL = 1004,
};

// The selection state an object has when nobody has touched it; 1 is selected, 2 active.
inline constexpr int PN_STATE_NONE = 1100;
inline constexpr int PN_STATE_SELECTED = 1;
inline constexpr int PN_STATE_ACTIVE = 2;
inline constexpr int PN_MAX_WEIGHT = 32767;
inline constexpr int PN_INFINITE_CAPACITY = 32767;

// A new place's capacity, 32767, is drawn as "~" and sets no limit, as -1 does (older files and
// imported places hold that); any capacity below 0 counts as -1. 0 to 32766 are real limits.
inline bool HasCapacityLimit(int capacity)
{
    return capacity >= 0 && capacity != PN_INFINITE_CAPACITY;
}
// The capacity as the firing rule takes it: -1 where the place has no limit.
inline int CapacityLimit(int capacity)
{
    return HasCapacityLimit(capacity) ? capacity : -1;
}

class CPNObject;
class CPNLabel;

// One link of an arc chain: held by the object it leaves, it refers to (never owns) the next.
struct CPNArc
{
    CPNObject* target = nullptr;
    int weight = 1;
};

class CPNObject : public CObject
{
public:
    ~CPNObject() override;

    virtual int GetType() const { return PN_OBJECT; }
    virtual void SetRadius(int) {}
    virtual int GetRadius() const { return 0; }
    virtual void SetWidth(int) {}
    virtual int GetWidth() const { return 0; }
    virtual void SetHeight(int) {}
    virtual int GetHeight() const { return 0; }
    virtual void SetSize(int, int) {}
    virtual void SetCapacity(int) {}
    virtual int GetCapacity() const { return 0; }
    virtual void SetTokens(int) {}
    virtual int GetTokens() const { return 0; }
    virtual void SetText(const std::u16string&) {}
    virtual std::u16string GetText() const { return u" "; }
    virtual void SetFlag(bool) {}
    virtual bool GetFlag() const { return false; }
    // Where an arc from or to (px, py) meets this object's outline, moved gap units outward
    // along the segment and shift units sideways.
    virtual int GetArcEndX(int px, int py, int gap, int shift) const;
    virtual int GetArcEndY(int px, int py, int gap, int shift) const;

    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    int GetX() const { return m_x; }
    void SetX(int x) { m_x = x; }
    int GetY() const { return m_y; }
    void SetY(int y) { m_y = y; }
    void SetPosition(int x, int y)
    {
        m_x = x;
        m_y = y;
    }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    CPNLabel* GetLabel() const { return m_label.get(); }
    void SetLabel(std::unique_ptr<CPNLabel> label);

    // Arc links, newest first, walked with a cursor of their own.
    bool AddArc(CPNObject* target);
    bool FindArc(const CPNObject* target);
    bool FirstArc();
    bool NextArc();
    CPNObject* GetArcTarget() const;
    int GetArcWeight() const;
    void SetArcWeight(int weight);
    bool RemoveArc(const CPNObject* target);
    int GetArcCount() const { return m_arcCount; }
    // The links without touching the cursor, newest first.
    const std::list<CPNArc>& Arcs() const { return m_arcs; }

protected:
    CPNObject() = default;
    CPNObject(int id, int x, int y) : m_id(id), m_x(x), m_y(y) {}
    // The body every class starts with: id, x, y.
    void SerializePosition(CArchive& ar);

private:
    std::list<CPNArc> m_arcs;
    std::list<CPNArc>::iterator m_arcCursor = m_arcs.end();
    int m_id = 0;
    int m_x = 0;
    int m_y = 0;
    int m_state = PN_STATE_NONE;
    std::unique_ptr<CPNLabel> m_label;
    int m_arcCount = 0;
};

class CPNLabel : public CPNObject
{
public:
    CPNLabel() = default;
    CPNLabel(int id, int x, int y, std::u16string text, bool flag);

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    void Serialize(CArchive& ar) override;

    int GetType() const override { return PN_LABEL; }
    void SetText(const std::u16string& text) override { m_text = text; }
    std::u16string GetText() const override { return m_text; }
    void SetFlag(bool flag) override { m_flag = flag; }
    bool GetFlag() const override { return m_flag; }

private:
    std::u16string m_text;
    bool m_flag = false;
};

class CPNPlace : public CPNObject
{
public:
    CPNPlace() = default;
    // Radius 20, unlimited capacity, no tokens, label "Place.<id>".
    CPNPlace(int id, int x, int y);

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    void Serialize(CArchive& ar) override;

    int GetType() const override { return PN_PLACE; }
    void SetRadius(int radius) override { m_radius = radius; }
    int GetRadius() const override { return m_radius; }
    // The capacity never drops below the tokens, nor the tokens rise above the capacity.
    void SetCapacity(int capacity) override { m_capacity = capacity > m_tokens ? capacity : m_tokens; }
    int GetCapacity() const override { return m_capacity; }
    // No limit at all (-1, as older files store it), which SetCapacity cannot give.
    void SetUnlimitedCapacity() { m_capacity = -1; }
    void SetTokens(int tokens) override
    {
        m_tokens = !HasCapacityLimit(m_capacity) || tokens <= m_capacity ? tokens : m_capacity;
    }
    int GetTokens() const override { return m_tokens; }
    int GetArcEndX(int px, int py, int gap, int shift) const override;
    int GetArcEndY(int px, int py, int gap, int shift) const override;

private:
    int m_radius = 20;
    int m_capacity = PN_INFINITE_CAPACITY;
    int m_tokens = 0;
};

class CPNTransition : public CPNObject
{
public:
    CPNTransition() = default;
    // 10 wide, 40 high, label "Transition.<id>".
    CPNTransition(int id, int x, int y);

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    void Serialize(CArchive& ar) override;

    int GetType() const override { return PN_TRANSITION; }
    void SetWidth(int width) override { m_width = width; }
    int GetWidth() const override { return m_width; }
    void SetHeight(int height) override { m_height = height; }
    int GetHeight() const override { return m_height; }
    void SetSize(int width, int height) override
    {
        m_width = width;
        m_height = height;
    }
    int GetArcEndX(int px, int py, int gap, int shift) const override;
    int GetArcEndY(int px, int py, int gap, int shift) const override;

private:
    int m_width = 10;
    int m_height = 40;
};

// A bend point of an arc chain.
class CPNNode : public CPNObject
{
public:
    CPNNode() = default;
    // With a label of empty text at (0, -5) when withLabel is set.
    CPNNode(int id, int x, int y, bool withLabel, bool labelFlag = true);

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    void Serialize(CArchive& ar) override;

    int GetType() const override { return PN_NODE; }
};
