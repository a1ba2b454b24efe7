/*
 * Writes each note to standard error behind a fixed prefix.
 */
#include "notes.h"

#include <cstdio>

namespace kelv {

void note(const std::string& line) { std::fprintf(stderr, "kelvengine: %s\n", line.c_str()); }

}  // namespace kelv
