// raw_cell.h - a cell of a netlist as read, before its bits are resolved to
// the instance's signals.
#ifndef KELV_NETLIST_RAW_CELL_H
#define KELV_NETLIST_RAW_CELL_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json_tree.h"
#include "netlist/plan.h"
#include "netlist/yosys_values.h"

namespace kelv::netlist {

// One port of a cell as bits: the connection `name` (a name of the cell
// type table), or a slice of it from its bit `first`. No two ports share
// their bits' places.
struct Port {
    std::string_view name;
    BitRange bits;
    uint32_t first = 0;
};

struct RawCell {
    CellPlan plan;             // everything but the connections
    std::vector<Port> inputs;  // in the order of plan.inputs
    std::optional<Port> output;
};

// Reads cell `name` of the netlist in `file`: checks its type, parameters and
// connections and appends what it becomes to `cells`, one cell, or for a
// memory its read ports and each write port; a memory's storage goes to
// `memories`, the connections' bits to `bits`. Takes its connections' bits,
// its memory and the names it builds from `budget`. Throws DesignDataError.
void read_cell(std::string name, const JsonValue& cell, const std::string& file, Budget& budget, BitLists& bits,
               std::vector<RawCell>& cells, std::vector<MemoryPlan>& memories);

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_RAW_CELL_H
