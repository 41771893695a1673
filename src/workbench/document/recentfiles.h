#pragma once

// The files opened or saved last, newest first, as "Súbor" -> "Posledné súbory" lists them: each
// file once, and the oldest goes when the list is full. Paths are compared as given, so the window
// hands in absolute ones.

#include <cstddef>
#include <string>
#include <vector>

class RecentFiles
{
public:
    static constexpr std::size_t kCapacity = 8;

    // Takes a list as the settings kept it: empty and repeated entries go, and those past the
    // capacity.
    void Assign(const std::vector<std::string>& paths);
    // Puts the path in front, taking it out of where it stood before.
    void Add(const std::string& path);
    // False when the path was not listed.
    bool Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};
