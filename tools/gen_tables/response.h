// response.h - the response rule: the response the unit must give to one
// instruction, with the register file's bytes.
#ifndef GEN_TABLES_RESPONSE_H
#define GEN_TABLES_RESPONSE_H

#include <cstdint>

#include "instruction.h"

namespace tables {

inline constexpr uint16_t resp_error = 0x10;
inline constexpr uint16_t error_payload = 0x0BAD;

struct Response {
    uint16_t header = 0;   // opcode in bits 3..0, resp_error in bit 4
    uint16_t payload = 0;  // the result, or error_payload

    bool operator==(const Response&) const = default;
};

// Rejected (error response) when the operand count does not fit the opcode
// or an operand names an unmapped address; otherwise the operation's result.
Response respond(const Instruction& instruction);

}  // namespace tables

#endif  // GEN_TABLES_RESPONSE_H
