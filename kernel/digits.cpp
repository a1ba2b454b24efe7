/*
 * Sets bits in the caller's pairs and never clears one, which is why they must be 0 on entry.
 */
#include "digits.h"

namespace kelv {

DigitsError read_digits(std::string_view digits, uint32_t width, kiv_pair* value)
{
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char d = digits[i];
        const bool one = d == '1', x = d == 'x' || d == 'X', z = d == 'z' || d == 'Z';
        if (!one && !x && !z && d != '0') return {DigitsError::Kind::not_a_digit, d};
        // In "1x0" the 1 is bit 2, the x bit 1; x sets value and unknown, z only unknown.
        const std::size_t bit = digits.size() - 1 - i;
        if (bit >= width) {
            if (d != '0') return {DigitsError::Kind::too_wide, d};
            continue;
        }
        const uint32_t mask = 1u << (bit % 32);
        if (one || x) value[bit / 32].value |= mask;
        if (x || z) value[bit / 32].unknown |= mask;
    }
    return {};
}

}  // namespace kelv
