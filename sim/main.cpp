// main.cpp - the program's entry: registers the design's five modules and its
// two top-level modules with the kernel, then hands the run to the kernel.
#include "alu_modules.h"
#include "global_signals.h"
#include "kiv.h"

namespace {

// The program's information record; only the kernel looks at it.
unsigned char kiv_info[16];

}  // namespace

int main(int argc, char** argv)
{
    kiv_init_design(argc, argv);
    kiv_register_info(kiv_info);
    kiv_register_min_prec_unit(-12);

    work_m_00000000001385043734_3935653896_init();  // alu_regfile
    work_m_00000000000930859154_2725559894_init();  // alu_core
    work_m_00000000000013771851_3566469229_init();  // alu_unit
    work_m_00000000002676194604_0592816393_init();  // alu_test
    work_m_00000000007702519863_3168402957_init();  // global signals

    kiv_register_tops("work_m_00000000002676194604_0592816393");
    kiv_register_tops("work_m_00000000007702519863_3168402957");
    return kiv_run_simulation(argc, argv);
}
