// kiv_pair_rules.h - the four-state rules of one word pair that module code
// and the kernel's value library share: the constants 0, 1 and x, truth,
// equality, case inequality, the one-bit view of a logical operand, logical
// not and the unsigned orderings.
//
// An operand is at most 32 bits wide and its bits above its width are 0, so
// whole words are compared unmasked.
#ifndef KIV_PAIR_RULES_H
#define KIV_PAIR_RULES_H

#include "kiv.h"

namespace kiv {

inline constexpr kiv_pair zero{0, 0};
inline constexpr kiv_pair one{1, 0};
inline constexpr kiv_pair x{1, 1};

// Mask of the low `n` bits, n from 0 to 32.
inline constexpr uint32_t low_mask(uint32_t n) { return n >= 32 ? ~0u : (1u << n) - 1u; }

// Truth test of a condition: taken only when some bit is a known 1.
inline bool truth(kiv_pair c) { return (c.value & ~c.unknown) != 0; }

inline bool is_zero(kiv_pair a) { return a.value == 0 && a.unknown == 0; }

// a == b with at least one unsigned operand: 0 where a bit known on both
// sides differs, else x where any bit is unknown, else 1.
inline kiv_pair equal(kiv_pair a, kiv_pair b)
{
    const uint32_t differ = (a.value ^ b.value) | (a.unknown ^ b.unknown);
    const uint32_t unknown = a.unknown | b.unknown;
    if (differ & ~unknown) return zero;
    return unknown ? x : one;
}

// a !== b: 1 when the value words or the unknown words differ; never x.
inline kiv_pair case_unequal(kiv_pair a, kiv_pair b)
{
    return (a.value != b.value || a.unknown != b.unknown) ? one : zero;
}

// One-bit view of a logical operand: 1 when bit 0 is a known 1, else x when
// any bit is unknown, else 0.
inline kiv_pair logic_bit(kiv_pair a)
{
    if ((a.value & 1u) && !(a.unknown & 1u)) return one;
    return a.unknown ? x : zero;
}

// !a: 1 gives 0, 0 gives 1, x or z gives x.
inline kiv_pair logical_not(kiv_pair a)
{
    if ((a.value & 1u) && !(a.unknown & 1u)) return zero;
    return a.unknown ? x : one;
}

// Unsigned ordering comparisons: x when either operand has an unknown bit.
inline kiv_pair unsigned_less(kiv_pair a, kiv_pair b)
{
    if (a.unknown | b.unknown) return x;
    return a.value < b.value ? one : zero;
}

inline kiv_pair unsigned_greater_equal(kiv_pair a, kiv_pair b)
{
    if (a.unknown | b.unknown) return x;
    return a.value >= b.value ? one : zero;
}

inline kiv_pair unsigned_less_equal(kiv_pair a, kiv_pair b)
{
    if (a.unknown | b.unknown) return x;
    return a.value <= b.value ? one : zero;
}

}  // namespace kiv

#endif  // KIV_PAIR_RULES_H
