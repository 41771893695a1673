#include "levelranges.h"

#include <algorithm>

std::vector<LevelRange> LevelRanges(const LevelEvidence& evidence)
{
    std::vector<LevelRange> levels;
    for (std::size_t l = 0; l < evidence.fires.size(); ++l) {
        if (!evidence.fires[l]) {
            levels.push_back({LivenessLevel::Dead, LivenessLevel::Dead});
            continue;
        }
        LevelRange range{LivenessLevel::Fires, LivenessLevel::Live};
        if (evidence.onExactCycle[l] || evidence.pumped[l])
            range.low = LivenessLevel::Infinite;
        if (evidence.alwaysAgain[l])
            range.low = LivenessLevel::Live;
        // Every run maps to a path of the graph: one that fires the transition for ever, or as
        // often as one likes, goes round a cycle through it.
        if (!evidence.onCycle[l] || evidence.firingBounds[l] >= 0)
            range.high = LivenessLevel::Fires;
        if (evidence.stuck[l])
            range.high = std::min(range.high, LivenessLevel::Infinite);
        // The rules cannot disagree on a sound graph; should they, what fired is what happened.
        range.high = std::max(range.high, range.low);
        levels.push_back(range);
    }
    return levels;
}

LevelRange LowestLevel(const std::vector<LevelRange>& levels)
{
    LevelRange lowest{LivenessLevel::Live, LivenessLevel::Live};
    for (const LevelRange& level : levels) {
        lowest.low = std::min(lowest.low, level.low);
        lowest.high = std::min(lowest.high, level.high);
    }
    return lowest;
}
