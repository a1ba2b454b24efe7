// digits.h - four-state values written as strings of 0 1 x z digits, most
// significant first, as design data holds them.
#ifndef KELV_DIGITS_H
#define KELV_DIGITS_H

#include <cstdint>
#include <string_view>

#include "kiv.h"

namespace kelv {

// What read_digits() found wrong, if anything.
struct DigitsError {
    enum class Kind : uint8_t { none, not_a_digit, too_wide };
    Kind kind = Kind::none;
    char digit = 0;  // the character that is no digit
};

// Reads `digits` (0 1 x z, X and Z too), most significant first, into
// `value`, pairs_for(width) pairs that are 0 on entry: the last digit is bit
// 0. A digit at bit `width` or above must be 0. Stops at the first wrong
// digit, most significant first.
DigitsError read_digits(std::string_view digits, uint32_t width, kiv_pair* value);

}  // namespace kelv

#endif  // KELV_DIGITS_H
