// The program itself, run from a folder of its own with the design data it
// finds there.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "design_run.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs the program with no arguments in `folder`.
ProgramRun run_program(const fs::path& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || !freopen("stdout", "w", stdout) ||
            !freopen("stderr", "w", stderr))
            _exit(126);
        execl(PROGRAM, PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = design_run::read_file((folder / "stdout").string());
    run.err = design_run::read_file((folder / "stderr").string());
    return run;
}

// A fresh folder, removed afterwards.
struct Folder {
    fs::path path;
    Folder()
    {
        std::string name = (fs::temp_directory_path() / "program.XXXXXX").string();
        if (mkdtemp(name.data())) path = name;
    }
    ~Folder() { fs::remove_all(path); }
};

// The program's design data in `folder`, with `replacement` in place of the
// design data file `didat`.
void lay_out_design_data(const fs::path& folder, const std::string& didat,
                         const fs::path& replacement)
{
    const fs::path work = folder / "vemo/brakel_test_vemo_beh.exe.sim/work";
    fs::create_directories(work);
    for (const auto& f : fs::directory_iterator(PROGRAM_DESIGN_DATA))
        fs::copy_file(f.path(), work / f.path().filename());
    fs::copy_file(replacement, work / didat, fs::copy_options::overwrite_existing);
}

TEST(Program, WithAUnitThatNeverAnswersEndsAtTheTimeoutOfInstruction0)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    lay_out_design_data(folder.path, "m_00000000000013771851_3566469229.didat",
                        SILENT_UNIT_DESIGN);

    const ProgramRun run = run_program(folder.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "[TIMEOUT]Test 0 timedout after 2000cc\n"
              "failed_test_header = {16'h3};\n"
              "failed_test_payload = { 0  ,16'h73 ,16'h69 ,16'hc6};\n");
}

// A core whose xor sets bit 7 of every combination: the checks must catch
// each xor result that differs, report it with the instruction's re-run text
// and pass everything else.
TEST(Program, WithAFaultyCoreReportsTheInstructionsItBreaks)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    lay_out_design_data(folder.path, "m_00000000000930859154_2725559894.didat",
                        FAULTY_CORE_DESIGN);

    const ProgramRun run = run_program(folder.path);
    EXPECT_EQ(run.status, 0);
    // Instruction 300: xor of 0x04, 0x6c and 0x1d is 0x75; the fault gives 0xf5.
    EXPECT_NE(run.out.find("[TEST PASSED] Instruction 299 was checked correctly\n"
                           "Mismatch expected payload 0x75, received payload 0xf5\n"
                           "[TEST FAILED] Check failed for instruction 300 Rerun with:\n"
                           "failed_test_header = {16'h303};\n"
                           "failed_test_payload = { 0  ,16'h4 ,16'h6c ,16'h1d};\n"
                           "[TEST PASSED] Instruction 301 was checked correctly\n"),
              std::string::npos);

    int passed = 0, failed = 0, mismatches = 0;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        int index = -1;
        if (std::sscanf(line.c_str(), "[TEST PASSED] Instruction %d", &index) == 1) ++passed;
        if (std::sscanf(line.c_str(), "[TEST FAILED] Check failed for instruction %d",
                        &index) == 1) {
            ++failed;
            EXPECT_GE(index, 300) << line;  // only xor instructions break
            EXPECT_LE(index, 399) << line;
        }
        if (line.rfind("Mismatch expected header", 0) == 0) ADD_FAILURE() << line;
        if (line.rfind("Mismatch expected payload", 0) == 0) ++mismatches;
    }
    EXPECT_GT(failed, 0);
    EXPECT_EQ(passed + failed, 1000);
    EXPECT_EQ(mismatches, failed);
    EXPECT_NE(run.out.find("Passing rate: " + std::to_string(passed) + "/1000\n"),
              std::string::npos);
}

TEST(Program, WithoutDesignDataFailsAndNamesTheFile)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const ProgramRun run = run_program(folder.path);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(".didat"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
}

}  // namespace
