// select.h - choosing between values and selecting bit ranges.
#ifndef KELV_FOURSTATE_SELECT_H
#define KELV_FOURSTATE_SELECT_H

#include "fourstate/vec.h"

namespace kelv::fourstate {

// r = condition ? when_true : when_false, the operands extended to the
// result's width. `condition` is one bit; when it is x or z, the bits that
// are known and equal in both operands keep their value and the others are x.
void mux(Vec r, kiv_pair condition, ConstVec when_true, ConstVec when_false);

// r = bits low .. low + width(r) - 1 of `a`; the bits outside `a` are x.
void part_select(Vec r, ConstVec a, int64_t low);

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_SELECT_H
