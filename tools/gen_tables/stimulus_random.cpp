#include "stimulus_random.h"

namespace tables {

namespace {

constexpr int degree = 31;
constexpr int separation = 3;
constexpr uint64_t modulus = 2147483647;  // 2^31 - 1
constexpr uint32_t warm_up_end = 344;     // r[34] .. r[343] are never drawn

}  // namespace

StimulusRandom::StimulusRandom()
{
    recent_[0] = 1;
    for (int n = 1; n < degree; ++n)
        recent_[n] = static_cast<uint32_t>(16807 * uint64_t{recent_[n - 1]} % modulus);
    n_ = degree;
    while (n_ < warm_up_end) next_value();
}

// r[31..33] repeat r[0..2]; from r[34] on each value is the wrapping sum of
// the values 31 and 3 places before it.
uint32_t StimulusRandom::next_value()
{
    uint32_t& slot = recent_[n_ % degree];  // holds r[n - 31]
    if (n_ >= degree + separation) slot += recent_[(n_ - separation) % degree];
    ++n_;
    return slot;
}

uint32_t StimulusRandom::draw()
{
    ++taken_;
    return next_value() >> 1;
}

}  // namespace tables
