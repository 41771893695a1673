// orvane-cli: the workbench's work from a shell.

#include "commandtable.h"
#include "orvane_commands.h"

namespace {

constexpr CliCommand kCommands[] = {
    {"dump", RunDump,
     "dump FILE [--as document|userdb|testdb] [--show-passwords]\n"
     "      print an archive file of the system as JSON"},
    {"grade", RunGrade,
     "grade IN [--out OUT] [--json] [--long-search yes|no] [--max-states N] [--time-limit S]\n"
     "        [--test-budget S]\n"
     "      grade a test document as submitting it does and print the results"},
    {"fetch", RunFetch,
     "fetch NAME --server HOST [--port N] --login L [--dir D]\n"
     "      download a file of the server (password from ORVANE_PASSWORD or a prompt)"},
    {"store", RunStore,
     "store NAME --server HOST [--port N] --login L [--dir D]\n"
     "      upload a file to the server (password from ORVANE_PASSWORD or a prompt)"},
    {"import", RunImport,
     "import IN.pnml --out OUT.Ovnt\n"
     "      make a test document with one free drawing of a PNML place/transition net"},
    {"export", RunExport,
     "export IN [--question ID] [--solution] --format pnml|png|svg|pdf --out OUT [--scale S]\n"
     "      write a question's net as PNML, or its page as a picture (PNG at scale S, default 2)\n"
     "  export IN --list\n"
     "      print the number and title of every question as the workbench's question list shows them"},
    {"check", RunCheck,
     "check IN [--question ID] [--json] [--max-states N] [--time-limit S]\n"
     "      decide the behavioural properties of a question's net (the first with a net) or of a PNML\n"
     "      net, with each transition's liveness level and a firing sequence for each failed property"},
};

} // namespace

int main(int argc, char** argv)
{
    return RunCommandTable("orvane-cli", kCommands, argc, argv);
}
