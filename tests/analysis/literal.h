#pragma once

// Plain, slow implementations of the state-space exploration (with the textbook firing rule) and
// of the net comparison, written step by step; the fast ones must agree with them.

#include "analysis/properties.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

namespace literal {

using Marking = std::vector<int>;

struct Exploration
{
    std::vector<Marking> states;
    std::vector<StateEdge> edges;
    bool complete = true;
    NetProperties properties;
};

// pre and post are places x transitions (pre[place][transition]): the input and output arc
// weights. A transition is enabled when every place holds at least its input weight (omega holds
// any) and no place ends above a finite capacity; stops, incomplete, rather than store more than
// maxStates states.
inline Exploration Explore(const std::vector<std::vector<int>>& pre, const std::vector<std::vector<int>>& post,
                           const Marking& m0, const std::vector<int>& k, std::size_t maxStates)
{
    const int places = static_cast<int>(m0.size());
    const int transitions = places > 0 ? static_cast<int>(pre[0].size()) : 0;
    Exploration x;
    x.states.push_back(m0);
    auto find = [&x](const Marking& o) {
        for (std::size_t u = 0; u < x.states.size(); ++u)
            if (x.states[u] == o)
                return static_cast<int>(u);
        return -1;
    };
    for (std::size_t r = 0; r < x.states.size(); ++r) {
        for (int l = 0; l < transitions; ++l) {
            Marking o(static_cast<std::size_t>(places));
            bool enabled = true;
            for (int t = 0; t < places && enabled; ++t) {
                const int s = x.states[r][static_cast<std::size_t>(t)];
                const int in = pre[static_cast<std::size_t>(t)][static_cast<std::size_t>(l)];
                const int out = post[static_cast<std::size_t>(t)][static_cast<std::size_t>(l)];
                if (s == kOmega) {
                    o[static_cast<std::size_t>(t)] = kOmega;
                } else {
                    o[static_cast<std::size_t>(t)] = s - in + out;
                    if (s < in || o[static_cast<std::size_t>(t)] < 0)
                        enabled = false;
                }
                if (enabled && o[static_cast<std::size_t>(t)] > k[static_cast<std::size_t>(t)] &&
                    k[static_cast<std::size_t>(t)] != -1)
                    enabled = false;
            }
            if (!enabled)
                continue;
            int target = find(o);
            if (target < 0) {
                std::vector<int> ancestors{static_cast<int>(r)};
                for (std::size_t i = 0; i < ancestors.size(); ++i) {
                    const Marking& a = x.states[static_cast<std::size_t>(ancestors[i])];
                    bool covers = true;
                    for (int t = 0; t < places; ++t)
                        if (o[static_cast<std::size_t>(t)] < a[static_cast<std::size_t>(t)] ||
                            (k[static_cast<std::size_t>(t)] != -1 &&
                             o[static_cast<std::size_t>(t)] > a[static_cast<std::size_t>(t)]))
                            covers = false;
                    if (covers) {
                        for (int t = 0; t < places; ++t)
                            if (a[static_cast<std::size_t>(t)] < o[static_cast<std::size_t>(t)] &&
                                k[static_cast<std::size_t>(t)] == -1)
                                o[static_cast<std::size_t>(t)] = kOmega;
                        target = find(o);
                        break;
                    }
                    for (std::size_t e = x.edges.size(); e-- > 0;) {
                        if (x.edges[e].target == ancestors[i] &&
                            std::find(ancestors.begin(), ancestors.end(), x.edges[e].source) ==
                                ancestors.end())
                            ancestors.push_back(x.edges[e].source);
                    }
                }
            }
            if (target < 0) {
                if (x.states.size() >= maxStates) {
                    x.complete = false;
                    return x;
                }
                x.states.push_back(o);
                target = static_cast<int>(x.states.size()) - 1;
            }
            x.edges.push_back({static_cast<int>(r), l, target});
        }
    }

    const std::size_t n = x.states.size();
    NetProperties& p = x.properties;
    p.deadlockFree = true;
    for (std::size_t s = 0; s < n; ++s) {
        if (std::none_of(x.edges.begin(), x.edges.end(),
                         [s](const StateEdge& e) { return e.source == static_cast<int>(s); }))
            p.deadlockFree = false;
    }
    p.live = p.deadlockFree;
    for (int l = 0; l < transitions; ++l) {
        if (std::none_of(x.edges.begin(), x.edges.end(),
                         [l](const StateEdge& e) { return e.transition == l; }))
            p.live = false;
    }
    p.bounded = true;
    p.safe = true;
    for (const Marking& m : x.states) {
        for (int v : m) {
            if (v == kOmega)
                p.bounded = false;
            if (v != 0 && v != 1)
                p.safe = false;
        }
    }
    std::vector<int> list{0};
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (const StateEdge& e : x.edges) {
            if (e.target == list[i] && std::find(list.begin(), list.end(), e.source) == list.end())
                list.push_back(e.source);
        }
    }
    p.reversible = list.size() == n;
    return x;
}

