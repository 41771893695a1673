#pragma once

// Where a replay of a failing property's witness stands: the transitions still to fire, how many
// have fired, and, once the end is reached, what it shows on the page and says in the status bar.
// The document fires the steps through the token game, so that leaving puts the marking back as
// leaving the game does.

#include "analysis/netcheck.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CPNPetriNet;

// The property a witness shows failing.
enum class WitnessKind
{
    Deadlock,
    Unsafe,
    Unbounded,
    NotLive,
    NotReversible,
};

// What the end of a replay points at.
struct ReplayMarks
{
    // No transition can fire in the marking reached.
    bool deadMarking = false;
    // Place ids: those that grow (unbounded) or hold more than one token (not safe).
    std::vector<int> places;
    // The transition that can no longer fire (not live); -1 for none.
    int transition = -1;
};

class WitnessReplay
{
public:
    // The steps are the witness's sequence and, for an unbounded net, its pump once after it: the
    // growth is what the student should see. placeIds orders the witness's marking
    // (NetCheck::placeIds).
    void Start(WitnessKind kind, Witness witness, std::vector<int> placeIds = {});
    void Stop();
    bool IsOn() const { return m_on; }

    std::size_t Position() const { return m_position; }
    std::size_t Length() const { return m_steps.size(); }
    bool AtEnd() const { return m_on && m_position == m_steps.size(); }
    // The transition that fires on the next step; none at the end or after a step that failed.
    std::optional<int> NextTransition() const;

    // The document fired the next step, or could not (an inexact witness needs more tokens than
    // the net holds), or took one back.
    void Advanced();
    void Failed();
    void WentBack();
    bool HasFailed() const { return m_failed; }

    // Empty until the end is reached.
    ReplayMarks Marks() const;
    // One line for the status bar; empty while no replay runs.
    std::u16string StatusText(const CPNPetriNet& net) const;

private:
    bool m_on = false;
    bool m_failed = false;
    WitnessKind m_kind = WitnessKind::Deadlock;
    Witness m_witness;
    std::vector<int> m_placeIds;
    std::vector<int> m_steps;
    std::size_t m_position = 0;
};

// How the page names a net object: its label's text, or p<id> and t<id> without one.
std::u16string ObjectName(const CPNPetriNet& net, int id);
