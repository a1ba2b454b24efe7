// word_source.h - a connection of at most 32 bits read as one pair.
#ifndef KELV_NETLIST_WORD_SOURCE_H
#define KELV_NETLIST_WORD_SOURCE_H

#include <cstdint>
#include <vector>

#include "kiv.h"
#include "kiv_inline.h"
#include "netlist/plan.h"

namespace kelv::netlist {

// The value now of a connection of at most 32 bits, as one pair: one whole
// signal read in place, one signal bit repeated over the width, or constant
// bits and runs of signal bits.
class WordSource {
public:
    // A source of the constant 0 (an operand that a cell's kind lacks).
    WordSource() : whole_(&kiv::zero) {}
    // `storage`: the signals of the plan, by index.
    WordSource(const Connection& connection, const std::vector<kiv_signal*>& storage);

    kiv_pair read() const
    {
        if (whole_) return *whole_;
        if (repeated_) {
            const kiv_pair w = *repeated_;
            return {(0u - (w.value >> repeated_shift_ & 1u)) & mask_,
                    (0u - (w.unknown >> repeated_shift_ & 1u)) & mask_};
        }
        kiv_pair v = constant_;
        for (const Run& r : runs_) {
            const kiv_pair w = *r.pair;
            v.value |= ((w.value >> r.shift) & r.mask) << r.at;
            v.unknown |= ((w.unknown >> r.shift) & r.mask) << r.at;
        }
        return v;
    }

private:
    // A run of the connection's bits within one pair of its signal: `mask`
    // the run's bits after a shift by `shift`, placed at `at`.
    struct Run {
        const kiv_pair* pair;
        uint32_t shift;
        uint32_t mask;
        uint32_t at;
    };

    const kiv_pair* whole_ = nullptr;     // the pair of a whole signal (or of the constant 0)
    const kiv_pair* repeated_ = nullptr;  // the pair of the repeated bit,
    uint32_t repeated_shift_ = 0;         // its place there,
    uint32_t mask_ = 0;                   // and the bits of the connection
    kiv_pair constant_{0, 0};             // the constant bits
    std::vector<Run> runs_;
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_WORD_SOURCE_H
