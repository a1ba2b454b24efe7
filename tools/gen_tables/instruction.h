// instruction.h - one instruction of the stimulus table: a header word and
// 64 payload words.
#ifndef GEN_TABLES_INSTRUCTION_H
#define GEN_TABLES_INSTRUCTION_H

#include <array>
#include <cstdint>
#include <string_view>

namespace tables {

inline constexpr int table_entries = 1000;
inline constexpr int entries_per_opcode = 100;
inline constexpr int payload_words = 64;

// Bit 8 of an operand word: bits 7..0 are a register-file address.
inline constexpr uint16_t reg_flag = 0x100;

// Word k holds payload bits 16k+15..16k; word 0 is sent first.
using Payload = std::array<uint16_t, payload_words>;

struct Instruction {
    uint16_t header = 0;  // opcode in bits 11..8, payload_len in bits 5..0
    Payload payload{};

    int opcode() const { return (header >> 8) & 0xF; }
    int payload_len() const { return header & 0x3F; }
};

inline constexpr std::array<std::string_view, 10> opcode_names = {
    "add", "and", "or", "xor", "not", "inc", "dec", "neg", "shr", "shl"};

}  // namespace tables

#endif  // GEN_TABLES_INSTRUCTION_H
