// output.h - the buffered writer behind the design's display output on
// standard output.
#ifndef KELV_OUTPUT_H
#define KELV_OUTPUT_H

#include <string_view>

namespace kelv {

// Queues `line` and a line end for standard output; written out whenever
// the buffer fills.
void output_line(std::string_view line);

// Writes out what is queued. The run calls it at its end.
void flush_output();

}  // namespace kelv

#endif  // KELV_OUTPUT_H
