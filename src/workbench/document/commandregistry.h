#pragma once

// The workbench's commands by id: what each does and whether it is enabled and checked now. The
// component that carries a command out registers it with its state, so the menus and the toolbar
// only bind to ids and ask here when the document says that something changed.

#include <functional>
#include <map>
#include <string>

struct CommandState
{
    bool enabled = false;
    bool checked = false;
    // Replaces the menu caption while not empty ("&Späť: Pridať otázku").
    std::u16string text;
};

class CommandRegistry
{
public:
    using Run = std::function<void()>;
    using State = std::function<CommandState()>;

    // One registration per id; a second one replaces the first. A command without a state
    // function is always enabled.
    void Register(int id, Run run, State state = {});
    bool Has(int id) const { return m_commands.count(id) != 0; }
    // Carries the command out when it is known and enabled; false otherwise.
    bool Execute(int id) const;
    // Disabled and unchecked for an unknown id.
    CommandState StateOf(int id) const;

private:
    struct Entry
    {
        Run run;
        State state;
    };
    std::map<int, Entry> m_commands;
};
