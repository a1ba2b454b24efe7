// The run: read the design data, elaborate, simulate.
#include "run.h"

#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "counters.h"
#include "design.h"
#include "elaborate.h"
#include "notes.h"
#include "output.h"
#include "registry.h"
#include "scheduler.h"

namespace kelv {

namespace {

// Outlives run_design once prepare has succeeded, until release_design or the next run drops it.
std::unique_ptr<Design> current;

// Picoseconds per unit of a time precision of 10^exponent seconds.
uint64_t picoseconds_per_unit(int exponent)
{
    if (exponent < -12 || exponent > 0)
        throw std::runtime_error("time precision 10^" + std::to_string(exponent) +
                                 " s is not supported (10^-12 to 10^0 s)");
    // One factor of ten per step up from -12: exponent -9 takes three steps and gives 1000.
    uint64_t scale = 1;
    for (int e = -12; e < exponent; ++e) scale *= 10;
    return scale;
}

std::string time_text(uint64_t time) { return std::to_string(time) + " ps"; }

void prepare()
{
    // A registration misuse ends the run before any module data is read.
    if (!registry.error.empty()) throw std::runtime_error(registry.error);
    scheduler.set_delay_scale(picoseconds_per_unit(registry.precision));
    for (const Registration& r : registry.modules)
        current->modules.push_back(read_module_data(r.path, r.name));
    elaborate(*current, registry);
}

}  // namespace

void release_design()
{
    // The scheduler and current_location are cleared while the design still exists.
    scheduler.reset();
    current_location = {};
    current.reset();
}

int run_design()
{
    // Drops what an earlier run in this process left behind.
    release_design();
    current = std::make_unique<Design>();
    hold_closed_output();
    try {
        prepare();
    } catch (const std::exception& e) {
        note(e.what());
        // A failed start leaves no design behind.
        release_design();
        return 1;
    }

    note("simulation of " + std::to_string(current->instances.size()) + " instances starts");
    int status = scheduler.run();
    // Flushed before the closing notes, so the report goes out first; the error is kept until the
    // status is settled below.
    const int output_error = flush_output();
    if (const auto& finish = scheduler.finish_request()) {
        // A finish request without a path leaves out the place, and only the time is noted.
        const std::string where = finish->where.path ? std::string(finish->where.path) + ":" +
                                                           std::to_string(finish->where.line) + ", "
                                                     : std::string();
        note("finish requested at " + where + "time " + time_text(finish->time));
    }
    note("simulation ends at time " + time_text(scheduler.now()));
    note_counters();
    if (output_error != 0) {
        note(std::string("cannot write the report to standard output: ") + std::strerror(output_error));
        // A lost report fails the run whatever the scheduler returned.
        status = 1;
    }
    return status;
}

}  // namespace kelv
