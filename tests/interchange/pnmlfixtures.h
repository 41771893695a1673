#pragma once

// Small nets and PNML documents for the interchange tests, and a plain-text picture of a net
// that two nets share exactly when they hold the same objects, labels and arcs.

#include "model/petrinet.h"
#include "model/textcodec.h"

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

struct BendSpec
{
    int id = 0;
    int x = 0;
    int y = 0;
    bool labelled = false;
};

// Builds nets by id; objects are added in the order of the calls.
class NetBuilder
{
public:
    CPNObject* Place(int id, int x, int y, int tokens = 0, int capacity = PN_INFINITE_CAPACITY)
    {
        m_net.AddPlace(id, x, y);
        CPNObject* place = Newest();
        // -1: no limit.
        if (capacity < 0)
            static_cast<CPNPlace*>(place)->SetUnlimitedCapacity();
        else
            place->SetCapacity(capacity);
        place->SetTokens(tokens);
        return place;
    }

    CPNObject* Transition(int id, int x, int y)
    {
        m_net.AddTransition(id, x, y);
        return Newest();
    }

    // The chain from -> bends -> to, every link of the given weight.
    void Arc(CPNObject* from, CPNObject* to, int weight, std::initializer_list<BendSpec> bends)
    {
        CPNObject* previous = from;
        for (const BendSpec& bend : bends) {
            m_net.AddBendPoint(bend.id, bend.x, bend.y, bend.labelled);
            CPNObject* node = Newest();
            Link(previous, node, weight);
            previous = node;
        }
        Link(previous, to, weight);
    }

    CPNPetriNet& Net() { return m_net; }

private:
    CPNObject* Newest()
    {
        m_net.First();
        return m_net.GetCurrent();
    }

    static void Link(CPNObject* from, CPNObject* to, int weight)
    {
        from->AddArc(to);
        from->FirstArc();
        from->SetArcWeight(weight);
    }

    CPNPetriNet m_net;
};

// One line per object, sorted by id: kind, position, sizes, marking, label and links in order.
inline std::string Describe(const CPNPetriNet& net)
{
    std::vector<std::string> lines;
    for (const auto& object : net.Objects()) {
        std::ostringstream line;
        line << object->GetID() << " type " << object->GetType() << " at " << object->GetX() << ","
             << object->GetY();
        if (object->GetType() == PN_PLACE)
            // The default capacity goes out as no capacity at all and comes back as -1: the same.
            line << " r " << object->GetRadius() << " cap " << CapacityLimit(object->GetCapacity())
                 << " tokens " << object->GetTokens();
        if (object->GetType() == PN_TRANSITION)
            line << " size " << object->GetWidth() << "x" << object->GetHeight();
        if (const CPNLabel* label = object->GetLabel())
            line << " label '" << ToUtf8(label->GetText()) << "' " << label->GetID() << " at "
                 << label->GetX() << "," << label->GetY() << (label->GetFlag() ? "" : " off");
        else
            line << " no label";
        line << " ->";
        for (const CPNArc& arc : object->Arcs())
            line << " " << arc.target->GetID() << "*" << arc.weight;
        lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end(),
              [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A PNML document of one P/T net with the given content in its one page.
inline std::string PnmlDocument(const std::string& pageContent,
                                const std::string& type = "http://www.pnml.org/version-2009/grammar/ptnet")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<pnml xmlns=\"http://www.pnml.org/version-2009/grammar/pnml\">\n"
           "<net id=\"n1\" type=\"" +
           type + "\"><page id=\"pg1\">\n" + pageContent + "\n</page></net></pnml>\n";
}
