#include "netlist/word_source.h"

#include <algorithm>

#include "bits.h"
#include "signals.h"

namespace kelv::netlist {

WordSource::WordSource(const Connection& connection, const std::vector<kiv_signal*>& storage)
    : mask_(low_mask(connection.width)), constant_(connection.constant[0])
{
    const std::vector<Segment>& segments = connection.segments;
    if (segments.size() == 1 && segments[0].at == 0 && segments[0].offset == 0 &&
        storage[segments[0].signal]->width == connection.width) {
        whole_ = storage[segments[0].signal]->value;
        return;
    }
    const bool repeats_one_bit =
        connection.width > 1 && segments.size() == connection.width &&
        std::all_of(segments.begin(), segments.end(), [&](const Segment& s) {
            return s.count == 1 && s.signal == segments[0].signal && s.offset == segments[0].offset;
        });
    if (repeats_one_bit) {
        repeated_ = &storage[segments[0].signal]->value[segments[0].offset / 32];
        repeated_shift_ = segments[0].offset % 32;
        return;
    }
    for (const Segment& s : segments) {
        // A run that crosses a pair boundary of its signal is two.
        const kiv_pair* pair = &storage[s.signal]->value[s.offset / 32];
        const uint32_t shift = s.offset % 32;
        const uint32_t first = std::min(s.count, 32 - shift);
        runs_.push_back({pair, shift, low_mask(first), s.at});
        if (first < s.count) runs_.push_back({pair + 1, 0, low_mask(s.count - first), s.at + first});
    }
}

}  // namespace kelv::netlist
