#include "design_reader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "design.h"
#include "design_error.h"
#include "document.h"
#include "elaborate.h"
#include "registry.h"
#include "scheduler.h"

namespace fuzz {

namespace {

void no_process(kiv_instance*) {}
int32_t no_task(kiv_instance*, kiv_invocation*) { return 0; }

std::string file_content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The registration name that design data gives itself, or "" for none.
std::string declared_name(const std::string& text)
{
    try {
        const kelv::JsonDocument doc = kelv::parse_document(input_file, text);
        const kelv::JsonValue* const name = doc.root().find("name");
        return name && name->is_string() ? std::string(name->string()) : "";
    } catch (const kelv::DesignDataError&) {
        return "";  // reading it as the module fails the same way
    }
}

}  // namespace

ProgramDesign::ProgramDesign(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".didat") paths.push_back(entry.path().string());
    // Directory iteration has no fixed order; sorting gives the modules the same slots on every
    // machine.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        std::string text = file_content(path);
        // Braced initialisers are evaluated left to right, so the name is read before the text is
        // moved away.
        files_.push_back({path, declared_name(text), std::move(text)});
        modules_.push_back(kelv::read_module_text(path, files_.back().text, files_.back().name));
    }
}

std::string ProgramDesign::elaborate_with(const std::string& text)
{
    const std::string top = declared_name(text);
    // Equals files_.size() when no program module has the input's name.
    const std::size_t slot = static_cast<std::size_t>(
        std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == top; }) -
        files_.begin());

    kelv::Registry registry;
    for (const File& f : files_) registry.modules.push_back({f.name, f.path});
    registry.tops.push_back(top);
    // The design borrows the program's modules, read once, and gives them
    // back at the end; the input takes the slot of the module it replaces,
    // or goes last.
    kelv::Design design;
    design.modules = std::move(modules_);
    kelv::ModuleData input;
    bool placed = false;
    std::string message;
    try {
        input = kelv::read_module_text(input_file, text, top);
        if (slot < files_.size()) {
            // After the swap `input` holds the displaced program module, ready to be swapped back.
            std::swap(design.modules[slot], input);
            registry.modules[slot].path = input_file;
        } else {
            design.modules.push_back(std::move(input));
            registry.modules.push_back({top, input_file});
        }
        // Set only once the list has changed: if reading the input throws, there is nothing to
        // undo below.
        placed = true;

        // Module code that does nothing, as many slots as each module has.
        std::size_t processes = 0, tasks = 0;
        // One table serves all modules, so it must be as long as the largest count among them.
        for (const kelv::ModuleData& m : design.modules) {
            processes = std::max(processes, m.processes);
            tasks = std::max(tasks, m.tasks);
        }
        const std::vector<kiv_process_fn> process_table(processes, no_process);
        const std::vector<kiv_task_fn> task_table(tasks, no_task);
        for (std::size_t i = 0; i < design.modules.size(); ++i) {
            // Modules without processes or tasks keep no table, since a table without items is
            // itself a registration error.
            if (design.modules[i].processes) registry.modules[i].processes = process_table.data();
            if (design.modules[i].tasks) registry.modules[i].tasks = task_table.data();
        }
        kelv::elaborate(design, registry);
        kelv::scheduler.run();  // time 0: the processes do nothing, the netlists settle
    } catch (const std::exception& e) {
        message = e.what();
    }
    kelv::scheduler.reset();

    if (placed && slot < files_.size())
        std::swap(design.modules[slot], input);
    else if (placed)
        design.modules.pop_back();
    modules_ = std::move(design.modules);
    return message;
}

bool ProgramDesign::is_proper_error(const std::string& message) const
{
    // A few quoted pieces of input, each at most 256 bytes shown as \xNN.
    constexpr std::size_t longest = 4096;
    if (message.size() > longest ||
        std::any_of(message.begin(), message.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u >= 0x7f;
        }))
        return false;
    const auto begins_with = [&](const std::string& file) {
        return message.compare(0, file.size() + 2, file + ": ") == 0;
    };
    return begins_with(input_file) ||
           std::any_of(files_.begin(), files_.end(), [&](const File& f) { return begins_with(f.path); });
}

}  // namespace fuzz
