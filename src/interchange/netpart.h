#pragma once

// Parts of a net copied from one net into another: some of its places and transitions with the
// arcs between them, and a whole net added beside what another one draws under ids of its own.
// The copies keep every field, label and weight; only ids change.

#include <cstddef>
#include <memory>
#include <set>
#include <vector>

class CPNObject;
class CPNPetriNet;

// A new net with the places and transitions of these ids, under the same ids, and the arcs whose
// two ends are among them, with their bend points.
std::unique_ptr<CPNPetriNet> ExtractPart(const CPNPetriNet& net, const std::set<int>& nodeIds);

// Adds copies of part's objects and arcs to net under ids net does not use yet, where part draws
// them, and returns the new ids; empty, with net unchanged, when net has fewer free ids than part
// has objects (or part is empty).
std::vector<int> AddNetCopy(CPNPetriNet& net, const CPNPetriNet& part);

// How many ids the net can still give out.
std::size_t FreeIdCount(const CPNPetriNet& net);

// Moves every place, transition and bend point of the net by (dx, dy); labels go along.
void MoveNet(CPNPetriNet& net, int dx, int dy);
