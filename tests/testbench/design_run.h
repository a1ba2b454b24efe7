// design_run.h - runs a design under the kernel in a directory of its own and
// records what it did: standard output and error, every source location that
// the module code reports, every net transfer it makes.
#ifndef DESIGN_RUN_H
#define DESIGN_RUN_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kiv.h"

namespace design_run {

struct LineReport {
    uint64_t time;  // picoseconds
    int line;
    const char* path;
};

struct Transfer {
    uint64_t time;
    std::string net;  // hierarchical name
    kiv_pair value;   // bits 31..0 of the driver's value
};

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<LineReport> lines;
    std::vector<Transfer> transfers;
};

// One design-data file to lay out, under the module's registration name.
struct DesignFile {
    std::string registration_name;
    std::string json;
};

// Lays out `files` as design data in a fresh working directory, each stamped
// with its layout digest as the build stamps the program's, then runs
// kiv_init_design, `register_modules`, kiv_register_tops for each of `tops`
// and kiv_run_simulation there.
Outcome run(const std::vector<DesignFile>& files, const std::function<void()>& register_modules,
            const std::vector<std::string>& tops);

std::string read_file(const std::string& path);

// The lines of `source` (a path below the project's folder, as the module
// code reports it) that hold no statement, among those that `outcome`
// reports for it.
std::vector<int> reported_lines_without_statement(const Outcome& outcome,
                                                  const std::string& source);

}  // namespace design_run

#endif  // DESIGN_RUN_H
