#pragma once

#include <string>
#include <vector>

// orvane-cli fetch NAME --server HOST [--port N] --login L [--dir D]
int RunFetch(const std::vector<std::string>& args);
// orvane-cli store NAME --server HOST [--port N] --login L [--dir D]
int RunStore(const std::vector<std::string>& args);
