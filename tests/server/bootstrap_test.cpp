#include "server/bootstrap.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(BootstrapTest, DefaultIsTheEmptyPassword)
{
    TempFolder folder;
    unsetenv("BRELLIS_BOOTSTRAP_PASSWORD");
    const BootstrapPassword password = LoadBootstrapPassword(folder.Path() / "missing");
    EXPECT_TRUE(password.Matches(u""));
    EXPECT_FALSE(password.Matches(u"x"));
}

TEST(BootstrapTest, StoredAsAHashAndOverriddenByTheEnvironment)
{
    TempFolder folder;
    const auto settings = folder.Path() / "brellis" / "bootstrap";
    unsetenv("BRELLIS_BOOTSTRAP_PASSWORD");
    ASSERT_TRUE(SaveBootstrapPassword(u"Štart-1", settings));
    const std::string stored = folder.Read("brellis/bootstrap");
    EXPECT_EQ(stored.find("Štart-1"), std::string::npos) << "the password is not stored in the clear";
    EXPECT_EQ(std::filesystem::status(settings).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    const BootstrapPassword password = LoadBootstrapPassword(settings);
    EXPECT_TRUE(password.Matches(u"Štart-1"));
    EXPECT_FALSE(password.Matches(u""));
    EXPECT_FALSE(password.Matches(u"štart-1"));

    setenv("BRELLIS_BOOTSTRAP_PASSWORD", "fromenv", 1);
    const BootstrapPassword overridden = LoadBootstrapPassword(settings);
    unsetenv("BRELLIS_BOOTSTRAP_PASSWORD");
    EXPECT_TRUE(overridden.Matches(u"fromenv"));
    EXPECT_FALSE(overridden.Matches(u"Štart-1"));
}

} // namespace
