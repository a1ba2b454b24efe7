// notes.h - the kernel's own notes, one line each on standard error (standard
// output carries only the design's display output).
#ifndef KELV_NOTES_H
#define KELV_NOTES_H

#include <string>

namespace kelv {

void note(const std::string& line);

}  // namespace kelv

#endif  // KELV_NOTES_H
