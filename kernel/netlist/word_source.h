// word_source.h - a connection of at most 32 bits read as one pair.
#ifndef KELV_NETLIST_WORD_SOURCE_H
#define KELV_NETLIST_WORD_SOURCE_H

#include <cstdint>
#include <vector>

#include "kiv.h"
#include "kiv_inline.h"
#include "netlist/plan.h"

namespace kelv::netlist {

// The value now of a connection of at most 32 bits, as one pair, read as
// its form (Connection::form) says.
class WordSource {
public:
    // A source of the constant 0 (an operand that a cell's kind lacks).
    WordSource() : pair_(&kiv::zero) {}
    // `storage`: the signals of the plan, by index.
    WordSource(const Connection& connection, const std::vector<kiv_signal*>& storage);

    kiv_pair read() const
    {
        if (form_ == Form::whole) return *pair_;
        if (form_ == Form::window) {
            const kiv_pair w = *pair_;
            return {(w.value >> shift_) & mask_, (w.unknown >> shift_) & mask_};
        }
        if (form_ == Form::repeated) {
            const kiv_pair w = *pair_;
            return {(0u - (w.value >> shift_ & 1u)) & mask_, (0u - (w.unknown >> shift_ & 1u)) & mask_};
        }
        kiv_pair v = constant_;
        for (const Run& r : runs_) {
            const kiv_pair p = *r.pair;
            v.value |= ((p.value >> r.shift) & r.mask) << r.at;
            v.unknown |= ((p.unknown >> r.shift) & r.mask) << r.at;
        }
        return v;
    }

private:
    // whole: *pair_; window: the bits of `mask_` of *pair_ after a shift by
    // `shift_`; repeated: bit `shift_` of *pair_ over the bits of `mask_`;
    // runs: `constant_` and `runs_`.

    // A run of the connection's bits within one pair of its signal: `mask`
    // the run's bits after a shift by `shift`, placed at `at`.
    struct Run {
        const kiv_pair* pair;
        uint32_t shift;
        uint32_t mask;
        uint32_t at;
    };

    const kiv_pair* pair_ = nullptr;
    Form form_ = Form::whole;
    uint32_t shift_ = 0;
    uint32_t mask_ = 0;
    kiv_pair constant_{0, 0};
    std::vector<Run> runs_;
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_WORD_SOURCE_H
