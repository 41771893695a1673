#pragma once

// The net container: places, transitions and bend points in one list, newest first, walked with
// a built-in cursor; it hands out ids, finds the object under a point, deletes objects with the
// bend points of their arcs, and stores the whole net with its arcs.

#include "cursorlist.h"
#include "netobjects.h"

#include <list>
#include <memory>

class CPNPetriNet : public CObject
{
public:
    using ObjectList = std::list<std::unique_ptr<CPNObject>>;

    CPNPetriNet();
    ~CPNPetriNet() override;
    CPNPetriNet(const CPNPetriNet&) = delete;
    CPNPetriNet& operator=(const CPNPetriNet&) = delete;

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    void Serialize(CArchive& ar) override;

    // A deep copy with the same objects, labels, arcs and list order (the cursor at the head).
    std::unique_ptr<CPNPetriNet> Clone() const;

    // Each adds at the head of the list; false when id is -1 (the net is full).
    bool AddPlace(int id, int x, int y);
    bool AddTransition(int id, int x, int y);
    bool AddBendPoint(int id, int x, int y, bool withLabel);
    // Puts an existing object at the head without counting it; false for null.
    bool AddObject(std::unique_ptr<CPNObject> object);

    // The first free id upward from the newest object's id (32767 wraps to 1); -1 when full.
    int NextFreeID() const;

    bool First();
    bool Next();
    CPNObject* GetCurrent() const;
    bool FindByID(int id);
    bool FindObject(const CPNObject* object);
    bool IsEmpty() const { return m_objects.IsEmpty(); }
    int GetCount() const { return m_count; }
    // The objects, newest first, for walks that must leave the cursor alone.
    const ObjectList& Objects() const { return m_objects.Items(); }

    // Places and transitions first (newest wins), then bend points; labels are never hit.
    CPNObject* HitTest(int px, int py) const;

    // Unlinks the object and hands it back; null when it is not in the list.
    std::unique_ptr<CPNObject> RemoveObject(const CPNObject* object);
    // Destroys the object together with the bend points of every arc chain into or out of it.
    bool DeleteObject(CPNObject* object);

private:
    bool Add(std::unique_ptr<CPNObject> object);

    CursorList<std::unique_ptr<CPNObject>> m_objects;
    int m_count = 0;
};

// The classes a net is stored with.
const ClassRegistry& NetClasses();
