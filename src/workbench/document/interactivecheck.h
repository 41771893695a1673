#pragma once

// The budget of a check the user waits for in the workbench ("Vlastnosti siete", "Prečo?", the
// rows of a graded test read again), and how the end of a check that stopped early is told.

#include "analysis/properties.h"

#include <chrono>
#include <cstddef>
#include <string>

// What the states of one check may take: a quarter of the machine's memory, at most 1 GiB, so
// that a check beside the window never pushes the rest of the machine out of memory.
std::size_t InteractiveMemoryBudget();
// The same rule for a machine of this much memory (0 when it cannot be told).
std::size_t InteractiveMemoryBudget(std::size_t physicalMemory);

// "Vlastnosti siete" and "Prečo?": witnesses and levels on, no fixed number of states, the memory
// budget above and a time budget in which a net of a few million states finishes. They run beside
// the window, where "Zrušiť" stops them earlier.
ExplorationOptions InteractiveCheckOptions();

// The rows of a graded test read again are worked out while the file opens, so the whole test gets
// far less time than a check the user started; a net that needs more has its rows say so.
ExplorationOptions ReopenCheckOptions();
inline constexpr std::chrono::milliseconds kReopenTestBudget{10'000};

// What stopped a check before it decided everything, as the user is told: "…: <this>.";
// cancelled when the user stopped it. Empty for a check that finished.
std::u16string StoppedText(ExplorationEnd end, bool cancelled, const ExplorationOptions& options);
