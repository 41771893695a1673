#pragma once

// The names a PNML document of place/transition nets is written with, shared by the reader and
// the writer so both agree on the program's own tool-specific element.

inline constexpr const char* PnmlNamespace = "http://www.pnml.org/version-2009/grammar/pnml";
inline constexpr const char* PtNetType = "http://www.pnml.org/version-2009/grammar/ptnet";

// The tool-specific element that carries what P/T PNML has no element for: capacities, the ids
// of bend points, which bend point shows an arc's weight, and labels that are missing or flagged
// off. Its presence on the net also says that positions are in the workbench's page units.
inline constexpr const char* OwnToolName = "Orvane";
inline constexpr const char* OwnToolVersion = "1.0";
