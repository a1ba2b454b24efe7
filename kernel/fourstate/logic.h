// logic.h - bitwise, reduction and logical operations on four-state values.
#ifndef KELV_FOURSTATE_LOGIC_H
#define KELV_FOURSTATE_LOGIC_H

#include "fourstate/vec.h"

namespace kelv::fourstate {

// Bitwise operators, operands extended to the result's width. A known 0
// decides & and a known 1 decides |; every other bit with an x or z
// operand bit is x.
void bit_and(Vec r, ConstVec a, ConstVec b);
void bit_or(Vec r, ConstVec a, ConstVec b);
void bit_xor(Vec r, ConstVec a, ConstVec b);
void bit_xnor(Vec r, ConstVec a, ConstVec b);
void bit_not(Vec r, ConstVec a);

// Reductions over the operand's own bits, as one-bit values (0, 1 or x).
// reduce_or is also the truth value of the operand (a logical operand, or
// the reduce-to-bool of a netlist).
kiv_pair reduce_and(ConstVec a);
kiv_pair reduce_or(ConstVec a);
kiv_pair reduce_xor(ConstVec a);
kiv_pair reduce_xnor(ConstVec a);

// Logical operators on the truth values of their operands.
kiv_pair logic_not(ConstVec a);
kiv_pair logic_and(ConstVec a, ConstVec b);
kiv_pair logic_or(ConstVec a, ConstVec b);

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_LOGIC_H
