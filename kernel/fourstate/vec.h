// vec.h - views of four-state values, and the reads that every operation of
// the value library is built on.
//
// A value is an array of kiv_pair, least significant pair first, with bits
// above its width 0 in both words. The library's operations follow the
// Verilog operator rules on any width:
// - an operand is read extended by its own signedness: sign-extension for a
//   signed operand (an x or z sign bit extends as x or z), zero-extension
//   otherwise (a comparison first gives both operands one signedness);
// - a result is written whole: pairs_for(width) pairs, the bits above the
//   width 0;
// - a result never overlaps an operand.
#ifndef KELV_FOURSTATE_VEC_H
#define KELV_FOURSTATE_VEC_H

#include <cstdint>

#include "bits.h"
#include "check.h"
#include "kiv.h"
#include "kiv_pair_rules.h"

namespace kelv::fourstate {

// A result: `width` bits at `p`.
struct Vec {
    kiv_pair* p;
    uint32_t width;
};

// An operand: `width` bits at `p`, read as signed or unsigned.
struct ConstVec {
    const kiv_pair* p;
    uint32_t width;
    bool is_signed = false;
};

// Mask of the bits of pair `i` that lie below `width`.
inline uint32_t pair_mask(uint32_t width, uint32_t i)
{
    if (width >= 32 * (i + 1)) return ~0u;
    return width > 32 * i ? low_mask(width - 32 * i) : 0u;
}

// Clears the bits of the last pair of `r` that lie above its width.
inline void trim(Vec r)
{
    if (r.width % 32 != 0) {
        kiv_pair& top = r.p[r.width / 32];
        const uint32_t mask = low_mask(r.width % 32);
        top = {top.value & mask, top.unknown & mask};
    }
}

// Whether a signed `a` without unknown bits is negative.
inline bool is_negative(ConstVec a)
{
    if (!a.is_signed || a.width == 0) return false;
    const uint32_t bit = a.width - 1;
    return (a.p[bit / 32].value >> (bit % 32) & 1u) != 0;
}

// Pair `i` (any index) of `a` extended by its signedness. Pairs past the
// operand's own repeat its extension, so the caller masks the last pair it
// keeps.
inline kiv_pair extended_pair(ConstVec a, uint64_t i)
{
    const uint32_t n = pairs_for(a.width);
    if (i + 1 < n) return a.p[i];
    if (n == 0) return kiv::zero;
    const kiv_pair top = a.p[n - 1];
    if (!a.is_signed) return i < n ? top : kiv::zero;
    const uint32_t sign = (a.width - 1) % 32;
    const kiv_pair fill{(top.value >> sign & 1u) ? ~0u : 0u, (top.unknown >> sign & 1u) ? ~0u : 0u};
    if (i >= n) return fill;
    const uint32_t above = ~low_mask(sign + 1);
    return {top.value | (fill.value & above), top.unknown | (fill.unknown & above)};
}

// The one pair of an operand of 1 to 32 bits, extended to 32 bits by its
// signedness: the fast path of pair 0.
inline kiv_pair extended_word(ConstVec a)
{
    KELV_ASSERT(a.width - 1 < 32 && upper_bits_clear(a.p, a.width));
    if (!a.is_signed) return a.p[0];
    const uint32_t up = 32 - a.width;
    const auto extend = [up](uint32_t w) {
        return static_cast<uint32_t>(static_cast<int32_t>(w << up) >> up);
    };
    return {extend(a.p[0].value), extend(a.p[0].unknown)};
}

// Whether any bit of `a` is x or z.
inline bool has_unknown(ConstVec a)
{
    KELV_ASSERT(upper_bits_clear(a.p, a.width));
    if (a.width - 1 < 32) return a.p[0].unknown != 0;
    for (uint32_t i = 0; i < pairs_for(a.width); ++i)
        if (a.p[i].unknown != 0) return true;
    return false;
}

// Bits `bit` to `bit` + 31 of `a` extended by its signedness; positions below
// 0 and from `limit` up read 0.
kiv_pair window(ConstVec a, int64_t bit, int64_t limit);

// Beyond every bit position and width that a value can have; to_int clamps
// to it, so position arithmetic on its results cannot overflow.
inline constexpr int64_t far_beyond = int64_t{1} << 40;

// to_int() of an operand wider than 32 bits.
int64_t wide_to_int(ConstVec a);

// The number that `a` (no unknown bit) holds by its signedness, clamped to
// -far_beyond .. far_beyond.
inline int64_t to_int(ConstVec a)
{
    if (a.width - 1 >= 32) return wide_to_int(a);
    const uint32_t w = extended_word(a).value;
    return a.is_signed ? int64_t{static_cast<int32_t>(w)} : int64_t{w};
}

// Writes the one-bit value `bit` into `r`, zero-extended.
inline void assign_bit(Vec r, kiv_pair bit)
{
    if (r.width == 0) return;
    r.p[0] = bit;
    for (uint32_t i = 1; i < pairs_for(r.width); ++i) r.p[i] = kiv::zero;
}

// r = a, extended or cut to the width of `r`.
void extend(Vec r, ConstVec a);

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_VEC_H
