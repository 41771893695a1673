#include "coverindex.h"

#include "statestore.h"

#include <algorithm>

CoverIndex::CoverIndex(int places) : m_places(places), m_decoded(static_cast<std::size_t>(places)) {}

void CoverIndex::Add(std::uint32_t state, const std::int32_t* marking)
{
    const std::size_t entry = m_states.size();
    m_states.push_back(state);
    const auto places = static_cast<std::size_t>(m_places);
    for (int level = 0; level < kLevels; ++level) {
        const std::size_t block = entry >> (kShift * (level + 1));
        std::vector<std::int32_t>& least = m_least[static_cast<std::size_t>(level)];
        if (least.size() < (block + 1) * places) {
            least.insert(least.end(), marking, marking + places);
            continue;
        }
        std::int32_t* row = least.data() + block * places;
        for (std::size_t t = 0; t < places; ++t)
            row[t] = std::min(row[t], marking[t]);
    }
}

bool CoverIndex::BlockCovered(int level, std::size_t block, const std::int32_t* marking) const
{
    const auto places = static_cast<std::size_t>(m_places);
    const std::int32_t* row = m_least[static_cast<std::size_t>(level)].data() + block * places;
    for (std::size_t t = 0; t < places; ++t) {
        if (marking[t] < row[t])
            return false;
    }
    return true;
}

bool CoverIndex::EntryCovered(std::size_t entry, const std::int32_t* marking, const StateStore& store) const
{
    store.Decode(m_states[entry], m_decoded.data());
    for (std::size_t t = 0; t < m_decoded.size(); ++t) {
        if (marking[t] < m_decoded[t])
            return false;
    }
    return true;
}
