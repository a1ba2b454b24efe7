// Process control and time: the entry points that module code calls around
// its statements and waits.
#include "counters.h"
#include "kiv.h"
#include "processes.h"
#include "scheduler.h"

int kiv_set_current_line(int line, const char* path)
{
    kelv::count(kelv::Counter::kernel_calls);
    kelv::current_location = {line, path};
    return 0;
}

int kiv_process_wait(kiv_process_block* process, uint64_t delay)
{
    kelv::count(kelv::Counter::kernel_calls);
    kelv::scheduler.wake_after(*process->impl, delay);
    return 0;
}
