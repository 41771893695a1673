#pragma once

// Nets shaped like the models of the public state-space benchmark families, as a PNML import
// gives them: every place without a limit, every one kept bounded by P-semiflows. They are
// written from the families' descriptions, not converted from the published files, so their state
// counts are near the published instances', not equal to them.

#include "analysis/matrix.h"

#include <initializer_list>
#include <utility>
#include <vector>

struct BenchModel
{
    SparseArcs arcs;
    std::vector<int> marking;
    std::vector<int> capacity; // -1 everywhere
};

// Builds a model transition by transition; a place both taken from and given to is read (a
// self-loop), as a test arc of the published models.
class ModelBuilder
{
public:
    int Place(int tokens);
    void Transition(std::initializer_list<int> takes, std::initializer_list<int> gives);
    void Transition(const std::vector<int>& takes, const std::vector<int>& gives);
    BenchModel Build() const;

private:
    std::vector<int> m_marking;
    std::vector<std::pair<std::vector<int>, std::vector<int>>> m_transitions;
};

// Clients send requests to a load balancer that hands each to the less loaded of two servers (a
// server's load one place per level); a server works a request off and answers its client.
BenchModel SimpleLoadBalancing(int clients);

// Guests of a swimming pool take a cabin, undress, take a bag for their clothes, free the cabin,
// swim, take a cabin again, dress, give the bag back and leave: 20 guests, 10 cabins and 15 bags
// times the scale.
BenchModel SwimmingPool(int scale);

// Clients connect to one of the servers, send requests and get the replies over the connection,
// and close it; clients and servers are counted in shared places, as the published model has them.
BenchModel ClientsAndServers(int clients, int servers);

// A production cell: blanks go round from a feed belt over an elevating rotary table, a robot with
// two arms, a press and a deposit belt, and a travelling crane brings them back to the feed belt.
// Each device is a cycle of control states, handing blanks on through places of one token.
BenchModel ProductionCell(int blanks);
