#include "fourstate/shift.h"

#include <algorithm>
#include <limits>

namespace kelv::fourstate {

namespace {

constexpr int64_t unlimited = std::numeric_limits<int64_t>::max();

// Result pair k takes the 32 bits of `a` from bit 32k + offset; bits below 0
// and from `limit` up read 0. An unknown amount makes the result x.
void shift(Vec r, ConstVec a, ConstVec amount, int direction, int64_t limit)
{
    const ConstVec count{amount.p, amount.width, false};
    if (has_unknown(count)) return fill_x(r.p, r.width);
    const int64_t offset = direction * to_int(count);
    for (uint32_t k = 0; k < pairs_for(r.width); ++k)
        r.p[k] = window(a, int64_t{32} * k + offset, limit);
    trim(r);
}

int64_t wider(Vec r, ConstVec a) { return std::max(r.width, a.width); }

}  // namespace

void shift_left(Vec r, ConstVec a, ConstVec amount) { shift(r, a, amount, -1, unlimited); }

void shift_right(Vec r, ConstVec a, ConstVec amount) { shift(r, a, amount, 1, wider(r, a)); }

void shift_right_arithmetic(Vec r, ConstVec a, ConstVec amount)
{
    shift(r, a, amount, 1, a.is_signed ? unlimited : wider(r, a));
}

}  // namespace kelv::fourstate
