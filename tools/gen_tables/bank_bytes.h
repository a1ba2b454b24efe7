// bank_bytes.h - the register file's 192 bytes and its address map.
#ifndef GEN_TABLES_BANK_BYTES_H
#define GEN_TABLES_BANK_BYTES_H

#include <array>
#include <cstdint>
#include <optional>

namespace tables {

inline constexpr int bank_bytes_count = 192;

// bank_low (addresses 0x00-0x0F), bank_mid (0x30-0x7F), bank_high
// (0xA0-0xFF), each from index 0: the low bytes of the stimulus source's
// first 192 draws.
const std::array<uint8_t, bank_bytes_count>& bank_bytes();

// The byte at a register-file address; none for the unmapped addresses
// 0x10-0x2F and 0x80-0x9F.
std::optional<uint8_t> register_byte(uint8_t address);

}  // namespace tables

#endif  // GEN_TABLES_BANK_BYTES_H
