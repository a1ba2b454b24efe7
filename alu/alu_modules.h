// alu_modules.h - registration functions of the simulated hardware's modules.
//
// Each tells the kernel its module's registration name and design-data file
// and, for a module with processes, its process table (and task table). The
// symbols carry the registration names unchanged, hence C linkage.
#ifndef ALU_MODULES_H
#define ALU_MODULES_H

extern "C" {

void work_m_00000000001385043734_3935653896_init();  // register file alu_regfile
void work_m_00000000000930859154_2725559894_init();  // alu_core (netlist only)
void work_m_00000000000013771851_3566469229_init();  // alu_unit (netlist only)
void work_m_00000000002676194604_0592816393_init();  // testbench alu_test

}  // extern "C"

#endif  // ALU_MODULES_H
