#pragma once

#include <string>
#include <vector>

// orvane-cli dump FILE [--as document|userdb|testdb] [--show-passwords]
int RunDump(const std::vector<std::string>& args);
