/*
 * Builds the instruction table from a single stream of random draws. An entry's index fixes its
 * opcode and operand kind, while the draws supply its length and operand words. Entries take
 * differing numbers of draws, so one draw added, dropped or moved shifts the values of the entries
 * after it.
 */
#include "stimulus.h"

namespace tables {

namespace {

// The operand kind is fixed by the entry's place in its group.
enum class OperandKind { immediate, reg, mixed };

OperandKind operand_kind(int position)
{
    if (position < 10) return OperandKind::immediate;
    if (position < 20) return OperandKind::reg;
    return OperandKind::mixed;
}

uint16_t draw_operand(OperandKind kind, StimulusRandom& source)
{
    switch (kind) {
    case OperandKind::immediate:
        return static_cast<uint16_t>(source.draw() % 256);
    case OperandKind::reg:
        return static_cast<uint16_t>(reg_flag + source.draw() % 256);
    case OperandKind::mixed:
        break;
    }
    // Two statements keep the flag's draw ahead of the byte's; inside one expression C++ would
    // leave their order open.
    const uint32_t flag = source.draw();  // odd: a register operand
    const uint32_t byte = source.draw();
    return static_cast<uint16_t>((flag % 2) * reg_flag + byte % 256);
}

bool draw_malformed(StimulusRandom& source) { return source.draw() % 20 == 0; }

}  // namespace

Instruction draw_entry(int i, StimulusRandom& source)
{
    const int opcode = i / entries_per_opcode;
    const int position = i % entries_per_opcode;
    const OperandKind kind = operand_kind(position);
    Instruction entry;
    int length = 0;
    // The length is 0 to 3, or 0 to 63 for mixed operands; with length 0 respond rejects the
    // entry.
    if (opcode <= 3) {
        // The first operand drawn lands in the highest used word.
        length = static_cast<int>(source.draw() % (kind == OperandKind::mixed ? 64 : 4));
        for (int j = 0; j < length; ++j) entry.payload[length - 1 - j] = draw_operand(kind, source);
    } else if (opcode <= 7) {
        const bool malformed = draw_malformed(source);
        entry.payload[0] = draw_operand(kind, source);
        // Length 4 is a count that count_fits refuses for these opcodes; only payload[0] is drawn
        // in either case.
        length = malformed ? 4 : 1;
    } else {
        const bool malformed = draw_malformed(source);
        entry.payload[1] = draw_operand(kind, source);
        if (kind == OperandKind::mixed) source.draw();  // taken, not used
        entry.payload[0] = static_cast<uint16_t>(source.draw() % 8);
        length = malformed ? 5 : 2;
    }
    // Opcode 9 with two operands gives 0x0902.
    entry.header = static_cast<uint16_t>(opcode * 256 + length);
    return entry;
}

std::vector<Instruction> stimulus_table()
{
    StimulusRandom source;
    std::vector<Instruction> table;
    table.reserve(table_entries);
    for (int i = 0; i < table_entries; ++i) table.push_back(draw_entry(i, source));
    return table;
}

}  // namespace tables
