/*
 * Evaluates the bitwise, reduction and logical operators pair by pair for values of different
 * widths. Bitwise operators read their operands extended to the result's width, write whole pairs
 * and trim last. Reductions fold an operand's own pairs into one bit, and the logical operators
 * combine the truth values that reduce_or gives.
 */
#include "fourstate/logic.h"

#include "fourstate/pair.h"

namespace kelv::fourstate {

namespace {

template <kiv_pair (*op)(kiv_pair, kiv_pair)>
void bitwise(Vec r, ConstVec a, ConstVec b)
{
    for (uint32_t i = 0; i < pairs_for(r.width); ++i)
        r.p[i] = op(extended_pair(a, i), extended_pair(b, i));
    trim(r);
}

}  // namespace

void bit_and(Vec r, ConstVec a, ConstVec b) { bitwise<and_pair>(r, a, b); }
void bit_or(Vec r, ConstVec a, ConstVec b) { bitwise<or_pair>(r, a, b); }
void bit_xor(Vec r, ConstVec a, ConstVec b) { bitwise<xor_pair>(r, a, b); }
void bit_xnor(Vec r, ConstVec a, ConstVec b) { bitwise<xnor_pair>(r, a, b); }

void bit_not(Vec r, ConstVec a)
{
    for (uint32_t i = 0; i < pairs_for(r.width); ++i) r.p[i] = not_pair(extended_pair(a, i));
    // Inverting the zeros that extend an unsigned operand gives ones above the width, such as bits
    // 8 to 31 of pair 1 in a 40-bit result.
    trim(r);
}

kiv_pair reduce_and(ConstVec a)
{
    bool unknown = false;
    for (uint32_t i = 0; i < pairs_for(a.width); ++i) {
        // Bits above the width are stored as 0 and would count as known zeros, so pair 1 of a
        // 40-bit operand passes 8.
        const kiv_pair r = reduce_and_pair(a.p[i], a.width - 32 * i);
        if (kiv::is_zero(r)) return kiv::zero;
        // An x does not end the loop, since a known 0 in a later pair still decides the result.
        unknown |= r.unknown != 0;
    }
    return unknown ? kiv::x : kiv::one;
}

kiv_pair reduce_or(ConstVec a)
{
    bool unknown = false;
    for (uint32_t i = 0; i < pairs_for(a.width); ++i) {
        const kiv_pair r = reduce_or_pair(a.p[i]);
        if (r.value && !r.unknown) return kiv::one;
        unknown |= r.unknown != 0;
    }
    return unknown ? kiv::x : kiv::zero;
}

kiv_pair reduce_xor(ConstVec a)
{
    uint32_t parity = 0;
    for (uint32_t i = 0; i < pairs_for(a.width); ++i) {
        const kiv_pair r = reduce_xor_pair(a.p[i]);
        if (r.unknown) return kiv::x;
        parity ^= r.value;
    }
    return {parity, 0};
}

kiv_pair reduce_xnor(ConstVec a) { return kiv::logical_not(reduce_xor(a)); }

kiv_pair logic_not(ConstVec a) { return kiv::logical_not(reduce_or(a)); }

kiv_pair logic_and(ConstVec a, ConstVec b) { return and_pair(reduce_or(a), reduce_or(b)); }

kiv_pair logic_or(ConstVec a, ConstVec b) { return or_pair(reduce_or(a), reduce_or(b)); }

}  // namespace kelv::fourstate
