// table_blocks.h - the statements of the testbench's two table blocks: which
// element each one writes with which constant, and on which source line of
// its fragment it stands.
#ifndef GEN_TABLES_TABLE_BLOCKS_H
#define GEN_TABLES_TABLE_BLOCKS_H

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "instruction.h"
#include "response.h"

namespace tables {

// A constant written into an element: 16 bits (words[0]) or 1024 bits.
struct TableValue {
    int width = 16;
    Payload words{};

    auto operator<=>(const TableValue&) const = default;
};

struct TableWrite {
    int line;
    std::string_view array;  // the testbench array written
    int index;
    TableValue value;
};

// A line of the fragment that holds no statement but a comment.
struct TableNote {
    int line;
    std::string text;
};

// Line 1 of each fragment holds the block's initial statement.
inline constexpr int block_line = 1;

struct TableBlock {
    std::string_view function;     // the block's process function
    std::string_view path;         // the fragment, reported with every line
    std::vector<TableWrite> writes;  // in the order the block runs them
    std::vector<TableNote> notes;    // ascending lines
    int end_line;                  // the closing `end`, after the last statement
};

// expected.out: exp_header[i] on line 2 + 2i, exp_payload[i] on line 3 + 2i.
TableBlock expected_block(const std::vector<Response>& responses);

// instructions.out: five lines before each group of 100 entries, then
// instr_header[i] on line 7 + 3i + 5 (i div 100), instr_payload[i] on the
// next line and one line without a statement.
TableBlock instruction_block(const std::vector<Instruction>& instructions);

}  // namespace tables

#endif  // GEN_TABLES_TABLE_BLOCKS_H
