// read_netlist.h - reads and checks a module's netlist (the format is in
// DESIGN_DATA.md, section Netlist modules).
#ifndef KELV_NETLIST_READ_NETLIST_H
#define KELV_NETLIST_READ_NETLIST_H

#include <memory>

#include "design_data.h"
#include "json_tree.h"
#include "netlist/plan.h"

namespace kelv::netlist {

// Throws DesignDataError naming the module's file and the port, wire or
// cell at fault: an unsupported cell type or parameter, a connection of the
// wrong width or to nothing, a bit driven twice, a combinational loop.
std::unique_ptr<Plan> read_netlist(const JsonValue& netlist, const ModuleData& module);

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_READ_NETLIST_H
