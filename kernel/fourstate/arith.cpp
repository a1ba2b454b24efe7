#include "fourstate/arith.h"

namespace kelv::fourstate::detail {

// a + b, or a + ~b + 1 = a - b when `subtract` is set, pair by pair.
void add_pairs(Vec r, ConstVec a, ConstVec b, bool subtract)
{
    if (has_unknown(a) || has_unknown(b)) return fill_x(r.p, r.width);
    const uint32_t invert = subtract ? ~0u : 0u;
    uint64_t carry = subtract ? 1 : 0;
    for (uint32_t i = 0; i < pairs_for(r.width); ++i) {
        const uint64_t sum =
            uint64_t{extended_pair(a, i).value} + (extended_pair(b, i).value ^ invert) + carry;
        r.p[i] = {static_cast<uint32_t>(sum), 0};
        carry = sum >> 32;
    }
    trim(r);
}

// Schoolbook product of the low words; words past the result don't count.
void multiply_pairs(Vec r, ConstVec a, ConstVec b)
{
    if (has_unknown(a) || has_unknown(b)) return fill_x(r.p, r.width);
    const uint32_t n = pairs_for(r.width);
    for (uint32_t i = 0; i < n; ++i) r.p[i] = kiv::zero;
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t ai = extended_pair(a, i).value;
        if (ai == 0) continue;
        uint64_t carry = 0;
        for (uint32_t j = 0; i + j < n; ++j) {
            const uint64_t t = ai * extended_pair(b, j).value + r.p[i + j].value + carry;
            r.p[i + j].value = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    trim(r);
}

}  // namespace kelv::fourstate::detail
