#include "orvane_commands.h"

#include "linktransfer.h"

int RunStore(const std::vector<std::string>& args)
{
    return RunTransfer(LinkDirection::Upload, "store", args);
}
