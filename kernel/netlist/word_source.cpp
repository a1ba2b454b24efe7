/*
 * Turns a connection into pointers into the signals' value pairs and picks the simplest form that
 * read() can use. The pointers are kept, so the storage must outlive the source and stay in place.
 */
#include "netlist/word_source.h"

#include <algorithm>

#include "bits.h"
#include "signals.h"

namespace kelv::netlist {

WordSource::WordSource(const Connection& connection, const std::vector<kiv_signal*>& storage)
    : form_(Form::runs), mask_(low_mask(connection.width)), constant_(connection.constant[0])
{
    const std::vector<Segment>& segments = connection.segments;
    for (const Segment& s : segments) {
        // A run that crosses a pair boundary of its signal is two.
        const kiv_pair* pair = &storage[s.signal]->value[s.offset / 32];
        // Offset 30 with count 5 becomes 2 bits at shift 30 of the first pair and 3 bits at shift
        // 0 of the next, the latter placed at s.at + 2.
        const uint32_t shift = s.offset % 32;
        const uint32_t count = std::min(s.count, 32 - shift);
        runs_.push_back({pair, shift, low_mask(count), s.at});
        if (count < s.count) runs_.push_back({pair + 1, 0, low_mask(s.count - count), s.at + count});
    }
    if (runs_.empty()) return;
    const Run& first = runs_[0];
    const bool one_signal = segments.size() == 1 && segments[0].count == connection.width;
    if (one_signal && segments[0].offset == 0 && storage[segments[0].signal]->width == connection.width) {
        form_ = Form::whole;
    } else if (runs_.size() == 1 && first.at == 0 && constant_.value == 0 && constant_.unknown == 0) {
        form_ = Form::window;
    } else if (connection.width > 1 && segments.size() == connection.width &&
               std::all_of(segments.begin(), segments.end(), [&](const Segment& s) {
                   return s.count == 1 && s.signal == segments[0].signal && s.offset == segments[0].offset;
               })) {
        form_ = Form::repeated;
    } else {
        return;
    }
    pair_ = first.pair;
    shift_ = first.shift;
    // The run may be narrower than the connection: 5 signal bits below 3 constant 0 bits give mask
    // 0x1f, and the upper bits read as 0.
    if (form_ == Form::window) mask_ = first.mask;
    runs_.clear();
}

}  // namespace kelv::netlist
