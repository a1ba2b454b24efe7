#include "netlist/word_source.h"

#include <algorithm>

#include "bits.h"
#include "check.h"
#include "signals.h"

namespace kelv::netlist {

WordSource::WordSource(const Connection& connection, const std::vector<kiv_signal*>& storage)
    : form_(connection.form), mask_(low_mask(connection.width)), constant_(connection.constant[0])
{
    KELV_ASSERT(connection.width <= 32);
    const std::vector<Segment>& segments = connection.segments;
    switch (form_) {
    case Form::whole:
    case Form::window:
    case Form::repeated: {
        const Segment& s = segments[0];
        pair_ = &storage[s.signal]->value[s.offset / 32];
        shift_ = s.offset % 32;
        if (form_ == Form::window) mask_ = low_mask(s.count);
        return;
    }
    case Form::runs:
        for (const Segment& s : segments) {
            // A run that crosses a pair boundary of its signal is two.
            const kiv_pair* pair = &storage[s.signal]->value[s.offset / 32];
            const uint32_t shift = s.offset % 32;
            const uint32_t count = std::min(s.count, 32 - shift);
            runs_.push_back({pair, shift, low_mask(count), s.at});
            if (count < s.count) runs_.push_back({pair + 1, 0, low_mask(s.count - count), s.at + count});
        }
        return;
    }
}

}  // namespace kelv::netlist
