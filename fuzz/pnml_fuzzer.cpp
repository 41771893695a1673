// Feeds arbitrary bytes to the PNML import: a hostile document may only ever be refused or read
// with warnings, never crash, hang or take a huge amount of memory.

#include "interchange/pnmlimport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const PnmlImport imported = ImportPnml(xml, AreaOfPage(3000));
    // A refused document comes back without a net, a read one without an error.
    if (imported.net ? !imported.error.empty() : imported.error.empty())
        __builtin_trap();
    return 0;
}
