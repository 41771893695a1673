#pragma once

// The commands of orvane-cli. Each takes the words after the command name and returns the exit
// status: 0 done, 1 bad arguments, a document that is refused or a transfer that failed, 2 a file
// that cannot be read or written.

#include <string>
#include <vector>

// dump FILE [--as document|userdb|testdb] [--show-passwords]
int RunDump(const std::vector<std::string>& args);
// grade IN [--out OUT] [--json] [--long-search yes|no] [--max-states N] [--time-limit S] [--test-budget S]
int RunGrade(const std::vector<std::string>& args);
// fetch NAME --server HOST [--port N] --login L [--dir D]
int RunFetch(const std::vector<std::string>& args);
// store NAME --server HOST [--port N] --login L [--dir D]
int RunStore(const std::vector<std::string>& args);
// import IN.pnml --out OUT.Ovnt
int RunImport(const std::vector<std::string>& args);
// export IN [--question ID] [--solution] --format pnml|png|svg|pdf --out OUT [--scale S] | export IN --list
int RunExport(const std::vector<std::string>& args);
// check IN [--question ID] [--json] [--max-states N] [--time-limit S]; 3 when a limit ended the
// search (the partial result is printed)
int RunCheck(const std::vector<std::string>& args);
