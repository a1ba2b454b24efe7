#include "pair_arena.h"

namespace kelv {

kiv_pair* PairArena::take(uint32_t count)
{
    if (count == 0) count = 1;
    // An array of a quarter block or more is a block of its own: it would
    // leave a small block's rest unused.
    if (count >= block_pairs / 4) return large_.emplace_back(std::make_unique<kiv_pair[]>(count)).get();
    if (used_ + count > block_pairs) {
        blocks_.push_back(std::make_unique<kiv_pair[]>(block_pairs));
        used_ = 0;
    }
    kiv_pair* pairs = blocks_.back().get() + used_;
    used_ += count;
    return pairs;
}

}  // namespace kelv
