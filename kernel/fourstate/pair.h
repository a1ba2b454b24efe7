// pair.h - four-state operations on single word pairs: the bitwise rules of
// every width, and the reductions and arithmetic of an operand of at most 32
// bits whose bits above its width are 0.
#ifndef KELV_FOURSTATE_PAIR_H
#define KELV_FOURSTATE_PAIR_H

#include <bit>
#include <cstdint>

#include "bits.h"
#include "kiv.h"
#include "kiv_pair_rules.h"

namespace kelv::fourstate {

// The bits known to be 0, and known to be 1, of a pair.
inline uint32_t known_zero(kiv_pair a) { return ~a.value & ~a.unknown; }
inline uint32_t known_one(kiv_pair a) { return a.value & ~a.unknown; }

// Bitwise operators: a known 0 decides an and, a known 1 an or; any other
// x or z bit gives x.
inline kiv_pair and_pair(kiv_pair a, kiv_pair b)
{
    const uint32_t zero = known_zero(a) | known_zero(b);
    const uint32_t unknown = (a.unknown | b.unknown) & ~zero;
    return {(a.value & b.value & ~zero) | unknown, unknown};
}

inline kiv_pair or_pair(kiv_pair a, kiv_pair b)
{
    const uint32_t one = known_one(a) | known_one(b);
    const uint32_t unknown = (a.unknown | b.unknown) & ~one;
    return {one | unknown, unknown};
}

inline kiv_pair xor_pair(kiv_pair a, kiv_pair b)
{
    const uint32_t unknown = a.unknown | b.unknown;
    return {(a.value ^ b.value) | unknown, unknown};
}

inline kiv_pair xnor_pair(kiv_pair a, kiv_pair b)
{
    const uint32_t unknown = a.unknown | b.unknown;
    return {~(a.value ^ b.value) | unknown, unknown};
}

inline kiv_pair not_pair(kiv_pair a) { return {~a.value | a.unknown, a.unknown}; }

// Reductions of the bits of one pair to one bit.
inline kiv_pair reduce_or_pair(kiv_pair a)
{
    if (known_one(a)) return kiv::one;
    return a.unknown ? kiv::x : kiv::zero;
}

inline kiv_pair reduce_and_pair(kiv_pair a, uint32_t width)
{
    if (known_zero(a) & low_mask(width)) return kiv::zero;
    return a.unknown ? kiv::x : kiv::one;
}

inline kiv_pair reduce_xor_pair(kiv_pair a)
{
    if (a.unknown) return kiv::x;
    return {static_cast<uint32_t>(std::popcount(a.value)) & 1u, 0};
}

// op(a, b) cut by `mask`, for operands without an unknown bit; any x or z
// bit of either makes every bit of the result x.
template <class Op>
inline kiv_pair arith_pair(kiv_pair a, kiv_pair b, uint32_t mask, Op op)
{
    if (a.unknown | b.unknown) return {mask, mask};
    return {op(a.value, b.value) & mask, 0};
}

// a shifted by the unsigned `amount`, towards the high bits (`left`) or the
// low ones, 0 shifted in, cut by `mask`; an x or z bit of the amount makes
// every bit x.
inline kiv_pair shift_pair(kiv_pair a, kiv_pair amount, uint32_t mask, bool left)
{
    if (amount.unknown) return {mask, mask};
    const uint32_t n = amount.value;
    if (n >= 32) return kiv::zero;
    if (left) return {(a.value << n) & mask, (a.unknown << n) & mask};
    return {(a.value >> n) & mask, (a.unknown >> n) & mask};
}

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_PAIR_H
