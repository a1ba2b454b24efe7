// run.h - the elaborated design of the current run.
#ifndef KELV_RUN_H
#define KELV_RUN_H

namespace kelv {

// Drops the elaborated design and everything scheduled for it.
void release_design();

}  // namespace kelv

#endif  // KELV_RUN_H
