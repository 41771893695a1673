#include "publicmodels.h"

#include <algorithm>
#include <map>

int ModelBuilder::Place(int tokens)
{
    m_marking.push_back(tokens);
    return static_cast<int>(m_marking.size()) - 1;
}

void ModelBuilder::Transition(std::initializer_list<int> takes, std::initializer_list<int> gives)
{
    m_transitions.emplace_back(std::vector<int>(takes), std::vector<int>(gives));
}

void ModelBuilder::Transition(const std::vector<int>& takes, const std::vector<int>& gives)
{
    m_transitions.emplace_back(takes, gives);
}

BenchModel ModelBuilder::Build() const
{
    BenchModel model;
    model.marking = m_marking;
    model.capacity.assign(m_marking.size(), -1);
    model.arcs.places = static_cast<int>(m_marking.size());
    for (const auto& [takes, gives] : m_transitions) {
        std::map<int, SparseArcs::Entry> arcs;
        for (int place : takes) {
            arcs[place].place = place;
            ++arcs[place].pre;
        }
        for (int place : gives) {
            arcs[place].place = place;
            ++arcs[place].post;
        }
        std::vector<SparseArcs::Entry>& column = model.arcs.columns.emplace_back();
        for (const auto& [place, arc] : arcs)
            column.push_back(arc);
    }
    return model;
}

BenchModel SimpleLoadBalancing(int clients)
{
    constexpr int kServers = 2;
    ModelBuilder b;
    std::vector<int> idle, waiting, request, answer;
    for (int c = 0; c < clients; ++c) {
        idle.push_back(b.Place(1));
        waiting.push_back(b.Place(0));
        request.push_back(b.Place(0));
        answer.push_back(b.Place(0));
    }
    // Per server: free or working on a client's request, the requests it was given, and its load
    // (how many it holds) as one place per level.
    std::vector<int> free;
    std::vector<std::vector<int>> queued(kServers), working(kServers), load(kServers);
    for (int s = 0; s < kServers; ++s) {
        free.push_back(b.Place(1));
        for (int c = 0; c < clients; ++c) {
            queued[s].push_back(b.Place(0));
            working[s].push_back(b.Place(0));
        }
        for (int level = 0; level <= clients; ++level)
            load[s].push_back(b.Place(level == 0 ? 1 : 0));
    }
    // The balancer takes one request at a time and then routes it.
    const int balancer = b.Place(1);
    std::vector<int> routing;
    for (int c = 0; c < clients; ++c)
        routing.push_back(b.Place(0));
    for (int c = 0; c < clients; ++c) {
        const std::size_t k = static_cast<std::size_t>(c);
        b.Transition({idle[k]}, {waiting[k], request[k]});
        b.Transition({request[k], balancer}, {routing[k]});
        // The balancer reads both loads and gives the request to the less loaded server, to the
        // first on a tie.
        for (int first = 0; first < clients; ++first) {
            for (int second = 0; second < clients; ++second) {
                if (first + second >= clients)
                    continue;
                const int to = first <= second ? 0 : 1;
                const int level[kServers] = {first, second};
                std::vector<int> takes{routing[k], load[0][static_cast<std::size_t>(first)],
                                       load[1][static_cast<std::size_t>(second)]};
                std::vector<int> gives{queued[static_cast<std::size_t>(to)][k], balancer};
                for (int s = 0; s < kServers; ++s) {
                    const int next = level[s] + (s == to ? 1 : 0);
                    gives.push_back(load[static_cast<std::size_t>(s)][static_cast<std::size_t>(next)]);
                }
                b.Transition(takes, gives);
            }
        }
        for (int s = 0; s < kServers; ++s) {
            const std::size_t v = static_cast<std::size_t>(s);
            b.Transition({free[v], queued[v][k]}, {working[v][k]});
            for (int level = 1; level <= clients; ++level) {
                b.Transition({working[v][k], load[v][static_cast<std::size_t>(level)]},
                             {free[v], answer[k], load[v][static_cast<std::size_t>(level - 1)]});
            }
        }
        b.Transition({waiting[k], answer[k]}, {idle[k]});
    }
    return b.Build();
}

BenchModel SwimmingPool(int scale)
{
    ModelBuilder b;
    const int out = b.Place(20 * scale);
    const int entered = b.Place(0);
    const int waitBag = b.Place(0);
    const int undress = b.Place(0);
    const int inBath = b.Place(0);
    const int dress = b.Place(0);
    const int dressed = b.Place(0);
    const int cabins = b.Place(10 * scale);
    const int bags = b.Place(15 * scale);
    b.Transition({out}, {entered});
    b.Transition({entered, cabins}, {waitBag});
    b.Transition({waitBag, bags}, {undress});
    b.Transition({undress}, {inBath, cabins});
    b.Transition({inBath, cabins}, {dress});
    b.Transition({dress}, {dressed, bags});
    b.Transition({dressed}, {out, cabins});
    return b.Build();
}

