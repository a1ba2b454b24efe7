// arith.h - two's complement arithmetic on four-state values. Operands are
// extended to the result's width and the result is cut to it; any x or z bit
// in an operand makes every result bit x.
#ifndef KELV_FOURSTATE_ARITH_H
#define KELV_FOURSTATE_ARITH_H

#include "fourstate/vec.h"

namespace kelv::fourstate {

void add(Vec r, ConstVec a, ConstVec b);
void subtract(Vec r, ConstVec a, ConstVec b);
void multiply(Vec r, ConstVec a, ConstVec b);
void negate(Vec r, ConstVec a);

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_ARITH_H
