#pragma once

// Small nets for tests, described by their places, transitions and arcs. Place i becomes row i
// and transition k column k of the net's matrices (the net's list holds the newest object first).

#include "model/archive.h"
#include "model/petrinet.h"

#include <memory>
#include <vector>

struct NetShape
{
    struct Place
    {
        int tokens = 0;
        int capacity = PN_INFINITE_CAPACITY;
    };
    struct Arc
    {
        bool fromPlace = true;
        int place = 0;
        int transition = 0;
        int weight = 1;
        int bends = 0; // bend points along the chain
    };
    std::vector<Place> places;
    int transitions = 0;
    std::vector<Arc> arcs;
};

// A place with any capacity and token count, as a stored file may hold them (the setters keep
// the tokens within the capacity, so a capacity of -1 with tokens can only come from a file).
inline std::unique_ptr<CPNPlace> MakeRawPlace(int id, int tokens, int capacity)
{
    CArchive out(NetClasses());
    out.WriteClass(CPNPlace::RuntimeClass());
    out << std::int32_t(id) << std::int32_t(100 + id) << std::int32_t(100);
    out.WriteObject(nullptr);
    out << std::int32_t(20) << std::int32_t(capacity) << std::int32_t(tokens);
    const std::vector<std::uint8_t> bytes = out.Bytes();
    CArchive in(bytes, NetClasses());
    return in.ReadOwned<CPNPlace>();
}

inline std::unique_ptr<CPNPetriNet> BuildNet(const NetShape& shape)
{
    auto net = std::make_unique<CPNPetriNet>();
    int nextId = 1;
    std::vector<CPNObject*> transitions(static_cast<std::size_t>(shape.transitions));
    std::vector<CPNObject*> places(shape.places.size());
    for (int k = shape.transitions - 1; k >= 0; --k) {
        net->AddTransition(nextId++, 200 + 30 * k, 300);
        net->First();
        transitions[static_cast<std::size_t>(k)] = net->GetCurrent();
    }
    for (int i = static_cast<int>(shape.places.size()) - 1; i >= 0; --i) {
        const NetShape::Place& p = shape.places[static_cast<std::size_t>(i)];
        net->AddObject(MakeRawPlace(nextId++, p.tokens, p.capacity));
        net->First();
        places[static_cast<std::size_t>(i)] = net->GetCurrent();
    }
    for (const NetShape::Arc& arc : shape.arcs) {
        CPNObject* from = arc.fromPlace ? places[static_cast<std::size_t>(arc.place)]
                                        : transitions[static_cast<std::size_t>(arc.transition)];
        CPNObject* to = arc.fromPlace ? transitions[static_cast<std::size_t>(arc.transition)]
                                      : places[static_cast<std::size_t>(arc.place)];
        CPNObject* source = from;
        for (int b = 0; b < arc.bends; ++b) {
            net->AddBendPoint(nextId++, 50 + b, 50, false);
            net->First();
            CPNObject* bend = net->GetCurrent();
            source->AddArc(bend);
            if (source == from) {
                from->FindArc(bend);
                from->SetArcWeight(arc.weight);
            }
            source = bend;
        }
        source->AddArc(to);
        if (source == from) {
            from->FindArc(to);
            from->SetArcWeight(arc.weight);
        }
    }
    return net;
}

// Fourteen switches (each a token that can move between two places) beside a thousand places and
// a thousand transitions without arcs, as a large drawing may hold them.
inline NetShape FourteenSwitchesBesideAThousandIdleNodes()
{
    NetShape shape;
    shape.transitions = 1028;
    for (int i = 0; i < 14; ++i) {
        shape.places.push_back({0, 1});
        shape.arcs.push_back({false, i, 2 * i, 1, 0});
        shape.arcs.push_back({true, i, 2 * i + 1, 1, 0});
    }
    shape.places.resize(1014, {0, 1});
    shape.places[500].tokens = 1;
    return shape;
}
