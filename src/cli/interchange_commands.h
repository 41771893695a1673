#pragma once

// orvane-cli's commands that move nets in and out: PNML both ways, and pictures of a page. Each
// takes the words after the command name and returns the exit status: 0 done, 1 bad arguments or
// a document that is refused, 2 a file that cannot be read or written.

#include <string>
#include <vector>

// import IN.pnml --out OUT.Ovnt
int RunImport(const std::vector<std::string>& args);
// export IN [--question ID] [--solution] --format pnml|png|svg|pdf --out OUT [--scale S] | export IN --list
int RunExport(const std::vector<std::string>& args);
// check IN [--question ID] [--json] [--max-states N] [--time-limit S]; 3 when a limit ended the
// search (the partial result is printed)
int RunCheck(const std::vector<std::string>& args);