using Matrix = std::vector<std::vector<int>>; // rows of equal length

// 1 when the sizes agree, the column sums and the row sums pair up, and some pairing of
// equal-sum columns makes every row of a occur among the rows of b; otherwise 0.
inline int Match(const Matrix& a, const Matrix& b, int cols)
{
    if (a.size() != b.size())
        return 0;
    const std::size_t rows = a.size();
    auto columnSum = [rows](const Matrix& m, int j) {
        long long sum = 0;
        for (std::size_t i = 0; i < rows; ++i)
            sum += m[i][static_cast<std::size_t>(j)];
        return sum;
    };
    auto rowSum = [cols](const std::vector<int>& row) {
        long long sum = 0;
        for (int j = 0; j < cols; ++j)
            sum += row[static_cast<std::size_t>(j)];
        return sum;
    };
    // Column pairing by sums: the first free column of b with the same sum.
    std::vector<int> columnMap(static_cast<std::size_t>(cols), -1);
    std::vector<bool> taken(static_cast<std::size_t>(cols), false);
    for (int j = 0; j < cols; ++j) {
        for (int c = 0; c < cols; ++c) {
            if (!taken[static_cast<std::size_t>(c)] && columnSum(b, c) == columnSum(a, j)) {
                taken[static_cast<std::size_t>(c)] = true;
                columnMap[static_cast<std::size_t>(j)] = c;
                break;
            }
        }
        if (columnMap[static_cast<std::size_t>(j)] < 0)
            return 0;
    }
    std::vector<bool> rowTaken(rows, false);
    for (std::size_t i = 0; i < rows; ++i) {
        bool paired = false;
        for (std::size_t u = 0; u < rows && !paired; ++u) {
            if (!rowTaken[u] && rowSum(b[u]) == rowSum(a[i]))
                rowTaken[u] = paired = true;
        }
        if (!paired)
            return 0;
    }
    // Every combination of permutations within the groups of equal-sum columns.
    std::map<long long, std::vector<int>> groups;
    for (int j = 0; j < cols; ++j)
        groups[columnSum(a, j)].push_back(j);
    std::vector<std::vector<int>> members;
    for (auto& [sum, group] : groups)
        members.push_back(group);
    auto rowsMatch = [&] {
        for (std::size_t i = 0; i < rows; ++i) {
            bool found = false;
            for (std::size_t u = 0; u < rows && !found; ++u) {
                found = true;
                for (int j = 0; j < cols && found; ++j)
                    found = b[u][static_cast<std::size_t>(columnMap[static_cast<std::size_t>(j)])] ==
                            a[i][static_cast<std::size_t>(j)];
            }
            if (!found)
                return false;
        }
        return true;
    };
    auto visit = [&](auto&& self, std::size_t group) -> bool {
        if (group == members.size())
            return rowsMatch();
        std::vector<int> partners;
        for (int j : members[group])
            partners.push_back(columnMap[static_cast<std::size_t>(j)]);
        std::sort(partners.begin(), partners.end());
        do {
            for (std::size_t k = 0; k < partners.size(); ++k)
                columnMap[static_cast<std::size_t>(members[group][k])] = partners[k];
            if (self(self, group + 1))
                return true;
        } while (std::next_permutation(partners.begin(), partners.end()));
        return false;
    };
    return visit(visit, 0) ? 1 : 0;
}

} // namespace literal
