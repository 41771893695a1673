#pragma once

// Files that survive a crash once written: the data goes into a temporary file beside the target,
// is synced to the disk, renamed over the target, and the folder is synced so that the rename
// itself is kept. A reader sees the old file or the new one, never half of one; a write that
// fails or is killed leaves the old file and at most a temporary file, which
// RemoveTemporaryFiles clears when a program starts on the folder.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

// Who may read a file: files holding secrets are for their owner only.
enum class FileAccess
{
    Default,
    OwnerOnly
};

// A fresh temporary name beside the target: ".NAME.part-" and 16 hexadecimal digits.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& target);
// A name that TemporaryFileFor gives, or that older versions gave their temporary files
// ("NAME.<digits>.part").
bool IsTemporaryFileName(std::string_view name);
// Removes the temporary files of writes that were cut off; returns how many.
int RemoveTemporaryFiles(const std::filesystem::path& folder);

// Makes the file's data durable (the file must exist).
std::error_code SyncFile(const std::filesystem::path& file);
// Makes the entries of the folder (a rename into it) durable.
std::error_code SyncFolder(const std::filesystem::path& folder);

// Writes the whole file durably, as the top of this file says. An error says why it could not
// be written (std::errc::no_space_on_device for a full disk); the target is then unchanged.
// With FileAccess::OwnerOnly the temporary file is restricted before anything is written into it.
std::error_code WriteFileDurably(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                 FileAccess access = FileAccess::Default);

// Renames a written and synced temporary file over the target and syncs the folder.
std::error_code ReplaceDurably(const std::filesystem::path& temporary, const std::filesystem::path& target);

// True for the errors a full disk or an exhausted quota gives.
bool IsDiskFull(const std::error_code& error);
