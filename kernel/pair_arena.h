// pair_arena.h - the storage of many small pair arrays, side by side.
#ifndef KELV_PAIR_ARENA_H
#define KELV_PAIR_ARENA_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kiv.h"

namespace kelv {

// Hands out pair arrays that live as long as the arena. Small arrays taken
// one after another lie next to each other, so the values a run touches
// together (the signals of one instance, their drivers) share cache lines
// instead of each sitting in its own heap block among the names.
class PairArena {
public:
    // `count` pairs (at least 1), every bit 0.
    kiv_pair* take(uint32_t count);

private:
    static constexpr std::size_t block_pairs = 512;  // 4 KiB, a page

    std::vector<std::unique_ptr<kiv_pair[]>> blocks_;  // of block_pairs pairs each
    std::size_t used_ = block_pairs;                    // pairs taken from the last block
    std::vector<std::unique_ptr<kiv_pair[]>> large_;   // the arrays of a block of their own
};

}  // namespace kelv

#endif  // KELV_PAIR_ARENA_H
