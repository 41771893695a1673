#pragma once

// The deadlines of fetched tests in the workbench's settings, where they outlive the window: a
// student who closes the workbench and opens his test again counts to the same deadline.

#include "workbench/flows/testdeadlines.h"

class CSettingsDeadlines : public DeadlineStore
{
public:
    std::optional<std::int64_t> Find(const TestOnServer& test) const override;
    void Keep(const TestOnServer& test, std::int64_t deadline) override;
};
