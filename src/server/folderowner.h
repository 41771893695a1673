#pragma once

// Who may change a served folder: the user who owns it, as the service runs as that user. Files
// that a tool run as another user (root, say) writes there would be that user's, and the service
// could no longer read them.

#include <filesystem>
#include <string>

// Why the running user must not change the folder, in the operator's words, with the user who may;
// empty when he owns it (and where the system has no such owners).
std::string ForeignFolderProblem(const std::filesystem::path& folder);
