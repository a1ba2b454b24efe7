// global_signals.h - registration of the global-signals module
// (sim/global_signals.v), the design's second top-level module.
#ifndef GLOBAL_SIGNALS_H
#define GLOBAL_SIGNALS_H

extern "C" void work_m_00000000007702519863_3168402957_init();

#endif  // GLOBAL_SIGNALS_H
