#include "recentfiles.h"

#include <algorithm>

void RecentFiles::Assign(const std::vector<std::string>& paths)
{
    m_paths.clear();
    // From the oldest, so the newest ends in front.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        if (!path->empty())
            Add(*path);
}

void RecentFiles::Add(const std::string& path)
{
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kCapacity)
        m_paths.resize(kCapacity);
}

bool RecentFiles::Remove(const std::string& path)
{
    return std::erase(m_paths, path) != 0;
}
