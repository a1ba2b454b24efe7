// netlist_body.h - the module body of modules whose design data holds a
// netlist: Yosys word-level cells simulated with four-state values.
#ifndef KELV_NETLIST_NETLIST_BODY_H
#define KELV_NETLIST_NETLIST_BODY_H

#include "module_body.h"

namespace kelv::netlist {

const ModuleBody& netlist_body();

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_NETLIST_BODY_H
