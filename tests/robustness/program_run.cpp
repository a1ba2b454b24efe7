#include "program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace robustness {

namespace {

// The shell's redirection of standard output for `out`.
std::string redirection(Stdout out)
{
    switch (out) {
    case Stdout::kept: return "";
    case Stdout::full: return " >/dev/full";
    case Stdout::closed: return " >&-";
    }
    return "";
}

}  // namespace

ProgramRun run_program(const std::string& folder, const std::string& environment, Stdout out)
{
    ProgramRun run;
    std::string err_file = (std::filesystem::temp_directory_path() / "program_err.XXXXXX").string();
    const int fd = mkstemp(err_file.data());
    if (fd < 0) return run;
    close(fd);
    const std::string command = "cd '" + folder + "' && env " + environment + " '" PROGRAM "' 2>'" +
                                err_file + "'" + redirection(out);
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.out.append(buffer, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream err(err_file, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::filesystem::remove(err_file);
    return run;
}

DesignCopy::DesignCopy()
{
    std::string name = (std::filesystem::temp_directory_path() / "program_design.XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
    folder_ = name;
    std::filesystem::create_directories(folder_ / design_folder);
    for (const auto& f : std::filesystem::directory_iterator(PROGRAM_DESIGN_DATA))
        std::filesystem::copy_file(f.path(), folder_ / design_folder / f.path().filename());
}

DesignCopy::~DesignCopy() { std::filesystem::remove_all(folder_); }

}  // namespace robustness
