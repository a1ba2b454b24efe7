// The testbench's table blocks for these tests: they write the chosen tables.
#include "test_tables.h"

#include "alu_test_tables.h"
#include "kiv_forms.h"
#include "layout/alu_test.h"

namespace test_tables {

namespace {

// Only the address is kept, so the tables passed to use() have to outlive the run, and use() has
// to come before the table blocks execute.
const Tables* current = nullptr;

// Both overloads return a pointer into the caller's table, so they take references; a by-value
// parameter would leave it dangling.
const kiv_pair* element_value(const kiv_pair& v) { return &v; }
const kiv_pair* element_value(const Payload& v) { return v.data(); }

// Writes element i of `array` for i = 0 to 999 from `values[i]`.
template <class Values>
void write_all(kiv_instance* inst, kiv_at<kiv_var> array, const Values& values)
{
    for (uint32_t i = 0; i < 1000; ++i) {
        const kiv_pair index{i, 0};
        kiv::element_write(kiv_rec(inst, array), element_value(values[i]), &index);
    }
}

}  // namespace

void Tables::set_instruction(int i, uint16_t header, const std::vector<uint16_t>& words)
{
    instr_header[i] = {header, 0};
    Payload& p = instr_payload[i];
    // Starting from all zeros makes the words not listed known 0 and drops earlier unknown bits,
    // so set_unknown has to follow set_instruction.
    p = Payload{};
    // Two words share a pair, the even one in the low half: {0x0073, 0x0069, 0x00C6} gives
    // p[0].value 0x00690073 and p[1].value 0xC6. More than 64 words would run past the payload.
    for (std::size_t k = 0; k < words.size(); ++k)
        p[k / 2].value |= static_cast<uint32_t>(words[k]) << (16 * (k % 2));
}

void Tables::set_unknown(int i, uint16_t header, const std::vector<uint16_t>& words)
{
    // The value bits stay as set: header 0xA501 with 0xF000 unknown gets x in bits 15 and 13, z in
    // bits 14 and 12.
    instr_header[i].unknown = header;
    for (std::size_t k = 0; k < words.size(); ++k)
        instr_payload[i][k / 2].unknown |= static_cast<uint32_t>(words[k]) << (16 * (k % 2));
}

void use(const Tables& tables) { current = &tables; }

}  // namespace test_tables

namespace alu_test {

namespace L = alu_test_layout;
using test_tables::current;

const kiv_pair ng35[1] = {{9, 0}};
const kiv_pair ng37[1] = {{10, 0}};

void Initial_1_0(kiv_instance* inst)
{
    test_tables::write_all(inst, L::exp_header, current->exp_header);
    test_tables::write_all(inst, L::exp_payload, current->exp_payload);
}

void Initial_1_1(kiv_instance* inst)
{
    test_tables::write_all(inst, L::instr_header, current->instr_header);
    test_tables::write_all(inst, L::instr_payload, current->instr_payload);
}

}  // namespace alu_test
