// kiv_inline.h - four-state operations that module code performs itself, on
// one word pair per operand (every operand of them is at most 32 bits wide):
// the rules it shares with the kernel (kiv_pair_rules.h) and those of module
// code alone.
#ifndef KIV_INLINE_H
#define KIV_INLINE_H

#include "kiv.h"
#include "kiv_pair_rules.h"

namespace kiv {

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

// ~a of a one-bit operand: the same table as the logical not.
inline kiv_pair bit_not(kiv_pair a) { return logical_not(a); }

// a[m:0] with a constant m below 32.
inline kiv_pair low_bits(kiv_pair a, unsigned m)
{
    const uint32_t mask = low_mask(m + 1);
    return {a.value & mask, a.unknown & mask};
}

}  // namespace kiv

#endif  // KIV_INLINE_H
