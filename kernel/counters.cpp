/*
 * Holds the array that count() increments, clears it, and prints one note per counter when
 * counting is compiled in.
 */
#include "counters.h"

#include <iterator>
#include <string>

#include "notes.h"

namespace kelv {

uint64_t counter_values[static_cast<int>(Counter::count_)];

void reset_counters()
{
    for (uint64_t& value : counter_values) value = 0;
}

void note_counters()
{
    if constexpr (counters_enabled) {
        static constexpr const char* names[] = {"time steps", "activations", "kernel calls",
                                                "cell evaluations", "signal updates"};
        // Catches a missing name but not a wrong order: names[i] must describe the enumerator with
        // value i.
        static_assert(std::size(names) == static_cast<std::size_t>(Counter::count_));
        for (std::size_t i = 0; i < std::size(names); ++i)
            note(std::string("counter ") + names[i] + ": " + std::to_string(counter_values[i]));
    }
}

}  // namespace kelv
