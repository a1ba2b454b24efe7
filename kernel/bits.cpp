/*
 * Copies bit ranges between four-state values, whole pairs as bytes where both ranges start on a
 * pair boundary and one destination pair at a time for the rest, and fills values with x.
 */
#include "bits.h"

#include <algorithm>
#include <cstring>

namespace kelv {

bool copy_bits(kiv_pair* dst, uint32_t dst_bit, const kiv_pair* src, uint32_t src_bit,
               uint32_t count)
{
    bool changed = false;
    if (dst_bit % 32 == 0 && src_bit % 32 == 0 && count >= 32) {
        // Both at a pair boundary: whole pairs first, as bytes.
        const std::size_t bytes = count / 32 * sizeof(kiv_pair);
        kiv_pair* to = dst + dst_bit / 32;
        const kiv_pair* from = src + src_bit / 32;
        if (std::memcmp(to, from, bytes) != 0) {
            std::memmove(to, from, bytes);
            changed = true;
        }
        dst_bit += count / 32 * 32;
        src_bit += count / 32 * 32;
        count %= 32;
    }
    while (count != 0) {
        kiv_pair& to = dst[dst_bit / 32];
        const uint32_t shift = dst_bit % 32;
        // A step ends at the destination pair's upper edge: dst_bit 40 with count 30 gives shift
        // 8, so n is 24 and the last 6 bits go to the next pair.
        const uint32_t n = count < 32 - shift ? count : 32 - shift;
        const uint32_t mask = low_mask(n) << shift;
        const kiv_pair from = bits_at(src, src_bit, n);
        const kiv_pair now{(to.value & ~mask) | (from.value << shift),
                           (to.unknown & ~mask) | (from.unknown << shift)};
        changed |= now.value != to.value || now.unknown != to.unknown;
        to = now;
        dst_bit += n;
        src_bit += n;
        count -= n;
    }
    return changed;
}

void fill_x(kiv_pair* dst, uint32_t width)
{
    const uint32_t pairs = pairs_for(width);
    // With width 0, pairs - 1 below would wrap around to a huge count.
    if (pairs == 0) return;
    std::fill_n(dst, pairs - 1, kiv_pair{~0u, ~0u});
    const uint32_t top = low_mask(width - 32 * (pairs - 1));
    dst[pairs - 1] = {top, top};
}

}  // namespace kelv
