// counters.h - the kernel's own activity counters, for measuring a run.
//
// Compiled in only with KELV_COUNTERS (the CMake option of the same name);
// otherwise every count() is empty and nothing is printed.
#ifndef KELV_COUNTERS_H
#define KELV_COUNTERS_H

#include <cstdint>

namespace kelv {

enum class Counter : uint8_t {
    time_steps,        // simulation times at which something ran
    activations,       // work run by the active region (processes, netlist evaluations)
    kernel_calls,      // calls of the kiv_ operations
    cell_evaluations,  // netlist cells evaluated
    signal_updates,    // writes through update() that changed a signal
    count_
};

#ifdef KELV_COUNTERS
inline constexpr bool counters_enabled = true;
#else
inline constexpr bool counters_enabled = false;
#endif

extern uint64_t counter_values[static_cast<int>(Counter::count_)];

inline void count(Counter counter)
{
    if constexpr (counters_enabled) ++counter_values[static_cast<int>(counter)];
}

// Clears the counters (at the start of a run).
void reset_counters();

// One kernel note per counter on standard error; nothing without KELV_COUNTERS.
void note_counters();

}  // namespace kelv

#endif  // KELV_COUNTERS_H
