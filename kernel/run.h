// run.h - the run of the registered design, and its elaborated design.
#ifndef KELV_RUN_H
#define KELV_RUN_H

namespace kelv {

// Reads the registered modules' design data, elaborates the design from the
// registered tops and simulates it; returns the exit status (1 when the
// design data or the registration is wrong, or the run failed).
int run_design();

// Drops the elaborated design and everything scheduled for it.
void release_design();

}  // namespace kelv

#endif  // KELV_RUN_H
