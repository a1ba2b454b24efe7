// Writes of module code: blocking and non-blocking assignments, drivers.
#include <string>

#include "counters.h"
#include "kiv.h"
#include "processes.h"
#include "scheduler.h"
#include "signals.h"

void kiv_vlogvar_assign_value(kiv_var* var, const kiv_pair* value, int, int offset, int count)
{
    kelv::count(kelv::Counter::kernel_calls);
    if (offset < 0 || count <= 0) return;
    kelv::update(*var->signal, value, 0, static_cast<uint32_t>(offset),
                 static_cast<uint32_t>(count));
}

void kiv_vlogvar_wait_assign_value(kiv_var* var, const kiv_pair* value, int, int offset, int count,
                                   int64_t delay)
{
    kelv::count(kelv::Counter::kernel_calls);
    if (delay != 0) {
        const kelv::SourceLocation& at = kelv::current_location;
        kelv::scheduler.fail(std::string(at.path ? at.path : "?") + ":" + std::to_string(at.line) +
                             ": non-blocking assignment with a delay is not supported");
        return;
    }
    if (offset < 0 || count <= 0) return;
    kelv::scheduler.defer_update(*var->signal, value, static_cast<uint32_t>(offset),
                                 static_cast<uint32_t>(count));
}

int kiv_driver_vfirst_trans(kiv_driver* driver, int low, int high)
{
    kelv::count(kelv::Counter::kernel_calls);
    if (low < 0 || high < low) return 0;
    const auto first = static_cast<uint32_t>(low);
    kelv::update(*driver->impl->net, driver->buffer->value, first, first,
                 static_cast<uint32_t>(high) - first + 1);
    return 0;
}
