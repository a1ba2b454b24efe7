// kiv_module.h - the helpers of every module's code: the line report of a
// statement, and a variable record and its value by the record's place in
// the instance record.
#ifndef KIV_MODULE_H
#define KIV_MODULE_H

#include "kiv.h"

namespace kiv {

// Reports line `source_line` of the module's source file as the statement
// about to run; `Path` is the module's own path constant. A module binds it
// once (constexpr auto line = kiv::line<path>;) and every statement calls
// line(n) first.
template <const char* Path>
inline void line(int source_line)
{
    kiv_set_current_line(source_line, Path);
}

// The variable record at `at` in the instance record.
inline kiv_var* var(kiv_instance* inst, kiv_at<kiv_var> at) { return kiv_rec(inst, at); }

// The variable's current value.
inline const kiv_pair* value(kiv_instance* inst, kiv_at<kiv_var> at)
{
    return kiv_rec(inst, at)->value;
}

}  // namespace kiv

#endif  // KIV_MODULE_H
