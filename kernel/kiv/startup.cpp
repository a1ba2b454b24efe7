// Start-up and registration: what module code registers, and the run.
#include <string>

#include "counters.h"
#include "kiv.h"
#include "registry.h"
#include "run.h"

namespace kelv {

// The registration calls below fill this one registry, and kiv_init_design empties it. The table
// calls name no module, so order matters: a table goes to the module registered last.
Registry registry;

}  // namespace kelv

using kelv::registry;

int kiv_init_design(int, char**)
{
    // Reset before counting, so that this call itself is counted.
    kelv::reset_counters();
    kelv::count(kelv::Counter::kernel_calls);
    kelv::release_design();
    registry = {};
    return 0;
}

void kiv_register_info(void* info)
{
    kelv::count(kelv::Counter::kernel_calls);
    registry.info = info;
}

// A later call replaces the value, with no minimum taken: -12 and then -9 leaves -9.
void kiv_register_min_prec_unit(int exponent)
{
    kelv::count(kelv::Counter::kernel_calls);
    registry.precision = exponent;
}

void kiv_register_didat(const char* name, const char* path)
{
    kelv::count(kelv::Counter::kernel_calls);
    if (!name || !path) {
        registry.misuse("design data registered without a name or path");
        return;
    }
    // A name already in the list adds nothing; the first entry stays.
    for (const kelv::Registration& r : registry.modules) {
        if (r.name == name) {
            registry.misuse(std::string("module '") + name + "' registered twice");
            return;
        }
    }
    registry.modules.push_back({name, path});
}

void kiv_register_executes(const kiv_process_fn* table)
{
    kelv::count(kelv::Counter::kernel_calls);
    // back() needs a non-empty list. After modules A and B the table goes to B, replacing one set
    // before.
    if (registry.modules.empty())
        registry.misuse("process table registered before any design data");
    else
        registry.modules.back().processes = table;
}

void kiv_register_subprogram_executes(const kiv_task_fn* table)
{
    kelv::count(kelv::Counter::kernel_calls);
    if (registry.modules.empty())
        registry.misuse("task table registered before any design data");
    else
        registry.modules.back().tasks = table;
}

// The name is not looked up among the modules here, so a top may come before its module.
void kiv_register_tops(const char* name)
{
    kelv::count(kelv::Counter::kernel_calls);
    if (!name)
        registry.misuse("top-level module registered without a name");
    else
        registry.tops.emplace_back(name);
}

int kiv_run_simulation(int, char**)
{
    kelv::count(kelv::Counter::kernel_calls);
    return kelv::run_design();
}
