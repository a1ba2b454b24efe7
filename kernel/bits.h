// bits.h - bit-range copies between four-state values.
#ifndef KELV_BITS_H
#define KELV_BITS_H

#include <cstdint>

#include "check.h"
#include "kiv.h"
#include "kiv_pair_rules.h"

namespace kelv {

// Word pairs needed for `width` bits.
inline constexpr uint32_t pairs_for(uint32_t width) { return (width + 31) / 32; }

// Mask of the low `n` bits, n from 0 to 32 (the interface's rule).
using kiv::low_mask;

// The `n` (1 to 32) bits of `v` from bit `bit` up, in the low bits of one
// pair. Reads the next pair only when the bits reach into it.
inline kiv_pair bits_at(const kiv_pair* v, uint32_t bit, uint32_t n)
{
    KELV_ASSERT(n - 1 < 32);
    const uint32_t index = bit / 32;
    const uint32_t shift = bit % 32;
    kiv_pair w{v[index].value >> shift, v[index].unknown >> shift};
    if (shift != 0 && n > 32 - shift) {
        w.value |= v[index + 1].value << (32 - shift);
        w.unknown |= v[index + 1].unknown << (32 - shift);
    }
    const uint32_t mask = low_mask(n);
    return {w.value & mask, w.unknown & mask};
}

// Whether the bits of the `width`-bit value `v` above its width are 0 in
// both words, as in every value the kernel stores or is handed.
inline bool upper_bits_clear(const kiv_pair* v, uint32_t width)
{
    if (width % 32 == 0) return true;
    const kiv_pair top = v[width / 32];
    return ((top.value | top.unknown) & ~low_mask(width % 32)) == 0;
}

// Copies `count` bits of `src`, from bit `src_bit` up, into `dst` from bit
// `dst_bit` up; every other bit of `dst` keeps its value. Reads no source
// pair beyond the last bit copied. Returns whether any bit of `dst` changed.
bool copy_bits(kiv_pair* dst, uint32_t dst_bit, const kiv_pair* src, uint32_t src_bit,
               uint32_t count);

// Sets bits 0..width-1 of `dst` (pairs_for(width) pairs) to x and clears
// the bits above.
void fill_x(kiv_pair* dst, uint32_t width);

}  // namespace kelv

#endif  // KELV_BITS_H
