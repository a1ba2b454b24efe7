#include "fourstate/compare.h"

#include <algorithm>

namespace kelv::fourstate {

namespace {

// Both operands of a comparison, read with the comparison's signedness.
// Extended with one signedness, two operands agree above their common width
// whenever they agree below it, so whole pairs can be compared.
struct Operands {
    ConstVec a, b;

    Operands(ConstVec x, ConstVec y) : a(x), b(y)
    {
        a.is_signed = b.is_signed = x.is_signed && y.is_signed;
    }

    // The fast path: both operands of 1 to 32 bits.
    bool one_pair() const { return a.width - 1 < 32 && b.width - 1 < 32; }
    uint32_t pairs() const { return pairs_for(std::max(a.width, b.width)); }
};

kiv_pair equal_pairs(const Operands& o)
{
    bool unknown = false;
    for (uint32_t i = 0; i < o.pairs(); ++i) {
        const kiv_pair e = kiv::equal(extended_pair(o.a, i), extended_pair(o.b, i));
        if (kiv::is_zero(e)) return kiv::zero;
        unknown |= e.unknown != 0;
    }
    return unknown ? kiv::x : kiv::one;
}

bool case_equal_pairs(const Operands& o)
{
    for (uint32_t i = 0; i < o.pairs(); ++i)
        if (kiv::truth(kiv::case_unequal(extended_pair(o.a, i), extended_pair(o.b, i))))
            return false;
    return true;
}

kiv_pair less_pairs(const Operands& o)
{
    if (has_unknown(o.a) || has_unknown(o.b)) return kiv::x;
    const bool a_negative = is_negative(o.a);
    if (a_negative != is_negative(o.b)) return a_negative ? kiv::one : kiv::zero;
    // Same sign: the extended words order the numbers as unsigned words do.
    for (uint32_t i = o.pairs(); i-- > 0;) {
        const uint32_t av = extended_pair(o.a, i).value;
        const uint32_t bv = extended_pair(o.b, i).value;
        if (av != bv) return av < bv ? kiv::one : kiv::zero;
    }
    return kiv::zero;
}

}  // namespace

kiv_pair equal(ConstVec x, ConstVec y)
{
    const Operands o(x, y);
    if (o.one_pair()) return kiv::equal(extended_word(o.a), extended_word(o.b));
    return equal_pairs(o);
}

kiv_pair not_equal(ConstVec a, ConstVec b) { return kiv::logical_not(equal(a, b)); }

bool case_equal(ConstVec x, ConstVec y)
{
    const Operands o(x, y);
    if (o.one_pair()) return !kiv::truth(kiv::case_unequal(extended_word(o.a), extended_word(o.b)));
    return case_equal_pairs(o);
}

kiv_pair less(ConstVec x, ConstVec y)
{
    const Operands o(x, y);
    if (!o.one_pair()) return less_pairs(o);
    const kiv_pair a = extended_word(o.a), b = extended_word(o.b);
    if (a.unknown | b.unknown) return kiv::x;
    const bool is_less = o.a.is_signed
                             ? static_cast<int32_t>(a.value) < static_cast<int32_t>(b.value)
                             : a.value < b.value;
    return is_less ? kiv::one : kiv::zero;
}

kiv_pair less_equal(ConstVec a, ConstVec b) { return kiv::logical_not(less(b, a)); }
kiv_pair greater(ConstVec a, ConstVec b) { return less(b, a); }
kiv_pair greater_equal(ConstVec a, ConstVec b) { return kiv::logical_not(less(a, b)); }

}  // namespace kelv::fourstate
