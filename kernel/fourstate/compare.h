// compare.h - equality and ordering of four-state values; each result is a
// one-bit value. As in Verilog, a comparison is signed only when both
// operands are signed, else both are read unsigned; the narrower operand is
// extended to the wider one's width.
#ifndef KELV_FOURSTATE_COMPARE_H
#define KELV_FOURSTATE_COMPARE_H

#include "fourstate/vec.h"

namespace kelv::fourstate {

// a == b: 0 when a bit known on both sides differs, else x when any bit is
// unknown, else 1. not_equal is its negation (x stays x).
kiv_pair equal(ConstVec a, ConstVec b);
kiv_pair not_equal(ConstVec a, ConstVec b);

// a === b: bit for bit, x and z included; never x.
bool case_equal(ConstVec a, ConstVec b);

// Orderings; x when any operand bit is unknown.
kiv_pair less(ConstVec a, ConstVec b);
kiv_pair less_equal(ConstVec a, ConstVec b);
kiv_pair greater(ConstVec a, ConstVec b);
kiv_pair greater_equal(ConstVec a, ConstVec b);

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_COMPARE_H
