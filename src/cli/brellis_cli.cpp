// brellis-cli: the server's work from a shell.

#include "brellis_commands.h"
#include "commandtable.h"

namespace {

constexpr CliCommand kCommands[] = {
    {"serve", RunServe,
     "serve [--port N] [--dir D]\n"
     "      run the file service on the folder until SIGINT or SIGTERM"},
    {"users", RunUsers,
     "users list|add|remove|passwd|teacher ... --as LOGIN [--dir D]\n"
     "      administer the users of userdb (password from BRELLIS_PASSWORD)"},
    {"generate", RunGenerate,
     "generate --minutes M --count KIND=N ... [--points KIND=P] [--filter KIND] [--seed S] --as LOGIN [--dir "
     "D]\n"
     "      make a test for every student from quesdb, keep it in testdb and under the login"},
    {"results", RunResults,
     "results [--csv] [--dir D]\n"
     "      print the results of every test in testdb with the gradebook's times and points"},
    {"bootstrap-password", RunBootstrapPassword,
     "bootstrap-password\n"
     "      set the password of the first login while there is no userdb (from BRELLIS_NEW_PASSWORD)"},
};

} // namespace

int main(int argc, char** argv)
{
    return RunCommandTable("brellis-cli", kCommands, argc, argv);
}
