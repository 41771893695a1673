#include "firing.h"

#include <algorithm>
#include <limits>

void FindBlocking(std::span<const std::int32_t> marking, std::span<const std::int32_t> capacity,
                  std::vector<int>& blocking)
{
    blocking.clear();
    for (std::size_t t = 0; t < marking.size(); ++t) {
        if (BlocksAll(marking[t], t < capacity.size() ? capacity[t] : -1))
            blocking.push_back(static_cast<int>(t));
    }
}

namespace {

Firing Judge(const SparseArcs::Entry& arc, std::int32_t count, std::int32_t capacity)
{
    if (count == kOmega)
        return capacity < -1 ? Firing::Disabled : Firing::Enabled;
    if (count < arc.pre)
        return Firing::Disabled;
    const std::int64_t after = std::int64_t{count} - arc.pre + arc.post;
    if (after < 0 || (after > capacity && capacity != -1))
        return Firing::Disabled;
    if (after > std::numeric_limits<std::int32_t>::max())
        return Firing::Overflow;
    return Firing::Enabled;
}

} // namespace

Firing FireTransition(std::span<const SparseArcs::Entry> arcs, std::span<const std::int32_t> from,
                      std::span<const std::int32_t> capacity, std::span<const int> blocking,
                      std::span<std::int32_t> to)
{
    auto limit = [&capacity](int place) {
        return static_cast<std::size_t>(place) < capacity.size() ? capacity[static_cast<std::size_t>(place)]
                                                                 : -1;
    };
    auto arc = arcs.begin();
    auto block = blocking.begin();
    while (arc != arcs.end() || block != blocking.end()) {
        if (block == blocking.end() || (arc != arcs.end() && arc->place <= *block)) {
            if (block != blocking.end() && arc->place == *block)
                ++block;
            const Firing firing = Judge(*arc, from[static_cast<std::size_t>(arc->place)], limit(arc->place));
            ++arc;
            if (firing != Firing::Enabled)
                return firing;
        } else {
            return Firing::Disabled;
        }
    }
    // Only now is the marking copied: most transitions of a large net are not enabled.
    std::copy(from.begin(), from.end(), to.begin());
    for (const SparseArcs::Entry& entry : arcs) {
        const std::size_t t = static_cast<std::size_t>(entry.place);
        if (from[t] != kOmega)
            to[t] = static_cast<std::int32_t>(std::int64_t{from[t]} - entry.pre + entry.post);
    }
    return Firing::Enabled;
}

Firing FireTransition(const SparseArcs& arcs, int transition, std::span<const std::int32_t> marking,
                      std::span<const std::int32_t> capacity, std::vector<std::int32_t>* after)
{
    if (transition < 0 || transition >= arcs.Transitions())
        return Firing::Disabled;
    const std::vector<SparseArcs::Entry>& column = arcs.columns[static_cast<std::size_t>(transition)];
    // Arcs to places the marking does not hold would be read beyond it.
    for (const SparseArcs::Entry& entry : column) {
        if (entry.place < 0 || static_cast<std::size_t>(entry.place) >= marking.size())
            return Firing::Disabled;
    }
    std::vector<int> blocking;
    FindBlocking(marking, capacity, blocking);
    std::vector<std::int32_t> next(marking.size());
    const Firing firing = FireTransition(column, marking, capacity, blocking, next);
    if (firing == Firing::Enabled && after != nullptr)
        *after = std::move(next);
    return firing;
}
