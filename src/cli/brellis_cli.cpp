// brellis-cli: the server's work from a shell.

#include "brellis_commands.h"
#include "commandtable.h"

namespace {

constexpr CliCommand kCommands[] = {
    {"serve", RunServe,
     "serve [--port N] [--dir D] [--idle-timeout S] [--workers N] [--per-address N] [--handin-budget S]\n"
     "      run the file service on the folder until SIGINT or SIGTERM"},
    {"users", RunUsers,
     "users list --as LOGIN [--dir D]\n"
     "  users add LOGIN NAME [--teacher] --as LOGIN [--dir D]\n"
     "  users remove LOGIN --as LOGIN [--dir D]\n"
     "  users passwd LOGIN --as LOGIN [--dir D]\n"
     "  users teacher LOGIN on|off --as LOGIN [--dir D]\n"
     "      administer the users of userdb (password from BRELLIS_PASSWORD or a prompt; passwd takes the\n"
     "      new password from BRELLIS_NEW_PASSWORD, else generates one and prints it)"},
    {"generate", RunGenerate,
     "generate --minutes M --count KIND=N ... [--points KIND=P] [--filter KIND] [--seed S] [--practice]\n"
     "         [--replace-fetched] --as LOGIN [--dir D]\n"
     "      make an exam test (or a practice test) for every student from quesdb, keep it in testdb and\n"
     "      under the login (password from BRELLIS_PASSWORD or a prompt); KIND is choose, pairs,\n"
     "      complete, complete-req, draw, draw-req or draw-ungraded"},
    {"results", RunResults,
     "results [--csv] [--dir D]\n"
     "      print the results of every test in testdb with the gradebook's times and points, one column\n"
     "      per question of the pool (--csv: UTF-8 with a byte-order mark)"},
    {"extend", RunExtend,
     "extend LOGIN --minutes M --reason TEXT [--test ID] --as LOGIN [--dir D]\n"
     "      give a student's test extra minutes: his clock and the late mark count them (password from\n"
     "      BRELLIS_PASSWORD or a prompt)"},
    {"regrade", RunRegrade,
     "regrade [--test ID] [--login L] [--reason TEXT] [--override-review] [--from-pool] [--handin-budget S]\n"
     "        --as LOGIN [--dir D]\n"
     "      grade handed-in tests again with the keys testdb holds now (or, with --from-pool, that quesdb\n"
     "      holds); the gradebook keeps each grading\n"
     "      (password from BRELLIS_PASSWORD or a prompt)"},
    {"log", RunLog,
     "log [--login L] [--dir D]\n"
     "      print the log of hand-ins, reviews, extensions, regrades and releases"},
    {"release", RunRelease,
     "release --test ID | --all [--yes] --as LOGIN [--dir D]\n"
     "      release the solutions of an exam test or of all: handed-in tests show their key (password\n"
     "      from BRELLIS_PASSWORD or a prompt); while classmates still write a test with the same\n"
     "      questions it names them and asks on a terminal, elsewhere it needs --yes"},
    {"bootstrap-password", RunBootstrapPassword,
     "bootstrap-password\n"
     "      store the password of the first login while there is no userdb (from BRELLIS_NEW_PASSWORD or\n"
     "      a prompt); BRELLIS_BOOTSTRAP_PASSWORD overrides the stored one"},
};

} // namespace

int main(int argc, char** argv)
{
    return RunCommandTable("brellis-cli", kCommands, argc, argv);
}
