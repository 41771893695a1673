#include "netmerge.h"

#include "netpart.h"

#include "model/petrinet.h"

bool MergeNet(CPNPetriNet& net, CPNPetriNet& part, const PageArea& page)
{
    // Whether the ids suffice is known before anything moves.
    if (FreeIdCount(net) < part.Objects().size())
        return false;
    FitNetToArea(part, AreaBeside(net, page));
    AddNetCopy(net, part);
    return true;
}
