#include "orvane_commands.h"

#include "linktransfer.h"

int RunFetch(const std::vector<std::string>& args)
{
    return RunTransfer(LinkDirection::Download, "fetch", args);
}
