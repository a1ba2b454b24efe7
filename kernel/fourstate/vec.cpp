/*
 * Reads values at arbitrary bit positions, as clamped integers, or extended to another width. All
 * three build on the extended reads of the header, so signedness is settled there and the code
 * here handles position, range and cutting.
 */
#include "fourstate/vec.h"

#include <algorithm>
#include <limits>

namespace kelv::fourstate {

kiv_pair window(ConstVec a, int64_t bit, int64_t limit)
{
    if (bit <= -32 || bit >= limit) return kiv::zero;
    kiv_pair w;
    // Here bit is -31 to -1, so the shift stays below 32; bit -4 puts bit 0 of the operand at bit
    // 4.
    if (bit < 0) {
        const kiv_pair first = extended_pair(a, 0);
        const uint32_t shift = static_cast<uint32_t>(-bit);
        w = {first.value << shift, first.unknown << shift};
    } else {
        const uint64_t index = static_cast<uint64_t>(bit) / 32;
        const uint32_t shift = static_cast<uint32_t>(bit % 32);
        w = extended_pair(a, index);
        if (shift != 0) {
            const kiv_pair next = extended_pair(a, index + 1);
            w = {w.value >> shift | next.value << (32 - shift),
                 w.unknown >> shift | next.unknown << (32 - shift)};
        }
    }
    // Subtracting from the limit avoids the overflow that bit + 32 could cause with a huge limit.
    // For bit 16 and limit 40, the low 24 bits stay.
    if (bit > limit - 32) {
        const uint32_t mask = low_mask(static_cast<uint32_t>(limit - bit));
        w = {w.value & mask, w.unknown & mask};
    }
    return w;
}

int64_t wide_to_int(ConstVec a)
{
    const uint64_t low = extended_pair(a, 0).value | uint64_t{extended_pair(a, 1).value} << 32;
    const bool negative = is_negative(a);
    const uint32_t fill = negative ? ~0u : 0u;
    // The low 64 bits hold the number only if their sign matches and each higher pair is pure
    // extension; an unsigned value with bit 63 set fails and saturates.
    bool fits = (static_cast<int64_t>(low) < 0) == negative;
    for (uint32_t i = 2; fits && i < pairs_for(a.width); ++i)
        fits = extended_pair(a, i).value == fill;
    const int64_t value = fits ? static_cast<int64_t>(low)
                          : negative ? std::numeric_limits<int64_t>::min()
                                     : std::numeric_limits<int64_t>::max();
    return std::clamp(value, -far_beyond, far_beyond);
}

void extend(Vec r, ConstVec a)
{
    // A zero width wraps around in the subtraction and so takes the general loop, which never
    // touches an empty operand's storage.
    if (r.width - 1 < 32 && a.width - 1 < 32) {
        const kiv_pair p = extended_word(a);
        const uint32_t mask = low_mask(r.width);
        r.p[0] = {p.value & mask, p.unknown & mask};
        return;
    }
    for (uint32_t i = 0; i < pairs_for(r.width); ++i) r.p[i] = extended_pair(a, i);
    trim(r);
}

}  // namespace kelv::fourstate
