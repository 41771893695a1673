#include "extension.h"

#include "gradebook.h"
#include "servedfolder.h"
#include "testdb.h"

ExtensionOutcome GrantExtraTime(const ServedFolder& folder, const ExtensionRequest& request)
{
    using Status = ExtensionOutcome::Status;
    if (request.minutes < 1 || request.minutes > kMaxExtensionMinutes || request.reason.empty())
        return {Status::BadRequest};
    CPNTestDB tests;
    const DatabaseLoad load = folder.ReadTests(tests);
    if (load == DatabaseLoad::Damaged || load == DatabaseLoad::Unreadable)
        return {Status::TestsUnreadable};
    // The list keeps the newest test in front.
    const CPNTest* test = nullptr;
    for (const auto& candidate : tests.Tests()) {
        if (candidate->GetOwner() == request.login && (!request.testId || candidate->GetID() == *request.testId)) {
            test = candidate.get();
            break;
        }
    }
    if (!test)
        return {Status::NoSuchTest};
    if (test->GetTimeLimit() <= 0)
        return {Status::NoTimeLimit, test->GetID()};
    try {
        folder.OpenGradebook()->GrantExtension(request.login, test->GetID(), std::int64_t{request.minutes} * 60,
                                               request.reason, request.teacher, request.now);
    } catch (const GradebookError& failure) {
        return {Status::GradebookFailed, test->GetID(), failure.what()};
    }
    return {Status::Granted, test->GetID()};
}
