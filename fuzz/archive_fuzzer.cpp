// Feeds arbitrary bytes to every reader of the system's files: a damaged file may only ever end
// in an ArchiveError, never in a crash, a hang or a huge allocation.

#include "questions/testdocument.h"
#include "server/user.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        ReadTestDocument(bytes);
    } catch (const ArchiveError&) {
    }
    try {
        CArchive ar(bytes, ServerClasses());
        while (!ar.AtEnd())
            ar.ReadShared<CPNTest>();
    } catch (const ArchiveError&) {
    }
    try {
        CArchive ar(bytes, ServerClasses());
        std::int32_t count = 0;
        ar >> count;
        for (std::int32_t i = 0; i < count; ++i)
            ar.ReadShared<CPNUser>();
    } catch (const ArchiveError&) {
    }
    return 0;
}
