#include "commandregistry.h"

void CommandRegistry::Register(int id, Run run, State state)
{
    m_commands[id] = Entry{std::move(run), std::move(state)};
}

bool CommandRegistry::Execute(int id) const
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end() || !StateOf(id).enabled)
        return false;
    if (it->second.run)
        it->second.run();
    return true;
}

CommandState CommandRegistry::StateOf(int id) const
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end())
        return {};
    if (!it->second.state)
        return {true, false, {}};
    return it->second.state();
}
