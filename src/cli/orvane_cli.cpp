// orvane-cli: the workbench's work from a shell.

#include "commandtable.h"
#include "dump.h"
#include "grade.h"
#include "link_commands.h"

namespace {

constexpr CliCommand kCommands[] = {
    {"dump", RunDump,
     "dump FILE [--as document|userdb|testdb] [--show-passwords]\n"
     "      print an archive file of the system as JSON"},
    {"grade", RunGrade,
     "grade IN [--out OUT] [--json] [--long-search yes|no] [--max-states N]\n"
     "      grade a test document as submitting it does and print the results"},
    {"fetch", RunFetch,
     "fetch NAME --server HOST [--port N] --login L [--dir D]\n"
     "      download a file of the server (password from ORVANE_PASSWORD or a prompt)"},
    {"store", RunStore,
     "store NAME --server HOST [--port N] --login L [--dir D]\n"
     "      upload a file to the server (password from ORVANE_PASSWORD or a prompt)"},
};

} // namespace

int main(int argc, char** argv)
{
    return RunCommandTable("orvane-cli", kCommands, argc, argv);
}
