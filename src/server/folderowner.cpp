#include "folderowner.h"

#include "model/archive.h"

#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
std::string UserName(uid_t uid)
{
    // The entry is read once and copied at once; this runs before any thread of the tool starts.
    if (const passwd* entry = ::getpwuid(uid))
        return entry->pw_name;
    return "uid " + std::to_string(uid);
}
#endif

} // namespace

std::string ForeignFolderProblem(const std::filesystem::path& folder)
{
#ifndef _WIN32
    struct stat status = {};
    if (::stat(PathToUtf8(folder).c_str(), &status) != 0)
        return {}; // a missing folder is told by the command itself
    const uid_t running = ::geteuid();
    if (status.st_uid == running)
        return {};
    const std::string owner = UserName(status.st_uid);
    return "Priečinok " + PathToUtf8(folder) + " patrí používateľovi " + owner + ", príkaz však beží ako " +
           UserName(running) + ": súbory, ktoré by zapísal, by služba nemohla čítať. Spustite ho ako " +
           owner + " (sudo -u " + owner + " -H brellis-cli ...). Nič sa nezmenilo.";
#else
    (void)folder;
    return {};
#endif
}
