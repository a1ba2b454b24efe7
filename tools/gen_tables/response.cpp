/*
 * Works out the response to one instruction. respond checks the operand count against the opcode,
 * resolves each payload word to a byte and passes the bytes to compute, which leaves the list
 * operations to fold. A misfit at either check ends in the same error response, so compute sees
 * only lists of a fitting length.
 */
#include "response.h"

#include <optional>
#include <vector>

#include "bank_bytes.h"

namespace tables {

namespace {

enum : int { op_add, op_and, op_or, op_xor, op_not, op_inc, op_dec, op_neg, op_shr, op_shl };

// The range tests rely on the order of the enumerators. An empty list fits no opcode, so fold may
// read values[0] unchecked.
bool count_fits(int opcode, int count)
{
    if (opcode <= op_xor) return count >= 1;
    if (opcode <= op_neg) return count == 1;
    if (opcode <= op_shl) return count == 2;
    return false;
}

// The operand value of a word: its byte, or the register byte it names.
std::optional<uint8_t> operand_value(uint16_t word)
{
    const auto byte = static_cast<uint8_t>(word & 0xFF);
    if (word & reg_flag) return register_byte(byte);
    return byte;
}

uint16_t fold(int opcode, const std::vector<uint8_t>& values)
{
    unsigned result = values[0];
    for (std::size_t k = 1; k < values.size(); ++k) {
        switch (opcode) {
        case op_add: result += values[k]; break;  // the whole sum, no cut
        case op_and: result &= values[k]; break;
        case op_or: result |= values[k]; break;
        default: result ^= values[k]; break;
        }
    }
    // The cast loses nothing for a full payload: 64 operands of 255 add up to 16320.
    return static_cast<uint16_t>(result);
}

// Results of the one-operand and shift operations stay within 8 bits.
uint16_t compute(int opcode, const std::vector<uint8_t>& v)
{
    switch (opcode) {
    case op_not: return static_cast<uint8_t>(~v[0]);
    case op_inc: return static_cast<uint8_t>(v[0] + 1);
    case op_dec: return static_cast<uint8_t>(v[0] - 1);
    // Zero stays zero: 0x100 - 0 is 0x100, cut to 0x00.
    case op_neg: return static_cast<uint8_t>(0x100 - v[0]);
    // In both shifts v[0] is the distance and v[1] the value: op_shl on {3, 0x81} gives 0x408, cut
    // to 0x08.
    case op_shr: return v[0] >= 8 ? 0 : static_cast<uint8_t>(v[1] >> v[0]);
    case op_shl: return v[0] >= 8 ? 0 : static_cast<uint8_t>(v[1] << v[0]);
    default: return fold(opcode, v);
    }
}

}  // namespace

Response respond(const Instruction& instruction)
{
    const int opcode = instruction.opcode();
    const Response rejected{static_cast<uint16_t>(resp_error | opcode), error_payload};
    if (!count_fits(opcode, instruction.payload_len())) return rejected;

    std::vector<uint8_t> values;
    for (int k = 0; k < instruction.payload_len(); ++k) {
        const std::optional<uint8_t> value = operand_value(instruction.payload[k]);
        if (!value) return rejected;
        values.push_back(*value);
    }
    return {static_cast<uint16_t>(opcode), compute(opcode, values)};
}

}  // namespace tables
