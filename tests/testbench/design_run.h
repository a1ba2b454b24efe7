// design_run.h - runs a design under the kernel in a directory of its own and
// records what it did: standard output and error, every kernel operation that
// the module code calls (kernel_calls.cpp), among them every source location
// it reports and every net transfer it makes.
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

// One kernel operation as called: "name(argument, ...)" without the kiv_
// prefix, then " -> " and what it gave (the result that module code uses,
// or its output values). Records are named as the kernel knows them: a
// variable, net or task by the last part of its hierarchical name, a process
// block by its process function, an invocation as inv1, inv2, ... in the
// order created, its wait point k as inv1.wp<k>, an instance record as inst,
// array descriptors as elem16 and [0:999], a process or task table by its
// first slot ([Initial_1_0 ...]); a value by its first word pair (0x5, or
// 0x5/0x1 with unknown bits); an output argument, and a resume-point number
// that module code hands on, as _.
struct Call {
    uint64_t time;  // picoseconds
    std::string text;
};

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<LineReport> lines;
    std::vector<Transfer> transfers;
    // Every operation but the three with variadic arguments (display,
    // formatting into a register, concatenation), whose work shows in `out`.
    std::vector<Call> calls;
};

// Called after each blocking assignment of the run, with its variable
// record: a test changes the design behind the module code's back there.
using AfterAssign = std::function<void(kiv_var*)>;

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
            const std::vector<std::string>& tops, const AfterAssign& after_assign = {});

// Lays out `files` in a fresh working directory and runs `body` there, which
// returns the outcome's status (for example the program's main).
Outcome run_in_directory(const std::vector<DesignFile>& files, const std::function<int()>& body,
                         const AfterAssign& after_assign = {});

// A test's own entry among the calls of the run in progress.
void note(std::string text);

// Writes the low `width` bits of `value` into a variable, unrecorded.
void set_variable(kiv_var* var, kiv_pair value, int width);

// What the call recorder fills while a run is in progress (null between
// runs), and the test's hook.
extern Outcome* recording;
extern AfterAssign after_assign;

std::string read_file(const std::string& path);

// The lines of `source` (a path below the project's folder, as the module
// code reports it) that hold no statement, among those that `outcome`
// reports for it.
std::vector<int> reported_lines_without_statement(const Outcome& outcome,
                                                  const std::string& source);

}  // namespace design_run

#endif  // DESIGN_RUN_H
