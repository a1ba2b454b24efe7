// program_run.h - runs the program as a user does, from a folder with its
// design data, and keeps what it printed.
#ifndef ROBUSTNESS_PROGRAM_RUN_H
#define ROBUSTNESS_PROGRAM_RUN_H

#include <cstddef>
#include <filesystem>
#include <string>

namespace robustness {

struct ProgramRun {
    int status = -1;  // exit status; -1 when it did not exit
    int signal = 0;   // the signal that ended it; 0 when it exited
    std::string out, err;
};

// Bounds of one run. A program past them ends by a signal (SIGALRM, or the
// failed allocation's fault), so a test sees a hang or a memory hog as a
// failure instead of waiting for it. With AddressSanitizer, whose shadow
// memory needs a large address space, the sanitizer's own RSS limit is set.
struct RunLimits {
    unsigned seconds = 60;
    std::size_t megabytes = 1024;  // address space
};

// Where the program's standard output goes: kept in ProgramRun::out, to
// /dev/full (every write fails), or nowhere (descriptor 1 closed).
enum class Stdout { kept, full, closed };

// Runs the program in `folder` with `environment` ("NAME=value ...") added.
ProgramRun run_program(const std::string& folder, const std::string& environment = "",
                       Stdout out = Stdout::kept, const RunLimits& limits = {});

// Whether RunLimits::megabytes caps the address space itself (not in an
// AddressSanitizer build).
bool caps_address_space();

// The program's design-data folder, relative to the folder it runs in, and
// the files of its modules there.
inline const std::string design_folder = "vemo/brakel_test_vemo_beh.exe.sim/work";
inline const std::string test_file = design_folder + "/m_00000000002676194604_0592816393.didat";
inline const std::string unit_file = design_folder + "/m_00000000000013771851_3566469229.didat";
inline const std::string core_file = design_folder + "/m_00000000000930859154_2725559894.didat";

// A copy of the program's design data in a fresh folder to run it in,
// removed with the copy.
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
