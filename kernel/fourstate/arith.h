// arith.h - two's complement arithmetic on four-state values. Operands are
// extended to the result's width and the result is cut to it; any x or z bit
// in an operand makes every result bit x.
#ifndef KELV_FOURSTATE_ARITH_H
#define KELV_FOURSTATE_ARITH_H

#include "fourstate/pair.h"
#include "fourstate/vec.h"

namespace kelv::fourstate {

namespace detail {

// The fast path, inline: result and operands of 1 to 32 bits.
inline bool fits_one_pair(Vec r, ConstVec a, ConstVec b)
{
    return r.width - 1 < 32 && a.width - 1 < 32 && b.width - 1 < 32;
}

template <class Op>
inline void one_pair(Vec r, ConstVec a, ConstVec b, Op op)
{
    r.p[0] = arith_pair(extended_word(a), extended_word(b), low_mask(r.width), op);
}

// The other widths: r = a + b, or a - b when `subtract` is set; r = a * b.
void add_pairs(Vec r, ConstVec a, ConstVec b, bool subtract);
void multiply_pairs(Vec r, ConstVec a, ConstVec b);

}  // namespace detail

inline void add(Vec r, ConstVec a, ConstVec b)
{
    if (detail::fits_one_pair(r, a, b))
        return detail::one_pair(r, a, b, [](uint32_t x, uint32_t y) { return x + y; });
    detail::add_pairs(r, a, b, false);
}

inline void subtract(Vec r, ConstVec a, ConstVec b)
{
    if (detail::fits_one_pair(r, a, b))
        return detail::one_pair(r, a, b, [](uint32_t x, uint32_t y) { return x - y; });
    detail::add_pairs(r, a, b, true);
}

inline void multiply(Vec r, ConstVec a, ConstVec b)
{
    if (detail::fits_one_pair(r, a, b))
        return detail::one_pair(r, a, b, [](uint32_t x, uint32_t y) { return x * y; });
    detail::multiply_pairs(r, a, b);
}

inline void negate(Vec r, ConstVec a) { subtract(r, ConstVec{&kiv::zero, 1}, a); }

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_ARITH_H
