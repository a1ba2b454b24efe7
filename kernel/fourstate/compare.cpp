#include "fourstate/compare.h"

#include <algorithm>

namespace kelv::fourstate::detail {

namespace {

// Extended with one signedness, two operands agree above their common width
// whenever they agree below it, so whole pairs can be compared.
uint32_t pairs(const Operands& o) { return pairs_for(std::max(o.a.width, o.b.width)); }

}  // namespace

kiv_pair equal_pairs(const Operands& o)
{
    bool unknown = false;
    for (uint32_t i = 0; i < pairs(o); ++i) {
        const kiv_pair e = kiv::equal(extended_pair(o.a, i), extended_pair(o.b, i));
        if (kiv::is_zero(e)) return kiv::zero;
        unknown |= e.unknown != 0;
    }
    return unknown ? kiv::x : kiv::one;
}

bool case_equal_pairs(const Operands& o)
{
    for (uint32_t i = 0; i < pairs(o); ++i)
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
    for (uint32_t i = pairs(o); i-- > 0;) {
        const uint32_t av = extended_pair(o.a, i).value;
        const uint32_t bv = extended_pair(o.b, i).value;
        if (av != bv) return av < bv ? kiv::one : kiv::zero;
    }
    return kiv::zero;
}

}  // namespace kelv::fourstate::detail
