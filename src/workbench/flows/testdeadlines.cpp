#include "testdeadlines.h"

void KeepFetchedDeadline(DeadlineStore& store, const std::string& server, const CPNTest& test,
                         std::int64_t fetchedAt)
{
    if (!test.IsOpen() || test.GetOwner().empty() || test.GetTimeLimit() <= 0)
        return;
    store.Keep({server, test.GetOwner(), test.GetID()}, fetchedAt + test.GetTimeLimit());
}
