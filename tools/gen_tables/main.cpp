// gen_tables - writes the testbench's stimulus and expected-response tables
// from their rules: the fragments instructions.out and expected.out and the
// module code of their two blocks, alu_test_tables.h and .cpp.
//
//   gen_tables <output folder>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "module_code.h"
#include "response.h"
#include "stimulus.h"
#include "table_blocks.h"
#include "verilog_fragment.h"

namespace {

bool write_file(const std::string& path, const std::string& text)
{
    // Binary mode keeps each line end as the text has it. An existing file is overwritten, but a
    // missing folder is not created.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing before the test flushes the buffered text, so a write that fails only at that point,
    // as on a full disk, is still reported.
    out.close();
    if (out) return true;
    std::cerr << "gen_tables: " << path << ": cannot write the file\n";
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: gen_tables <output folder>\n";
        return 2;
    }
    const std::string folder = argv[1];

    const std::vector<tables::Instruction> instructions = tables::stimulus_table();
    std::vector<tables::Response> responses;
    // Responses keep the order of the instructions, one for each.
    for (const tables::Instruction& instruction : instructions)
        responses.push_back(tables::respond(instruction));

    const tables::TableBlock expected = tables::expected_block(responses);
    const tables::TableBlock stimulus = tables::instruction_block(instructions);
    const tables::ModuleCode code = tables::module_code(expected, stimulus);

    // Writing stops at the first failure and leaves the files already written in place; the exit
    // code is then 1, against 2 for a wrong argument count.
    const bool written = write_file(folder + "/expected.out", tables::fragment_text(expected)) &&
                         write_file(folder + "/instructions.out", tables::fragment_text(stimulus)) &&
                         write_file(folder + "/alu_test_tables.h", code.header) &&
                         write_file(folder + "/alu_test_tables.cpp", code.source);
    return written ? 0 : 1;
}
