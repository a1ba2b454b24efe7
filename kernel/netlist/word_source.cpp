/*
 * Turns a connection into either one in-place read or a gathered list of runs. The form decides:
 * constants, whole signals and windows leave gathered_ null, so read() takes the short path; the
 * other forms fill it.
 */
#include "netlist/word_source.h"

#include <algorithm>

#include "bits.h"
#include "check.h"
#include "signals.h"

namespace kelv::netlist {

WordSource::WordSource(const Connection& connection, const std::vector<kiv_signal*>& storage)
    : in_place_{nullptr, PairRead::both(low_mask(connection.width)), 0}
{
    KELV_ASSERT(connection.width <= 32);
    switch (connection.form) {
    case Form::constant: in_place_.pair = &connection.constant[0]; return;
    case Form::whole:
    case Form::window: {
        const Segment& s = connection.segments[0];
        in_place_ = {&storage[s.signal]->value[s.offset / 32], PairRead::both(low_mask(s.count)), s.offset % 32};
        return;
    }
    case Form::repeated:
    case Form::runs: break;
    }
    auto gathered = std::make_unique<Gathered>(
        Gathered{connection.form == Form::repeated, low_mask(connection.width), connection.constant[0], {}});
    for (const Segment& s : connection.segments) {
        // A run that crosses a pair boundary of its signal is two.
        const kiv_pair* pair = &storage[s.signal]->value[s.offset / 32];
        // A run of 8 bits at offset 60 gives shift 28 and count 4; the other 4 bits start at bit 0
        // of the next pair and land at s.at + 4.
        const uint32_t shift = s.offset % 32;
        const uint32_t count = std::min(s.count, 32 - shift);
        gathered->runs.push_back({{pair, PairRead::both(low_mask(count)), shift}, s.at});
        if (count < s.count)
            gathered->runs.push_back({{pair + 1, PairRead::both(low_mask(s.count - count)), 0}, s.at + count});
        // A repeated bit is read from runs[0] alone.
        if (gathered->repeated) break;
    }
    gathered_ = std::move(gathered);
}

}  // namespace kelv::netlist
