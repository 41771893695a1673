#include "undostack.h"

namespace {
const std::u16string NoName;
} // namespace

void UndoStack::Reset(TestSnapshot current)
{
    m_undo.clear();
    m_redo.clear();
    m_current = std::move(current);
    m_cleanDepth = 0;
}

bool UndoStack::Commit(TestSnapshot now, std::u16string name)
{
    if (now.SameTest(m_current))
        return false;
    // The saved state is lost with the steps that could redo it.
    if (m_cleanDepth > static_cast<long>(m_undo.size()))
        m_cleanDepth = -1;
    m_redo.clear();
    m_undo.push_back({std::move(name), std::move(m_current)});
    m_current = std::move(now);
    if (m_undo.size() > Limit) {
        m_undo.pop_front();
        m_cleanDepth = m_cleanDepth > 0 ? m_cleanDepth - 1 : -1;
    }
    return true;
}

const std::u16string& UndoStack::UndoName() const
{
    return m_undo.empty() ? NoName : m_undo.back().name;
}

const std::u16string& UndoStack::RedoName() const
{
    return m_redo.empty() ? NoName : m_redo.back().name;
}

const TestSnapshot& UndoStack::Undo()
{
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back({step.name, std::move(m_current)});
    m_current = std::move(step.state);
    return m_current;
}

const TestSnapshot& UndoStack::Redo()
{
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back({step.name, std::move(m_current)});
    m_current = std::move(step.state);
    return m_current;
}
