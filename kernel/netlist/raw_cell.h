// raw_cell.h - a cell of a netlist as read, before its bits are resolved to
// the instance's signals.
#ifndef KELV_NETLIST_RAW_CELL_H
#define KELV_NETLIST_RAW_CELL_H

#include <optional>
#include <string>
#include <vector>

#include "json_tree.h"
#include "netlist/plan.h"
#include "netlist/yosys_values.h"

namespace kelv::netlist {

// One port of a cell as bits: the connection `name`, or a slice of it from
// its bit `first`.
struct Port {
    std::string name;
    std::vector<Bit> bits;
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
// `memories`. Takes its connections' bits, its memory and the names it
// builds from `budget`. Throws DesignDataError.
void read_cell(const std::string& name, const JsonValue& cell, const std::string& file, Budget& budget,
               std::vector<RawCell>& cells, std::vector<MemoryPlan>& memories);

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_RAW_CELL_H
