// A report that cannot reach standard output is never a success: the program
// says so in one line on standard error, with the system's reason, and exits
// with status 1. The normal run still exits with 0.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>

#include "program_run.h"

namespace {

using robustness::Stdout;

const std::string lost = "kelvengine: cannot write the report to standard output: ";

// The lines of `err` that tell of a lost report, each with its line end.
std::string lost_report_lines(const std::string& err)
{
    std::istringstream in(err);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (line.find("report") != std::string::npos) lines += line + "\n";
    return lines;
}

TEST(Program, ALostReportFailsTheRunAndSaysWhy)
{
    struct Case {
        const char* what;
        Stdout out;
        int status;
        std::string told;  // on standard error about the report
        std::string report_end;
    };
    const Case cases[] = {
        {"standard output to /dev/full", Stdout::full, 1, lost + std::strerror(ENOSPC) + "\n", ""},
        {"standard output closed", Stdout::closed, 1, lost + std::strerror(EBADF) + "\n", ""},
        {"standard output kept", Stdout::kept, 0, "", "\nPassing rate: 1000/1000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const robustness::ProgramRun run = robustness::run_program(PROGRAM_DIR, "", c.out);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(lost_report_lines(run.err), c.told) << run.err;
        // The line comes last, after the notes of the run.
        EXPECT_TRUE(run.err.ends_with(c.told)) << run.err;
        EXPECT_TRUE(run.out.ends_with(c.report_end));
    }
}

}  // namespace
