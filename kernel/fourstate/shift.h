// shift.h - shifts of four-state values. The amount is read unsigned; an x
// or z bit in it makes every result bit x.
#ifndef KELV_FOURSTATE_SHIFT_H
#define KELV_FOURSTATE_SHIFT_H

#include "fourstate/vec.h"

namespace kelv::fourstate {

// a << amount, and a <<< amount, which is the same: `a` extended to the
// result's width, moved up, 0 shifted in.
void shift_left(Vec r, ConstVec a, ConstVec amount);

// a >> amount: `a` extended to the wider of its own and the result's width,
// moved down, 0 shifted in.
void shift_right(Vec r, ConstVec a, ConstVec amount);

// a >>> amount: as >>, but a signed `a` shifts in its sign bit.
void shift_right_arithmetic(Vec r, ConstVec a, ConstVec amount);

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_SHIFT_H
