#pragma once

// The steps a user can take back: each holds the test as it was before the step, written through
// the object archive (tests are kilobytes), with the step's name for the menu. The stack also
// knows which of its states is the one last saved, which is what "modified" means.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The test and what belongs to it but is not in its file: the rows of its questions in the
// question list and which one is current.
struct TestSnapshot
{
    std::vector<std::uint8_t> bytes;
    bool hasTest = false;
    std::vector<int> listIndexes; // in the order of the test's list
    int currentId = -1;
    std::vector<std::u16string> rows;

    bool SameTest(const TestSnapshot& other) const { return bytes == other.bytes && rows == other.rows; }
};

class UndoStack
{
public:
    // The number of steps kept; the oldest goes first.
    static constexpr std::size_t Limit = 100;

    // Forgets every step; the state given is the current one and the clean one.
    void Reset(TestSnapshot current);
    // Records a step when the state now differs from the current one; false when nothing changed.
    bool Commit(TestSnapshot now, std::u16string name);
    // Takes the state now as the current one without a step (a change that is no edit).
    void Absorb(TestSnapshot now) { m_current = std::move(now); }

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    const std::u16string& UndoName() const;
    const std::u16string& RedoName() const;
    // The state to restore; the stack moves one step. Call only when CanUndo / CanRedo.
    const TestSnapshot& Undo();
    const TestSnapshot& Redo();

    const TestSnapshot& Current() const { return m_current; }
    void SetClean() { m_cleanDepth = static_cast<long>(m_undo.size()); }
    bool IsClean() const { return m_cleanDepth == static_cast<long>(m_undo.size()); }

private:
    struct Step
    {
        std::u16string name;
        TestSnapshot state;
    };

    std::deque<Step> m_undo;
    std::vector<Step> m_redo;
    TestSnapshot m_current;
    // The depth of the undo stack at the saved state; -1 once that state cannot come back.
    long m_cleanDepth = 0;
};
