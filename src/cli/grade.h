#pragma once

#include <string>
#include <vector>

// orvane-cli grade IN [--out OUT] [--json] [--long-search yes|no] [--max-states N] [--time-limit S]
//                   [--test-budget S]
int RunGrade(const std::vector<std::string>& args);
