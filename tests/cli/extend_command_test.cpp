// brellis-cli extend on a folder where students were handed timed tests.

#include "brellis_commands.h"

#include "server/gradebook.h"
#include "support/servedfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::unique_ptr<CPNTest> TimedTest(const std::u16string& owner, int id, std::int64_t limit)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(owner);
    test->SetID(id);
    test->SetTimeLimit(limit);
    return test;
}

class ExtendCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteUsers(served, {{u"jan", u"pw"}});
        std::vector<std::unique_ptr<CPNTest>> given;
        given.push_back(TimedTest(u"jan", 1, 600));
        given.push_back(TimedTest(u"jan", 2, 900)); // the newer one
        given.push_back(TimedTest(u"boss", 3, 0));
        GiveOutTests(served, std::move(given));
    }

    int Extend(const std::string& password, std::vector<std::string> args)
    {
        setenv("BRELLIS_PASSWORD", password.c_str(), 1);
        args.insert(args.end(), {"--dir", folder.Path().string()});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunExtend(args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        unsetenv("BRELLIS_PASSWORD");
        return status;
    }

    std::int64_t Extra(int testId) const { return served.OpenGradebook()->ExtraSeconds(u"jan", testId); }

    TempFolder folder;
    ServedFolder served{folder.Path()};
    std::string out;
    std::string err;
};

TEST_F(ExtendCommandTest, ATeacherGivesTheNewestTestOrTheOneNamedExtraMinutes)
{
    ASSERT_EQ(Extend("secret", {"jan", "--minutes", "5", "--reason", "výpadok", "--as", "boss"}), 0) << err;
    EXPECT_EQ(out, "test 2 of jan: 5 more minutes\n");
    ASSERT_EQ(Extend("secret", {"jan", "--minutes", "3", "--reason", "znova", "--test", "2", "--as", "boss"}),
              0);
    ASSERT_EQ(
        Extend("secret", {"jan", "--minutes", "1", "--reason", "starší", "--test", "1", "--as", "boss"}), 0);
    EXPECT_EQ(Extra(2), 8 * 60) << "grants add up";
    EXPECT_EQ(Extra(1), 60);
}

TEST_F(ExtendCommandTest, RefusalsChangeNothing)
{
    const struct
    {
        std::string password;
        std::vector<std::string> args;
        int status;
    } rows[] = {
        {"pw", {"jan", "--minutes", "5", "--reason", "x", "--as", "jan"}, 3},      // a student
        {"wrong", {"jan", "--minutes", "5", "--reason", "x", "--as", "boss"}, 3},  // a wrong password
        {"secret", {"eva", "--minutes", "5", "--reason", "x", "--as", "boss"}, 1}, // no test of hers
        {"secret", {"jan", "--minutes", "0", "--reason", "x", "--as", "boss"}, 1}, // no minutes
        {"secret", {"jan", "--minutes", "5", "--as", "boss"}, 1},                  // no reason
        {"secret", {"jan", "--minutes", "5", "--reason", "x", "--test", "7", "--as", "boss"}, 1},
        {"secret", {"boss", "--minutes", "5", "--reason", "x", "--as", "boss"}, 1}, // no time limit
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Extend(row.password, row.args), row.status) << row.args.front() << " " << row.args[2];
        EXPECT_FALSE(err.empty());
    }
    EXPECT_EQ(Extra(1), 0);
    EXPECT_EQ(Extra(2), 0);
}

} // namespace
