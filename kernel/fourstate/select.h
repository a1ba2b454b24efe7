// select.h - choosing between values and selecting bit ranges.
#ifndef KELV_FOURSTATE_SELECT_H
#define KELV_FOURSTATE_SELECT_H

#include "fourstate/vec.h"

namespace kelv::fourstate {

// r = condition ? when_true : when_false, the operands extended to the
// result's width. `condition` is one bit; when it is x or z, the bits that
// are known and equal in both operands keep their value and the others are x.
void mux(Vec r, kiv_pair condition, ConstVec when_true, ConstVec when_false);

// One pair of a multiplexer whose condition is x or z: the bits known and
// equal in both operands keep their value, the others are x.
inline kiv_pair merge(kiv_pair when_true, kiv_pair when_false)
{
    const uint32_t keep = ~(when_true.value ^ when_false.value) & ~(when_true.unknown | when_false.unknown);
    return {(when_true.value & keep) | ~keep, ~keep};
}

// mux() of operands and result of one pair each, all of one width.
inline kiv_pair mux_pair(kiv_pair condition, kiv_pair when_true, kiv_pair when_false)
{
    const kiv_pair c = kiv::logic_bit(condition);
    if (!c.unknown) return c.value ? when_true : when_false;
    return merge(when_true, when_false);
}

// part_select() of the other cases: a wider result, or bits outside `a`.
void wide_part_select(Vec r, ConstVec a, int64_t low);

// r = bits low .. low + width(r) - 1 of `a`; the bits outside `a` are x.
inline void part_select(Vec r, ConstVec a, int64_t low)
{
    if (r.width - 1 < 32 && low >= 0 && low + r.width <= a.width)
        r.p[0] = bits_at(a.p, static_cast<uint32_t>(low), r.width);
    else
        wide_part_select(r, a, low);
}

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_SELECT_H
