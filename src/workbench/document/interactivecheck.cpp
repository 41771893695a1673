#include "interactivecheck.h"

#include "questioncommands.h"

#include <cstdint>

#include <algorithm>
#include <chrono>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::size_t kMostMemory = std::size_t{1} << 30;
// Without knowing the machine, a budget that any classroom computer has room for.
constexpr std::size_t kUnknownMachineMemory = std::size_t{256} << 20;
// Some 5 million states of a middling net, levels included, on a classroom computer.
constexpr std::chrono::milliseconds kInteractiveTimeBudget{180'000};
constexpr std::chrono::milliseconds kReopenTimeBudget{10'000};

std::size_t PhysicalMemory()
{
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? static_cast<std::size_t>(status.ullTotalPhys) : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
#endif
}

std::u16string MebiBytes(std::size_t bytes)
{
    return NumberText(static_cast<int>(bytes >> 20)) + u" MB";
}

} // namespace

std::size_t InteractiveMemoryBudget(std::size_t physicalMemory)
{
    if (physicalMemory == 0)
        return kUnknownMachineMemory;
    return std::min(kMostMemory, physicalMemory / 4);
}

std::size_t InteractiveMemoryBudget()
{
    return InteractiveMemoryBudget(PhysicalMemory());
}

ExplorationOptions InteractiveCheckOptions()
{
    ExplorationOptions options;
    options.maxStates = kDefaultStateLimit;
    options.memoryBudget = InteractiveMemoryBudget();
    options.timeBudget = kInteractiveTimeBudget;
    options.witnesses = true;
    options.levels = true;
    return options;
}

ExplorationOptions ReopenCheckOptions()
{
    ExplorationOptions options;
    options.memoryBudget = InteractiveMemoryBudget();
    options.timeBudget = kReopenTimeBudget;
    return options;
}

std::u16string StoppedText(ExplorationEnd end, bool cancelled, const ExplorationOptions& options)
{
    if (cancelled)
        return u"kontrolu zrušil používateľ";
    switch (end) {
    case ExplorationEnd::Complete:
        return {};
    case ExplorationEnd::StateLimit:
        return u"sieť má viac ako " +
               NumberText(static_cast<int>(
                   std::min<std::size_t>(options.maxStates, static_cast<std::size_t>(INT32_MAX)))) +
               u" dosiahnuteľných stavov";
    case ExplorationEnd::TimeLimit:
        return u"kontrola trvala dlhšie ako " +
               NumberText(static_cast<int>(
                   std::chrono::duration_cast<std::chrono::seconds>(options.timeBudget).count())) +
               u" s";
    case ExplorationEnd::SizeLimit:
        return u"stavy siete by zabrali viac ako " + MebiBytes(options.memoryBudget) + u" pamäte";
    case ExplorationEnd::TokenOverflow:
        return u"počet značiek v niektorom mieste prekročil povolený rozsah";
    }
    return {};
}
