// module_code.h - the C++ module code of the testbench's two table blocks:
// straight-line element writes of constants, each after its line report.
#ifndef GEN_TABLES_MODULE_CODE_H
#define GEN_TABLES_MODULE_CODE_H

#include <string>

#include "table_blocks.h"

namespace tables {

// Index constants that the rest of the testbench uses too (the repeat
// counts 9 and 10 of its reset sequence); the header declares them.
inline constexpr int shared_indices[] = {9, 10};

struct ModuleCode {
    std::string header;  // alu_test_tables.h
    std::string source;  // alu_test_tables.cpp
};

ModuleCode module_code(const TableBlock& expected, const TableBlock& instructions);

}  // namespace tables

#endif  // GEN_TABLES_MODULE_CODE_H
