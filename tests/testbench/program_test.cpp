// The program itself, run from a folder of its own with the design data it
// finds there.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

TEST(Program, WithAUnitThatNeverAnswersEndsAtTheTimeoutOfInstruction0)
{
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    const fs::path work = folder.path / "vemo/brakel_test_vemo_beh.exe.sim/work";
    fs::create_directories(work);
    for (const auto& f : fs::directory_iterator(PROGRAM_DESIGN_DATA))
        fs::copy_file(f.path(), work / f.path().filename());
    fs::copy_file(SILENT_UNIT_DESIGN, work / "m_00000000000013771851_3566469229.didat",
                  fs::copy_options::overwrite_existing);

    const ProgramRun run = run_program(folder.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "[TIMEOUT]Test 0 timedout after 2000cc\n"
              "failed_test_header = {16'h3};\n"
              "failed_test_payload = { 0  ,16'h73 ,16'h69 ,16'hc6};\n");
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
