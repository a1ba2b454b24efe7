/*
 * Lays out the two table blocks by giving each write and note its line number. A running counter
 * starts at the initial statement's line and advances past statements and gaps. No two items may
 * share a line, because fragment_text places them by number and a later one would replace an
 * earlier one.
 */
#include "table_blocks.h"

namespace tables {

namespace {

constexpr int group_lead_lines = 5;  // a title and the word layout between blank lines

TableValue word_value(uint16_t word)
{
    TableValue v;
    v.words[0] = word;
    return v;
}

std::string group_title(int opcode)
{
    const int first = opcode * entries_per_opcode;
    return "// " + std::string(opcode_names[opcode]) + " (opcode " + std::to_string(opcode) +
           "): entries " + std::to_string(first) + " to " + std::to_string(first + entries_per_opcode - 1);
}

}  // namespace

TableBlock expected_block(const std::vector<Response>& responses)
{
    TableBlock block{"Initial_1_0", "alu/expected.out", {}, {}, 0};
    int line = block_line;
    for (int i = 0; i < static_cast<int>(responses.size()); ++i) {
        block.writes.push_back({++line, "exp_header", i, word_value(responses[i].header)});
        block.writes.push_back({++line, "exp_payload", i, word_value(responses[i].payload)});
    }
    block.end_line = line + 1;
    return block;
}

TableBlock instruction_block(const std::vector<Instruction>& instructions)
{
    TableBlock block{"Initial_1_1", "alu/instructions.out", {}, {}, 0};
    int line = block_line;
    for (int i = 0; i < static_cast<int>(instructions.size()); ++i) {
        if (i % entries_per_opcode == 0) {
            block.notes.push_back({line + 2, group_title(i / entries_per_opcode)});
            block.notes.push_back({line + 3, "// instr_header: opcode in bits 11..8, payload_len in bits 5..0"});
            block.notes.push_back({line + 4, "// instr_payload: word k in bits 16k+15..16k, word 0 sent first"});
            line += group_lead_lines;
        }
        block.writes.push_back({++line, "instr_header", i, word_value(instructions[i].header)});
        block.writes.push_back({++line, "instr_payload", i, {1024, instructions[i].payload}});
        ++line;  // the line after each entry holds no statement
    }
    block.end_line = line + 1;
    return block;
}

}  // namespace tables
