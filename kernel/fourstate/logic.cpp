#include "fourstate/logic.h"

#include <bit>

namespace kelv::fourstate {

namespace {

// The bits known to be 0, and known to be 1, of a pair.
uint32_t known_zero(kiv_pair a) { return ~a.value & ~a.unknown; }
uint32_t known_one(kiv_pair a) { return a.value & ~a.unknown; }

kiv_pair and_pair(kiv_pair a, kiv_pair b)
{
    const uint32_t zero = known_zero(a) | known_zero(b);
    const uint32_t unknown = (a.unknown | b.unknown) & ~zero;
    return {(a.value & b.value & ~zero) | unknown, unknown};
}

kiv_pair or_pair(kiv_pair a, kiv_pair b)
{
    const uint32_t one = known_one(a) | known_one(b);
    const uint32_t unknown = (a.unknown | b.unknown) & ~one;
    return {one | unknown, unknown};
}

kiv_pair xor_pair(kiv_pair a, kiv_pair b)
{
    const uint32_t unknown = a.unknown | b.unknown;
    return {(a.value ^ b.value) | unknown, unknown};
}

kiv_pair xnor_pair(kiv_pair a, kiv_pair b)
{
    const uint32_t unknown = a.unknown | b.unknown;
    return {~(a.value ^ b.value) | unknown, unknown};
}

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
    for (uint32_t i = 0; i < pairs_for(r.width); ++i) {
        const kiv_pair p = extended_pair(a, i);
        r.p[i] = {~p.value | p.unknown, p.unknown};
    }
    trim(r);
}

kiv_pair reduce_and(ConstVec a)
{
    bool unknown = false;
    for (uint32_t i = 0; i < pairs_for(a.width); ++i) {
        if (known_zero(a.p[i]) & pair_mask(a.width, i)) return kiv::zero;
        unknown |= a.p[i].unknown != 0;
    }
    return unknown ? kiv::x : kiv::one;
}

kiv_pair reduce_or(ConstVec a)
{
    bool unknown = false;
    for (uint32_t i = 0; i < pairs_for(a.width); ++i) {
        if (known_one(a.p[i])) return kiv::one;
        unknown |= a.p[i].unknown != 0;
    }
    return unknown ? kiv::x : kiv::zero;
}

kiv_pair reduce_xor(ConstVec a)
{
    uint32_t parity = 0;
    for (uint32_t i = 0; i < pairs_for(a.width); ++i) {
        if (a.p[i].unknown) return kiv::x;
        parity ^= a.p[i].value;
    }
    return {static_cast<uint32_t>(std::popcount(parity)) & 1u, 0};
}

kiv_pair reduce_xnor(ConstVec a) { return kiv::logical_not(reduce_xor(a)); }

kiv_pair logic_not(ConstVec a) { return kiv::logical_not(reduce_or(a)); }

kiv_pair logic_and(ConstVec a, ConstVec b) { return and_pair(reduce_or(a), reduce_or(b)); }

kiv_pair logic_or(ConstVec a, ConstVec b) { return or_pair(reduce_or(a), reduce_or(b)); }

}  // namespace kelv::fourstate
