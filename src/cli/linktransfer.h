#pragma once

// The body fetch and store share: read the server, port and login from the words after the
// command name, ask for the password and move one file between the folder and the server.

#include "link/serverlink.h"

#include <string>
#include <vector>

// command names the command in messages ("fetch" or "store"); the exit status is 0 done, 1 bad
// arguments or a transfer that failed.
int RunTransfer(LinkDirection direction, const char* command, const std::vector<std::string>& args);
