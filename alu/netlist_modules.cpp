// netlist_modules.cpp - registration of alu_core and alu_unit, the two
// modules without processes: their whole content is their design data.
#include "alu_modules.h"
#include "kiv.h"

void work_m_00000000000930859154_2725559894_init()
{
    kiv_register_didat(
        "work_m_00000000000930859154_2725559894",
        "vemo/brakel_test_vemo_beh.exe.sim/work/m_00000000000930859154_2725559894.didat");
}

void work_m_00000000000013771851_3566469229_init()
{
    kiv_register_didat(
        "work_m_00000000000013771851_3566469229",
        "vemo/brakel_test_vemo_beh.exe.sim/work/m_00000000000013771851_3566469229.didat");
}
