// stimulus_random.h - the random source of the stimulus table: an additive
// lagged-Fibonacci generator of degree 31 and separation 3, seeded with 1
// (the sequence of glibc's random() after srandom(1)).
#ifndef GEN_TABLES_STIMULUS_RANDOM_H
#define GEN_TABLES_STIMULUS_RANDOM_H

#include <array>
#include <cstdint>

namespace tables {

class StimulusRandom {
public:
    StimulusRandom();

    // The next draw, 0 to 2^31 - 1.
    uint32_t draw();

    // How many draws have been taken so far; the next draw has this number.
    uint32_t taken() const { return taken_; }

private:
    uint32_t next_value();

    std::array<uint32_t, 31> recent_{};  // r[n - 31] .. r[n - 1], at n mod 31
    uint32_t n_ = 0;                     // number of the next value r[n]
    uint32_t taken_ = 0;
};

}  // namespace tables

#endif  // GEN_TABLES_STIMULUS_RANDOM_H
