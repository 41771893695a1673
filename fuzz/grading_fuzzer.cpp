// Grades whatever document the bytes hold, as the server grades a hand-in: a hostile file may be
// refused or left to the teacher, but grading must end within its bounds (a small state limit
// and time budget here) and never crash or take gigabytes.

#include "model/prompt.h"
#include "questions/grading.h"
#include "questions/testdocument.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TestDocument document;
    try {
        document = ReadTestDocument(std::span<const std::uint8_t>(data, size));
    } catch (const ArchiveError&) {
        return 0;
    }
    if (!document.test)
        return 0;
    GradingOptions options;
    options.exploration.maxStates = 20'000;
    options.exploration.timeBudget = std::chrono::milliseconds(200);
    options.equivalence.warnAfterSteps = 20'000;
    // Nobody answers the long-search questions: the comparison stops at the first.
    ScriptedPrompt prompt(false);
    GradeTest(*document.test, prompt, options);
    static_cast<void>(document.test->Totals());
    return 0;
}
