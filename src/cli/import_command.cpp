#include "orvane_commands.h"

#include "cliargs.h"

#include "interchange/importdocument.h"
#include "interchange/pnmlimport.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "workbench/drawing/pagerenderer.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kUsage = "usage: orvane-cli import IN.pnml --out OUT.Ovnt\n";

int Fail(const std::string& why)
{
    std::fprintf(stderr, "orvane-cli import: %s\n%s", why.c_str(), kUsage);
    return 1;
}

} // namespace

int RunImport(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> cli = ParseCliArgs(args, {"--out"}, {}, error);
    if (!cli)
        return Fail(error);
    if (cli->positional.size() != 1)
        return Fail(cli->positional.empty() ? "no input file"
                                            : "unexpected argument '" + cli->positional[1] + "'");
    if (!cli->Has("--out"))
        return Fail("no output file (--out)");
    const std::string in = cli->positional.front();
    const std::string out = cli->Value("--out");

    std::error_code missing;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(in), missing)) {
        std::fprintf(stderr, "orvane-cli import: %s: no such file\n", in.c_str());
        return 2;
    }
    PnmlImport imported = ImportPnmlFile(in, AreaOfPage(PageSize));
    if (!imported.net) {
        std::fprintf(stderr, "orvane-cli import: %s: %s\n", in.c_str(), ToUtf8(imported.error).c_str());
        return 1;
    }
    // What was left out is told, so nobody takes the drawing for the whole net.
    for (const std::u16string& warning : imported.warnings)
        std::fprintf(stderr, "orvane-cli import: %s\n", ToUtf8(warning).c_str());

    const std::unique_ptr<CPNTest> test = MakeFreeDrawingTest(std::move(imported.net));
    if (!WriteFileBytes(out, WriteTestDocument(true, test.get()))) {
        std::fprintf(stderr, "orvane-cli import: %s: cannot write the document\n", out.c_str());
        return 2;
    }
    return 0;
}
