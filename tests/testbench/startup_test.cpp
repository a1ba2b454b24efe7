// The program's start-up: what main hands to the kernel, in which order, and
// that it returns the run's result. main is compiled into this test program
// as program_main.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recorded_calls.h"
#include "registry.h"

int program_main(int argc, char** argv);

namespace {

std::string didat(const std::string& numbers)
{
    return "register_didat(work_m_" + numbers + ", vemo/brakel_test_vemo_beh.exe.sim/work/m_" +
           numbers + ".didat)";
}

std::string tops(const std::string& numbers) { return "register_tops(work_m_" + numbers + ")"; }

TEST(StartUp, MainRegistersTheModulesThenTheTopsAndReturnsTheRunsResult)
{
    char program[] = "brakel_test_vemo_beh", option[] = "--no-such-option", word[] = "x";
    char* argv[] = {program, option, word, nullptr};
    // No design data in the run's folder: the run fails, with status 1.
    const auto run = design_run::run_in_directory({}, [&] { return program_main(3, argv); });

    const std::string command_line = "3, [brakel_test_vemo_beh, --no-such-option, x]";
    const std::vector<std::string> expected{
        "init_design(" + command_line + ")",
        "register_info(address)",
        "register_min_prec_unit(-12)",
        didat("00000000001385043734_3935653896"),
        "register_executes([Initial_62_0 ...])",
        didat("00000000000930859154_2725559894"),
        didat("00000000000013771851_3566469229"),
        didat("00000000002676194604_0592816393"),
        "register_executes([Initial_1_0 ...])",
        "register_subprogram_executes([sp_drive_instruction ...])",
        didat("00000000007702519863_3168402957"),
        "register_executes([NetDecl_17_0 ...])",
        tops("00000000002676194604_0592816393"),
        tops("00000000007702519863_3168402957"),
        "run_simulation(" + command_line + ") -> 1",
    };
    std::vector<std::string> calls;
    for (const design_run::Call& c : run.calls) calls.push_back(c.text);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(run.status, 1);

    // The kernel holds what was registered until the next start: the
    // information record is still all zero.
    const auto* info = static_cast<const unsigned char*>(kelv::registry.info);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(std::all_of(info, info + 16, [](unsigned char b) { return b == 0; }));
}

}  // namespace
