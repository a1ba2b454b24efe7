/*
 * Forks a child that runs PROGRAM in a chosen folder under time and memory bounds, and gathers its
 * exit status or ending signal and both output streams. Standard output comes back through a pipe
 * that the parent drains to its end. Standard error goes to a temporary file that is read once the
 * child is gone, so neither stream can block the other. The design-data copy gives a test a
 * private folder that it can edit and then pass as the folder of a run.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace robustness {

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

// This process's environment with each "NAME=value" of `additions` in place
// of NAME, and the RSS limit in ASAN_OPTIONS in a sanitizer build.
std::vector<std::string> environment_with(const std::string& additions, std::size_t megabytes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    const auto set = [&](const std::string& entry) {
        // The name keeps its '=', so setting "A=1" replaces "A=0" but leaves "AB=0" alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
        env.push_back(entry);
    };
    std::istringstream words(additions);
    for (std::string entry; words >> entry;) set(entry);
    if (address_sanitizer) {
        const char* options = std::getenv("ASAN_OPTIONS");
        set(std::string("ASAN_OPTIONS=") + (options ? options : "") + ":hard_rss_limit_mb=" +
            std::to_string(megabytes));
    }
    return env;
}

std::string file_content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool caps_address_space()
{
    return !address_sanitizer;
}

ProgramRun run_program(const std::string& folder, const std::string& environment, Stdout out_to,
                       const RunLimits& limits)
{
    ProgramRun run;
    std::string err_file = (fs::temp_directory_path() / "program_err.XXXXXX").string();
    // mkstemp fills in the X's in place, so err_file then holds the real name for the later read
    // and removal.
    const int err = mkstemp(err_file.data());
    int out[2];
    if (err < 0 || pipe(out) != 0) return run;

    // Everything the child needs is made before fork: after it, the child
    // only sets itself up and runs the program.
    std::vector<std::string> env = environment_with(environment, limits.megabytes);
    std::vector<char*> envp;
    // The pointers lead into the strings of env, which must stay unchanged until execve.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = PROGRAM;
    char* argv[] = {program, nullptr};
    // Shifting by 20 turns megabytes into bytes: 1024 becomes 1073741824.
    const rlimit cap{limits.megabytes << 20, limits.megabytes << 20};

    const pid_t child = fork();
    if (child == 0) {
        const int stdout_fd = out_to == Stdout::full ? open("/dev/full", O_WRONLY) : out[1];
        // Status 126 tells of a failed setup, 127 below of a program that could not be started.
        if (stdout_fd < 0 || dup2(stdout_fd, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
            chdir(folder.c_str()) != 0 || (!address_sanitizer && setrlimit(RLIMIT_AS, &cap) != 0))
            _exit(126);
        if (out_to == Stdout::closed) close(STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        close(err);
        // A pending alarm survives execve, so it bounds the program itself.
        alarm(limits.seconds);
        execve(program, argv, envp.data());
        _exit(127);
    }
    // While the parent holds a write end, read never reports the end of the pipe and the loop
    // below would hang.
    close(out[1]);
    close(err);
    if (child > 0) {
        char buffer[4096];
        // Drained before waitpid: a child blocked on a full pipe would never exit.
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, n);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    close(out[0]);
    run.err = file_content(err_file);
    fs::remove(err_file);
    return run;
}

DesignCopy::DesignCopy()
{
    std::string name = (fs::temp_directory_path() / "design_copy.XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder for the design data");
    folder_ = name;
    fs::create_directories(folder_ / design_folder);
    for (const auto& f : fs::directory_iterator(PROGRAM_DESIGN_DATA))
        fs::copy_file(f.path(), folder_ / design_folder / f.path().filename());
}

DesignCopy::~DesignCopy()
{
    fs::remove_all(folder_);
}

}  // namespace robustness
