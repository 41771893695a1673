#pragma once

// The digest the log of hand-ins keeps of an uploaded file: whoever holds a copy of the file can
// show that it is the one the server took.

#include <cstdint>
#include <span>
#include <string>

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string UploadDigest(std::span<const std::uint8_t> bytes);
