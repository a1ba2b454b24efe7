// output.h - the buffered writer behind the design's display output on
// standard output.
#ifndef KELV_OUTPUT_H
#define KELV_OUTPUT_H

#include <string_view>

namespace kelv {

// Keeps a closed standard output closed for the run: puts /dev/null, open
// for reading only, on its descriptor, so that no file the run opens takes
// its place and every write of the report fails. The run calls it first.
void hold_closed_output();

// Queues `line` and a line end for standard output; written out whenever
// the buffer fills. Once a write has failed, the rest is dropped.
void output_line(std::string_view line);

// Writes out what is queued and flushes standard output; the run calls it
// at its end. Returns 0 when all output since the last call reached
// standard output, else the error number of the first write that failed.
[[nodiscard]] int flush_output();

}  // namespace kelv

#endif  // KELV_OUTPUT_H
