// program_run.h - runs the program as a user does, from a folder with its
// design data, and keeps what it printed.
#ifndef ROBUSTNESS_PROGRAM_RUN_H
#define ROBUSTNESS_PROGRAM_RUN_H

#include <filesystem>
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

// Where the program finds its design data, relative to the folder it runs in.
inline const std::string design_folder = "vemo/brakel_test_vemo_beh.exe.sim/work";

// A fresh folder holding a copy of the program's design data, removed with
// this object.
class DesignCopy {
public:
    DesignCopy();
    ~DesignCopy();
    DesignCopy(const DesignCopy&) = delete;
    DesignCopy& operator=(const DesignCopy&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace robustness

#endif  // ROBUSTNESS_PROGRAM_RUN_H
