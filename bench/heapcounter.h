#pragma once

// Counts the bytes the program holds on the heap, for benchmarks that report peak memory.

#include <cstddef>

namespace heapcounter {
// Forgets the peak: from now on it is measured from what is held now.
void ResetPeak();
// The most bytes held at once since the last reset, less what was held at the reset.
std::size_t PeakSinceReset();
} // namespace heapcounter
