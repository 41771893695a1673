#pragma once

// A file that is written under a temporary name in its target's folder and takes the target's
// place only when Commit succeeds, so readers never see half a file and a failed transfer keeps
// the old one. An uncommitted temporary file is removed by the destructor.

#include <filesystem>
#include <fstream>

class PartialFile
{
public:
    // ownerOnly restricts the file to its owner before anything is written into it (files that
    // hold passwords).
    explicit PartialFile(std::filesystem::path target, bool ownerOnly = false);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool IsOpen() const { return m_out.is_open(); }
    std::ostream& Stream() { return m_out; }
    // Flushes, closes and renames over the target; false (and the target untouched) on failure.
    bool Commit();

private:
    void Discard();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::ofstream m_out;
    bool m_done = false;
};

// Removes from the folder the temporary files of transfers that were cut off (the program ended
// during an upload); returns how many. Only names of the form PartialFile gives are touched.
int RemovePartialFiles(const std::filesystem::path& folder);
