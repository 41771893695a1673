#pragma once

// The commands of brellis-cli. Each takes the words after the command name and returns the exit
// status: 0 done, 1 refused or bad input, 2 a file that cannot be read or written, 3 credentials
// that are not a teacher's.

#include <string>
#include <vector>

// serve [--port N] [--dir D] [--idle-timeout S] [--workers N] [--per-address N] [--handin-budget S]
int RunServe(const std::vector<std::string>& args);
// users list|add|remove|passwd|teacher ... --as LOGIN [--dir D]
int RunUsers(const std::vector<std::string>& args);
// generate --minutes M --count KIND=N ... [--points KIND=P] [--filter KIND] [--seed S] [--practice]
//          [--replace-fetched] --as LOGIN [--dir D]
int RunGenerate(const std::vector<std::string>& args);
// results [--csv] [--dir D]: the gradebook, one row per test of testdb
int RunResults(const std::vector<std::string>& args);
// extend LOGIN --minutes M --reason TEXT [--test ID] --as LOGIN [--dir D]: extra time for a test
int RunExtend(const std::vector<std::string>& args);
// regrade [--test ID] [--login L] [--reason TEXT] [--override-review] [--from-pool] [--handin-budget S] --as LOGIN
//         [--dir D]: handed-in tests graded again with the keys testdb holds now
int RunRegrade(const std::vector<std::string>& args);
// log [--login L] [--dir D]: the log of hand-ins, reviews, extensions, regrades and releases
int RunLog(const std::vector<std::string>& args);
// release --test ID | --all --as LOGIN [--dir D]: the solutions of exam tests to their students
int RunRelease(const std::vector<std::string>& args);
// bootstrap-password: stores a new bootstrap password read from BRELLIS_NEW_PASSWORD or a prompt
int RunBootstrapPassword(const std::vector<std::string>& args);
