#include "server/databaselock.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

using namespace std::chrono_literals;

TEST(DatabaseLockTest, OneHolderAtATimeAndTheNextOneWaits)
{
    TempFolder folder;
    std::optional<DatabaseLock> first(std::in_place, folder.Path());
    ASSERT_TRUE(first->IsLocked());
    // Another holder in the same program is kept out, as another program would be.
    EXPECT_FALSE(DatabaseLock(folder.Path(), 50ms).IsLocked());

    auto waiting = std::async(std::launch::async, [&] { return DatabaseLock(folder.Path(), 5s).IsLocked(); });
    std::this_thread::sleep_for(50ms);
    first.reset();
    EXPECT_TRUE(waiting.get()) << "the waiting writer gets the lock once it is free";

    DatabaseLock moved = DatabaseLock(folder.Path());
    ASSERT_TRUE(moved.IsLocked());
    DatabaseLock taken(std::move(moved));
    EXPECT_TRUE(taken.IsLocked());
    EXPECT_FALSE(moved.IsLocked());
}

TEST(DatabaseLockTest, AFolderThatCannotHoldTheLockFileGivesNoLock)
{
    TempFolder folder;
    EXPECT_FALSE(DatabaseLock(folder.Path() / "missing", 10ms).IsLocked());
}

} // namespace
