#include "orvane_commands.h"

#include "jsonexport.h"
#include "questions/testdocument.h"
#include "server/user.h"

#include <cstdio>
#include <iostream>
#include <optional>

using nlohmann::json;

namespace {

enum class Layout
{
    Document,
    UserDB,
    TestDB
};

std::optional<Layout> ParseLayout(const std::string& name)
{
    if (name == "document")
        return Layout::Document;
    if (name == "userdb")
        return Layout::UserDB;
    if (name == "testdb")
        return Layout::TestDB;
    return std::nullopt;
}

// A test document is a flag byte and a test; the databases begin with a test's class record
// (test database, question pool) or with an int count of users.
Layout GuessLayout(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    if (name == "userdb")
        return Layout::UserDB;
    if (name == "testdb")
        return Layout::TestDB;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF)
        return Layout::TestDB;
    if ((bytes.size() == 3 && bytes[1] == 0 && bytes[2] == 0) ||
        (bytes.size() >= 3 && bytes[1] == 0xFF && bytes[2] == 0xFF))
        return Layout::Document;
    return Layout::UserDB;
}

json DumpDocument(std::span<const std::uint8_t> bytes)
{
    const TestDocument document = ReadTestDocument(bytes);
    return {{"format", "document"},
            {"connectionCheck", document.connectionCheck},
            {"test", document.test ? ToJson(*document.test) : json(nullptr)}};
}

json DumpTestDB(std::span<const std::uint8_t> bytes)
{
    CArchive ar(bytes, ServerClasses());
    json tests = json::array();
    while (!ar.AtEnd()) {
        const std::shared_ptr<CPNTest> test = ar.ReadShared<CPNTest>();
        tests.push_back(test ? ToJson(*test) : json(nullptr));
    }
    return {{"format", "testdb"}, {"tests", std::move(tests)}};
}

json DumpUserDB(std::span<const std::uint8_t> bytes, bool showPasswords)
{
    CArchive ar(bytes, ServerClasses());
    std::int32_t count = 0;
    ar >> count;
    // The service takes a negative count for a damaged file; so does the dump.
    if (count < 0)
        throw ArchiveError(ArchiveError::Cause::Generic, "negative user count");
    json users = json::array();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::shared_ptr<CPNUser> user = ar.ReadShared<CPNUser>();
        users.push_back(user ? ToJson(*user, showPasswords) : json(nullptr));
    }
    return {{"format", "userdb"}, {"count", count}, {"users", std::move(users)}};
}

} // namespace

int RunDump(const std::vector<std::string>& args)
{
    std::string path;
    std::optional<Layout> layout;
    bool showPasswords = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--as" && i + 1 < args.size()) {
            layout = ParseLayout(args[++i]);
            if (!layout) {
                std::fprintf(stderr, "orvane-cli dump: --as takes document, userdb or testdb\n");
                return 1;
            }
        } else if (args[i] == "--show-passwords") {
            showPasswords = true;
        } else if (path.empty() && !args[i].starts_with("--")) {
            path = args[i];
        } else {
            std::fprintf(stderr, "orvane-cli dump: unexpected argument '%s'\n", args[i].c_str());
            return 1;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr,
                     "usage: orvane-cli dump FILE [--as document|userdb|testdb] [--show-passwords]\n");
        return 1;
    }

    try {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        json result;
        switch (layout.value_or(GuessLayout(path, bytes))) {
        case Layout::Document:
            result = DumpDocument(bytes);
            break;
        case Layout::UserDB:
            result = DumpUserDB(bytes, showPasswords);
            break;
        case Layout::TestDB:
            result = DumpTestDB(bytes);
            break;
        }
        std::cout << result.dump(2) << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvane-cli dump: %s: %s\n", path.c_str(), error.what());
        return 2;
    }
}
