/*
 * Writes and flushes one line, clearing the stream's error on failure.
 */
#include "notes.h"

#include <cstdio>

namespace kelv {

void note(const std::string& line)
{
    if (std::fprintf(stderr, "kelvengine: %s\n", line.c_str()) < 0 || std::fflush(stderr) != 0)
        std::clearerr(stderr);
}

}  // namespace kelv
