// tables_fixture.h - the generated tables, computed once per test program.
#ifndef TESTS_TABLES_FIXTURE_H
#define TESTS_TABLES_FIXTURE_H

#include <vector>

#include "response.h"
#include "stimulus.h"
#include "table_blocks.h"

namespace tables_test {

// Built on the first call. As a static in an inline function it is one object for all sources of
// the program, and the reference stays valid until exit.
inline const std::vector<tables::Instruction>& stimulus()
{
    static const std::vector<tables::Instruction> table = tables::stimulus_table();
    return table;
}

inline const std::vector<tables::Response>& responses()
{
    static const std::vector<tables::Response> table = [] {
        std::vector<tables::Response> r;
        // Responses keep the order of the instructions, so entry i answers stimulus()[i].
        for (const tables::Instruction& instruction : stimulus()) r.push_back(tables::respond(instruction));
        return r;
    }();
    return table;
}

inline const tables::TableBlock& expected_block()
{
    // The first call also computes the responses, and through them the stimulus, if needed.
    static const tables::TableBlock block = tables::expected_block(responses());
    return block;
}

inline const tables::TableBlock& instruction_block()
{
    static const tables::TableBlock block = tables::instruction_block(stimulus());
    return block;
}

}  // namespace tables_test

#endif  // TESTS_TABLES_FIXTURE_H
