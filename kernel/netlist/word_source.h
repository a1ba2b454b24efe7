// word_source.h - a connection of at most 32 bits read as one pair.
#ifndef KELV_NETLIST_WORD_SOURCE_H
#define KELV_NETLIST_WORD_SOURCE_H

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "kiv.h"
#include "kiv_pair_rules.h"
#include "netlist/plan.h"

namespace kelv::netlist {

// A read of one pair in place: the bits of `mask` of `*pair` after a shift
// by `shift`. Both words go at once: the bits lie within the pair, so no bit
// of the unknown word reaches the value word's mask.
struct PairRead {
    const kiv_pair* pair;
    uint64_t mask;  // of both words: the value word low, the unknown word high
    uint32_t shift;

    static_assert(std::endian::native == std::endian::little && sizeof(kiv_pair) == sizeof(uint64_t));
    static constexpr uint64_t both(uint32_t mask) { return uint64_t{mask} << 32 | mask; }

    [[gnu::always_inline]] kiv_pair read() const
    {
        return std::bit_cast<kiv_pair>((std::bit_cast<uint64_t>(*pair) >> shift) & mask);
    }
};

// The value now of a connection of at most 32 bits, as one pair. A whole
// signal, a window and constant bits (Connection::form) are read in place
// (the pair of a constant is the plan's); a repeated bit, and constant bits
// and runs, are gathered.
class WordSource {
public:
    // A source of the constant 0 (an operand that a cell's kind lacks).
    WordSource() : in_place_{&kiv::zero, PairRead::both(~0u), 0} {}
    // `storage`: the signals of the plan, by index. The source reads the
    // plan's constants: the plan outlives it.
    WordSource(const Connection& connection, const std::vector<kiv_signal*>& storage);

    [[gnu::always_inline]] kiv_pair read() const
    {
        if (gathered_) [[unlikely]]
            return gathered_->read();
        return in_place_.read();
    }

    // How the source is read when it is read in place; null when it gathers.
    const PairRead* in_place() const { return gathered_ ? nullptr : &in_place_; }

private:
    // A run of the connection's bits within one pair of its signal: read as
    // `in_place`, placed at `at`.
    struct Run {
        PairRead in_place;
        uint32_t at;
    };

    // A repeated bit: the bit of `runs[0]` over the bits of `mask`; else
    // `constant` and `runs`.
    struct Gathered {
        bool repeated;
        uint32_t mask;
        kiv_pair constant;
        std::vector<Run> runs;

        kiv_pair read() const
        {
            if (repeated) {
                const kiv_pair bit = runs[0].in_place.read();
                return {(0u - bit.value) & mask, (0u - bit.unknown) & mask};
            }
            // Both words at once, as PairRead: a run placed at `at` stays
            // within its word.
            uint64_t v = std::bit_cast<uint64_t>(constant);
            for (const Run& r : runs) v |= std::bit_cast<uint64_t>(r.in_place.read()) << r.at;
            return std::bit_cast<kiv_pair>(v);
        }
    };

    PairRead in_place_;
    std::unique_ptr<const Gathered> gathered_;  // null: read in place
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_WORD_SOURCE_H
