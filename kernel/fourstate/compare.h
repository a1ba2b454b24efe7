// compare.h - equality and ordering of four-state values; each result is a
// one-bit value. As in Verilog, a comparison is signed only when both
// operands are signed, else both are read unsigned; the narrower operand is
// extended to the wider one's width.
#ifndef KELV_FOURSTATE_COMPARE_H
#define KELV_FOURSTATE_COMPARE_H

#include "fourstate/vec.h"

namespace kelv::fourstate {

namespace detail {

// Both operands of a comparison, read with the comparison's signedness.
struct Operands {
    ConstVec a, b;

    Operands(ConstVec x, ConstVec y) : a(x), b(y)
    {
        a.is_signed = b.is_signed = x.is_signed && y.is_signed;
    }

    // The fast path, inline: both operands of 1 to 32 bits.
    bool one_pair() const { return a.width - 1 < 32 && b.width - 1 < 32; }
};

// The comparisons of the other widths.
kiv_pair equal_pairs(const Operands& o);
bool case_equal_pairs(const Operands& o);
kiv_pair less_pairs(const Operands& o);

}  // namespace detail

// a == b: 0 when a bit known on both sides differs, else x when any bit is
// unknown, else 1. not_equal is its negation (x stays x).
inline kiv_pair equal(ConstVec x, ConstVec y)
{
    const detail::Operands o(x, y);
    if (o.one_pair()) return kiv::equal(extended_word(o.a), extended_word(o.b));
    return detail::equal_pairs(o);
}

inline kiv_pair not_equal(ConstVec a, ConstVec b) { return kiv::logical_not(equal(a, b)); }

// a === b: bit for bit, x and z included; never x.
inline bool case_equal(ConstVec x, ConstVec y)
{
    const detail::Operands o(x, y);
    if (o.one_pair()) return !kiv::truth(kiv::case_unequal(extended_word(o.a), extended_word(o.b)));
    return detail::case_equal_pairs(o);
}

// Orderings; x when any operand bit is unknown.
inline kiv_pair less(ConstVec x, ConstVec y)
{
    const detail::Operands o(x, y);
    if (!o.one_pair()) return detail::less_pairs(o);
    const kiv_pair a = extended_word(o.a), b = extended_word(o.b);
    if (!o.a.is_signed) return kiv::unsigned_less(a, b);
    if (a.unknown | b.unknown) return kiv::x;
    return static_cast<int32_t>(a.value) < static_cast<int32_t>(b.value) ? kiv::one : kiv::zero;
}

inline kiv_pair less_equal(ConstVec a, ConstVec b) { return kiv::logical_not(less(b, a)); }
inline kiv_pair greater(ConstVec a, ConstVec b) { return less(b, a); }
inline kiv_pair greater_equal(ConstVec a, ConstVec b) { return kiv::logical_not(less(a, b)); }

}  // namespace kelv::fourstate

#endif  // KELV_FOURSTATE_COMPARE_H
