// kiv_inline.h - four-state operations that module code performs itself, on
// one word pair per operand (every operand of them is at most 32 bits wide).
// Bits above an operand's width are 0, so whole words are compared unmasked.
#ifndef KIV_INLINE_H
#define KIV_INLINE_H

#include "kiv.h"

namespace kiv {

inline constexpr kiv_pair zero{0, 0};
inline constexpr kiv_pair one{1, 0};
inline constexpr kiv_pair x{1, 1};

// Truth test of a condition: taken only when some bit is a known 1.
inline bool truth(kiv_pair c) { return (c.value & ~c.unknown) != 0; }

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

inline bool is_zero(kiv_pair a) { return a.value == 0 && a.unknown == 0; }

// a && b with short-circuit: `right` is evaluated only when `left` is not 0.
template <class Right>
inline kiv_pair logical_and(kiv_pair left, Right&& right)
{
    const kiv_pair l = logic_bit(left);
    if (is_zero(l)) return zero;
    const kiv_pair r = logic_bit(right());
    kiv_pair result{l.value & r.value, l.unknown | r.unknown};
    if (result.unknown) {
        result.value |= result.unknown;
        const uint32_t keep = (l.value | l.unknown) & (r.value | r.unknown);
        result.value &= keep;
        result.unknown &= keep;
    }
    return result;
}

// !a: 1 gives 0, 0 gives 1, x or z gives x.
inline kiv_pair logical_not(kiv_pair a)
{
    if ((a.value & 1u) && !(a.unknown & 1u)) return zero;
    return a.unknown ? x : one;
}

// ~a of a one-bit operand: the same table as the logical not.
inline kiv_pair bit_not(kiv_pair a) { return logical_not(a); }

// a[m:0] with a constant m below 32.
inline kiv_pair low_bits(kiv_pair a, unsigned m)
{
    const uint32_t mask = m >= 31 ? ~0u : ((1u << (m + 1)) - 1u);
    return {a.value & mask, a.unknown & mask};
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

#endif  // KIV_INLINE_H
