// End of simulation: a finish request of module code.
#include "counters.h"
#include "kiv.h"
#include "scheduler.h"

int kiv_vlog_finish(int level)
{
    kelv::count(kelv::Counter::kernel_calls);
    kelv::scheduler.finish(level);
    return 0;
}
