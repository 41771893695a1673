#include "brellis_commands.h"

#include "cliargs.h"
#include "model/textcodec.h"
#include "server/admin/resultstable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

constexpr const char* kUsage = "usage: brellis-cli results [--csv] [--dir D]\n";

// The table with its columns lined up; widths count characters, not bytes.
std::string TextTable(const ResultsReading& reading)
{
    std::vector<std::vector<std::u16string>> lines = {ResultHeaders(reading.columns)};
    for (const ResultRow& row : reading.rows)
        lines.push_back(ResultCells(row, reading.columns));
    std::vector<std::size_t> widths(lines.front().size());
    for (const auto& line : lines) {
        for (std::size_t column = 0; column < line.size(); ++column)
            widths[column] = std::max(widths[column], line[column].size());
    }
    std::string text;
    for (const auto& line : lines) {
        std::u16string out;
        for (std::size_t column = 0; column < line.size(); ++column) {
            out += line[column];
            if (column + 1 < line.size())
                out += std::u16string(widths[column] - line[column].size() + 2, u' ');
        }
        while (!out.empty() && out.back() == u' ')
            out.pop_back();
        text += ToUtf8(out) + "\n";
    }
    return text;
}

} // namespace

int RunResults(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> parsed = ParseCliArgs(args, {"--dir"}, {"--csv"}, error);
    if (parsed && !parsed->positional.empty())
        error = "unexpected argument " + parsed->positional.front();
    if (!error.empty()) {
        std::fprintf(stderr, "brellis-cli results: %s\n%s", error.c_str(), kUsage);
        return 1;
    }
    const std::filesystem::path folder = std::filesystem::u8path(parsed->Value("--dir", "."));
    std::error_code fileError;
    if (!std::filesystem::is_directory(folder, fileError)) {
        std::fprintf(stderr, "brellis-cli results: %s is not a folder\n",
                     parsed->Value("--dir", ".").c_str());
        return 2;
    }
    // The databases tell of missing files on standard output, which here carries the table.
    std::streambuf* const output = std::cout.rdbuf(std::cerr.rdbuf());
    const ResultsReading reading = ReadResults(ServedFolder(folder));
    std::cout.rdbuf(output);
    for (const std::u16string& problem : reading.problems)
        std::fprintf(stderr, "brellis-cli results: %s\n", ToUtf8(problem).c_str());
    const std::string out = parsed->Has("--csv") ? ResultsCsv(reading) : TextTable(reading);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return reading.problems.empty() ? 0 : 2;
}
