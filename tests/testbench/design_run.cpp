/*
 * Runs a test body in a temporary working directory that holds its design data, with standard
 * output and error sent to files, and returns what happened as an Outcome. While the body runs,
 * the shared pointer `recording` leads to that Outcome and `after_assign` holds the test's hook,
 * so there can be only one run at a time. A full kernel run is such a body, which initialises the
 * design, registers modules and tops, and simulates. The last function checks the recorded source
 * locations against the source text.
 */
#include "design_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "layout_digest.h"

namespace fs = std::filesystem;

namespace design_run {

Outcome* recording = nullptr;
AfterAssign after_assign;

namespace {

// Standard output or error sent to a file while it lives.
class Redirect {
public:
    Redirect(int fd, const fs::path& file) : fd_(fd), saved_(dup(fd))
    {
        // Text still buffered belongs to the old target, so it is written out before the
        // descriptor changes.
        std::fflush(nullptr);
        const int target = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (target < 0 || saved_ < 0)
            throw std::runtime_error("cannot redirect to " + file.string());
        dup2(target, fd_);
        close(target);
    }
    ~Redirect()
    {
        // Without this flush, the last buffered text of the run would go to the restored
        // descriptor and be missing from the file.
        std::fflush(nullptr);
        dup2(saved_, fd_);
        close(saved_);
    }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

private:
    int fd_;
    int saved_;
};

// A fresh working directory for one run, removed afterwards.
class RunDirectory {
public:
    RunDirectory() : previous_(fs::current_path())
    {
        std::string name = (fs::temp_directory_path() / "testbench.XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
        path_ = name;
        fs::current_path(path_);
    }
    ~RunDirectory()
    {
        // The process leaves the directory before it is removed.
        fs::current_path(previous_);
        fs::remove_all(path_);
    }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path previous_;
    fs::path path_;
};

// A reported line must hold a statement: not a comment, an end or else, a
// task header or a declaration (a net declaration with an assignment is a
// statement of its own).
bool holds_statement(const std::string& text)
{
    std::istringstream words(text);
    std::string first;
    if (!(words >> first) || first.rfind("//", 0) == 0) return false;
    static const std::set<std::string> never{"end",  "else",  "endtask", "endmodule",
                                             "task", "input", "module"};
    static const std::set<std::string> declarations{"reg", "wire", "integer"};
    // Only the first word, split at white space, decides: "end" is refused, "wire a;" too, but
    // "wire a = b;" passes.
    if (never.contains(first)) return false;
    return !declarations.contains(first) || text.find('=') != std::string::npos;
}

}  // namespace

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Outcome run_in_directory(const std::vector<DesignFile>& files, const std::function<int()>& body,
                         const AfterAssign& hook)
{
    Outcome outcome;
    // Made before the relative path below is used, since it changes the current directory.
    RunDirectory dir;
    const fs::path work = "vemo/brakel_test_vemo_beh.exe.sim/work";
    fs::create_directories(work);
    for (const DesignFile& f : files) {
        // "work_m_1" gives the file m_1.didat. The prefix is cut by length, not checked.
        const std::string stem = f.registration_name.substr(std::string("work_").size());
        const fs::path file = work / (stem + ".didat");
        // The temporary stream closes at the end of the statement, so the data is written before
        // the body reads it.
        std::ofstream(file) << kelv::stamp_layout_digest(file.string(), f.json);
    }

    recording = &outcome;
    after_assign = hook;
    {
        // The inner scope ends both redirections, and so flushes them, before the files are read
        // back.
        Redirect out(1, dir.path() / "stdout");
        Redirect err(2, dir.path() / "stderr");
        outcome.status = body();
    }
    recording = nullptr;
    after_assign = nullptr;
    outcome.out = read_file((dir.path() / "stdout").string());
    outcome.err = read_file((dir.path() / "stderr").string());
    return outcome;
}

Outcome run(const std::vector<DesignFile>& files, const std::function<void()>& register_modules,
            const std::vector<std::string>& tops, const AfterAssign& hook)
{
    return run_in_directory(
        files,
        [&] {
            char program[] = "testbench_tests";
            char* argv[] = {program, nullptr};
            kiv_init_design(1, argv);
            kiv_register_min_prec_unit(-12);
            register_modules();
            for (const std::string& top : tops) kiv_register_tops(top.c_str());
            return kiv_run_simulation(1, argv);
        },
        hook);
}

std::vector<int> reported_lines_without_statement(const Outcome& outcome, const std::string& source)
{
    std::vector<std::string> text;
    std::istringstream in(read_file(std::string(PROJECT_SOURCE_DIR) + "/" + source));
    for (std::string l; std::getline(in, l);) text.push_back(l);

    std::set<int> bad;
    // Reported lines count from 1. One outside the file is bad as well, and the set returns each
    // bad line once, in ascending order.
    for (const auto& r : outcome.lines)
        if (source == r.path && (r.line < 1 || r.line > static_cast<int>(text.size()) ||
                                 !holds_statement(text[r.line - 1])))
            bad.insert(r.line);
    return {bad.begin(), bad.end()};
}

}  // namespace design_run
