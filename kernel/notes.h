// notes.h - the kernel's own notes, one line each on standard error (standard
// output carries only the design's display output).
#ifndef KELV_NOTES_H
#define KELV_NOTES_H

#include <string>

namespace kelv {

// Writes "kelvengine: <line>" and a line end to standard error. A note that
// cannot be written is dropped, and the run's status stays as it is: the
// status vouches for the report on standard output, and no channel is left
// to tell of the loss. The next note is tried afresh.
void note(const std::string& line);

}  // namespace kelv

#endif  // KELV_NOTES_H
