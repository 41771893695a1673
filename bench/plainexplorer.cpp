#include "plainexplorer.h"

#include <cstdint>
#include <deque>
#include <unordered_set>

namespace {

using Marking = std::vector<std::int32_t>;

struct MarkingHash
{
    std::size_t operator()(const Marking& marking) const
    {
        std::uint64_t hash = 0x9E3779B97F4A7C15ULL;
        for (std::int32_t count : marking)
            hash = (hash ^ static_cast<std::uint32_t>(count)) * 0x100000001B3ULL;
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }
};

constexpr std::int32_t kMostTokens = 1'000'000;

} // namespace

PlainExploration ExplorePlainly(const SparseArcs& arcs, const std::vector<int>& marking,
                                const std::vector<int>& capacity, std::size_t maxStates)
{
    PlainExploration result;
    std::unordered_set<Marking, MarkingHash> seen;
    // The set's nodes stay where they are, so the queue can point into it.
    std::deque<const Marking*> queue;
    queue.push_back(&*seen.insert(Marking(marking.begin(), marking.end())).first);
    Marking next;
    while (!queue.empty()) {
        const Marking& current = *queue.front();
        queue.pop_front();
        bool anyEnabled = false;
        for (const std::vector<SparseArcs::Entry>& transition : arcs.columns) {
            bool enabled = true;
            for (const SparseArcs::Entry& arc : transition) {
                const std::int64_t after =
                    std::int64_t{current[static_cast<std::size_t>(arc.place)]} - arc.pre + arc.post;
                const int limit = capacity[static_cast<std::size_t>(arc.place)];
                if (current[static_cast<std::size_t>(arc.place)] < arc.pre ||
                    (limit != -1 && after > limit)) {
                    enabled = false;
                    break;
                }
            }
            if (!enabled)
                continue;
            anyEnabled = true;
            ++result.edges;
            next = current;
            for (const SparseArcs::Entry& arc : transition) {
                std::int32_t& count = next[static_cast<std::size_t>(arc.place)];
                count = count - arc.pre + arc.post;
                if (count > kMostTokens) {
                    result.states = seen.size();
                    return result;
                }
            }
            const auto [where, added] = seen.insert(next);
            if (!added)
                continue;
            if (seen.size() > maxStates) {
                result.states = seen.size();
                return result;
            }
            queue.push_back(&*where);
        }
        if (!anyEnabled)
            ++result.deadlocks;
    }
    result.states = seen.size();
    result.complete = true;
    return result;
}
