// bank_rule.h - the register file's 192 bytes by the rule they were drawn
// from, and where each address finds its byte.
#ifndef REGFILE_TEST_BANK_RULE_H
#define REGFILE_TEST_BANK_RULE_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace regfile_test {

// The low 8 bits of the first 192 outputs of the additive-feedback random
// generator of degree 31 and separation 3 seeded with 1, in write order:
// bank_low, bank_mid, bank_high.
inline std::array<uint8_t, 192> rule_bytes()
{
    std::array<uint32_t, 344 + 192> r{};
    r[0] = 1;
    for (std::size_t i = 1; i < 31; ++i)
        r[i] = static_cast<uint32_t>(16807ull * r[i - 1] % 2147483647ull);
    for (std::size_t i = 31; i < 34; ++i) r[i] = r[i - 31];
    for (std::size_t i = 34; i < r.size(); ++i) r[i] = r[i - 31] + r[i - 3];
    std::array<uint8_t, 192> bytes{};
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(r[k + 344] >> 1);
    return bytes;
}

// The position of an address's byte among the 192, or -1 when unmapped.
inline int byte_position(int address)
{
    if (address <= 0x0F) return address;
    if (address >= 0x30 && address <= 0x7F) return 16 + address - 0x30;
    if (address >= 0xA0) return 96 + address - 0xA0;
    return -1;
}

}  // namespace regfile_test

#endif  // REGFILE_TEST_BANK_RULE_H