BenchModel ClientsAndServers(int clients, int servers)
{
    ModelBuilder b;
    // The clients' states, the servers' states, and the messages between them.
    const int clientIdle = b.Place(clients);
    const int clientConnecting = b.Place(0);
    const int clientConnected = b.Place(0);
    const int clientAwaiting = b.Place(0);
    const int clientClosing = b.Place(0);
    const int serverIdle = b.Place(servers);
    const int serverAccepting = b.Place(0);
    const int serverListening = b.Place(0);
    const int serverWorking = b.Place(0);
    const int serverAnswering = b.Place(0);
    const int serverClosing = b.Place(0);
    const int connect = b.Place(0);
    const int accept = b.Place(0);
    const int request = b.Place(0);
    const int reply = b.Place(0);
    const int close = b.Place(0);
    const int closed = b.Place(0);
    b.Transition({clientIdle}, {clientConnecting, connect});
    b.Transition({serverIdle, connect}, {serverAccepting});
    b.Transition({serverAccepting}, {serverListening, accept});
    b.Transition({clientConnecting, accept}, {clientConnected});
    b.Transition({clientConnected}, {clientAwaiting, request});
    b.Transition({serverListening, request}, {serverWorking});
    b.Transition({serverWorking}, {serverAnswering});
    b.Transition({serverAnswering}, {serverListening, reply});
    b.Transition({clientAwaiting, reply}, {clientConnected});
    b.Transition({clientConnected}, {clientClosing, close});
    b.Transition({serverListening, close}, {serverClosing});
    b.Transition({serverClosing}, {serverIdle, closed});
    b.Transition({clientClosing, closed}, {clientIdle});
    return b.Build();
}

BenchModel ProductionCell(int blanks)
{
    ModelBuilder b;
    // A device's control states, one token among them; Cycle adds the moves from each to the next.
    auto states = [&b](int count) {
        std::vector<int> places;
        for (int i = 0; i < count; ++i)
            places.push_back(b.Place(i == 0 ? 1 : 0));
        return places;
    };
    auto cycle = [&b](const std::vector<int>& places, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            b.Transition({places[i]}, {places[i + 1]});
    };
    const int stock = b.Place(blanks);
    // The feed belt carries at most five blanks; its end holds one.
    const int feedFree = b.Place(5);
    const int feedMoving = b.Place(0);
    const int feedEndFree = b.Place(1);
    const int feedEnd = b.Place(0);
    b.Transition({stock, feedFree}, {feedMoving});
    b.Transition({feedMoving, feedEndFree}, {feedEnd});
    // The table: down and empty, down with a blank, rising, turning, up with a blank, up empty,
    // turning back, lowering.
    const std::vector<int> table = states(8);
    b.Transition({table[0], feedEnd}, {table[1], feedEndFree, feedFree});
    cycle(table, 1, 4);
    cycle(table, 5, 7);
    b.Transition({table[7]}, {table[0]});
    // The robot turns between four positions; each arm extends, grips or drops, and retracts.
    const std::vector<int> robot =
        states(4); // facing the table, the press (arm 2), the belt, the press (arm 1)
    for (std::size_t i = 0; i < 4; ++i)
        b.Transition({robot[i]}, {robot[(i + 1) % 4]});
    const std::vector<int> arm1 = states(4); // empty, extended to the table, loaded, extended to the press
    const std::vector<int> arm2 = states(4); // empty, extended to the press, loaded, extended to the belt
    // The press: open and empty, loaded, closing, pressing, opening, done.
    const std::vector<int> press = states(6);
    cycle(press, 1, 5);
    // The deposit belt carries at most five blanks to its end, which holds one.
    const int depositFree = b.Place(5);
    const int depositMoving = b.Place(0);
    const int depositEndFree = b.Place(1);
    const int depositEnd = b.Place(0);
    b.Transition({depositMoving, depositEndFree}, {depositEnd});

    b.Transition({robot[0], arm1[0]}, {robot[0], arm1[1]});
    b.Transition({robot[0], arm1[1], table[4]}, {robot[0], arm1[2], table[5]});
    b.Transition({robot[1], arm2[0]}, {robot[1], arm2[1]});
    b.Transition({robot[1], arm2[1], press[5]}, {robot[1], arm2[2], press[0]});
    b.Transition({robot[2], arm2[2]}, {robot[2], arm2[3]});
    b.Transition({robot[2], arm2[3], depositFree}, {robot[2], arm2[0], depositMoving});
    b.Transition({robot[3], arm1[2]}, {robot[3], arm1[3]});
    b.Transition({robot[3], arm1[3], press[0]}, {robot[3], arm1[0], press[1]});

    // The crane: over the deposit belt empty, loaded, lifting, travelling, over the feed belt,
    // lowering, empty there, travelling back.
    const std::vector<int> crane = states(8);
    b.Transition({crane[0], depositEnd}, {crane[1], depositEndFree, depositFree});
    cycle(crane, 1, 5);
    b.Transition({crane[5]}, {crane[6], stock});
    cycle(crane, 6, 7);
    b.Transition({crane[7]}, {crane[0]});
    return b.Build();
}
