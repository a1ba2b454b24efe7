#include "verilog_fragment.h"

#include <cstdio>
#include <vector>

namespace tables {

namespace {

std::string hex_word(uint16_t word)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", word);
    return text;
}

// Sized hex, four digits per 16-bit word from the highest non-zero word
// down, words apart by underscores.
std::string verilog_constant(const TableValue& value)
{
    int top = value.width / 16 - 1;
    while (top > 0 && value.words[top] == 0) --top;
    std::string text = std::to_string(value.width) + "'h" + hex_word(value.words[top]);
    for (int k = top - 1; k >= 0; --k) text += "_" + hex_word(value.words[k]);
    return text;
}

}  // namespace

std::string verilog_statement(const TableWrite& write)
{
    return std::string(write.array) + "[" + std::to_string(write.index) +
           "] = " + verilog_constant(write.value) + ";";
}

std::string fragment_text(const TableBlock& block)
{
    std::vector<std::string> lines(block.end_line);  // lines[n - 1] is line n
    lines[block_line - 1] = "initial begin  // written by gen_tables: do not edit";
    for (const TableNote& note : block.notes) lines[note.line - 1] = "    " + note.text;
    for (const TableWrite& write : block.writes) lines[write.line - 1] = "    " + verilog_statement(write);
    lines[block.end_line - 1] = "end";

    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace tables
