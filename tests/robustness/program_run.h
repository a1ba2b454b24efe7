// program_run.h - runs the program as a user does, from a folder with its
// design data, and keeps what it printed.
#ifndef ROBUSTNESS_PROGRAM_RUN_H
#define ROBUSTNESS_PROGRAM_RUN_H

#include <string>

namespace robustness {

struct ProgramRun {
    int status = -1;  // exit status; -1 when it did not exit
    std::string out, err;
};

// Where the program's standard output goes: kept in ProgramRun::out, to
// /dev/full (every write fails), or nowhere (descriptor 1 closed).
enum class Stdout { kept, full, closed };

// Runs the program in `folder` with `environment` ("NAME=value ...") added.
ProgramRun run_program(const std::string& folder, const std::string& environment = "",
                       Stdout out = Stdout::kept);

}  // namespace robustness

#endif  // ROBUSTNESS_PROGRAM_RUN_H
