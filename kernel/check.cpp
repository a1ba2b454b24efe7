/*
 * Prints the failed condition with its place, then aborts; empty unless KELV_CHECKED is defined.
 */
#include "check.h"

#ifdef KELV_CHECKED
#include <cstdio>
#include <cstdlib>

namespace kelv {

void assertion_failed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "kelvengine: check failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
}

}  // namespace kelv
#endif
