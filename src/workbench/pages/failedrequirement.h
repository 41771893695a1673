#pragma once

// What explains a requirement a graded net does not meet: which property's witness shows it, the
// check that finds the witness on the net the student drew, and which of its witnesses to replay.
// The question page, the results page and "Vlastnosti siete" share it, so a row offers "Prečo?"
// exactly where a witness can exist.

#include "questions/question.h"
#include "questions/requirementrows.h"
#include "workbench/document/witnessreplay.h"

#include <optional>

// The kind of witness that shows why the row is not met (DecideRow); none where it is met, left to
// the teacher, not asked, or the net has nothing to fire, and where it asks for a failure the net
// does not have (a net asked to deadlock that never does has no firing sequence to show). A row
// without a witness offers no "Prečo?".
std::optional<WitnessKind> WhyKind(const CPNQuestion& question, std::uint32_t property);

// The first row of the page's order (RequirementRows) that WhyKind explains; 0 for none.
std::uint32_t FirstExplainedRow(const CPNQuestion& question);

// The witness of the check that shows the kind failing. A net not known to be safe because it is
// unbounded has no unsafe witness: its growth shows it, and kind becomes Unbounded. Null when the
// check found none (the property holds, or a limit ended the search first).
const Witness* FindWitness(const NetCheck& check, WitnessKind& kind);

// Why no witness could be shown, as the user is told: what ended the search (stoppedWhy, as
// StoppedText words it), or that the property holds on the net as it is now.
std::u16string NoWitnessText(const NetCheck& check, const std::u16string& stoppedWhy);
