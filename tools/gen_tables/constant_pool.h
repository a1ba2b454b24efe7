// constant_pool.h - the testbench's constants ng0, ng1, ... as its two table
// blocks extend them: numbered in the order of first use, one constant per
// distinct index and per distinct value, index and value constants apart.
#ifndef GEN_TABLES_CONSTANT_POOL_H
#define GEN_TABLES_CONSTANT_POOL_H

#include <map>
#include <string_view>
#include <vector>

#include "table_blocks.h"

namespace tables {

struct Constant {
    enum class Kind { path, index, value };
    int number;
    Kind kind;
    std::string_view path;  // Kind::path
    int index = 0;          // Kind::index
    TableValue value{};     // Kind::value
};

class ConstantPool {
public:
    // Knows the testbench's own index constants ng1 (1), ng2 (0) and ng3
    // (16); the table blocks' constants follow them from ng17.
    ConstantPool();

    int path(std::string_view path);
    int index(int i);
    int value(const TableValue& v);

    // The constants added here, in numbering order.
    const std::vector<Constant>& added() const { return added_; }

private:
    int next_;
    std::map<int, int> indices_;
    std::map<TableValue, int> values_;
    std::vector<Constant> added_;
};

struct WriteConstants {
    int value;
    int index;
};

struct BlockConstants {
    int path;
    std::vector<WriteConstants> writes;  // one per write of the block
};

struct TableConstants {
    ConstantPool pool;
    BlockConstants expected;
    BlockConstants instructions;
};

// Numbers the expected-response block's constants first, then the
// instruction block's: each block's path, then for each write its value
// before its index.
TableConstants number_constants(const TableBlock& expected, const TableBlock& instructions);

}  // namespace tables

#endif  // GEN_TABLES_CONSTANT_POOL_H
