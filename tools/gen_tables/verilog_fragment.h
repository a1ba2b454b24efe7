// verilog_fragment.h - a table block as the hardware-description fragment
// that the testbench includes: every statement on its own line.
#ifndef GEN_TABLES_VERILOG_FRAGMENT_H
#define GEN_TABLES_VERILOG_FRAGMENT_H

#include <string>

#include "table_blocks.h"

namespace tables {

// The statement of one write, e.g. "exp_header[0] = 16'h0000;".
std::string verilog_statement(const TableWrite& write);

std::string fragment_text(const TableBlock& block);

}  // namespace tables

#endif  // GEN_TABLES_VERILOG_FRAGMENT_H
