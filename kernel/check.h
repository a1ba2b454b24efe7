// check.h - assertions on the kernel's contracts and on the preconditions of
// its fast paths, on in checked builds.
#ifndef KELV_CHECK_H
#define KELV_CHECK_H

// KELV_ASSERT(condition): in a checked build (KELV_CHECKED, which the
// sanitizer and fuzz builds define), stops the program with the condition
// and its place when `condition` is false. Elsewhere `condition` is not
// evaluated and costs nothing.
#ifdef KELV_CHECKED
#define KELV_ASSERT(condition) \
    ((condition) ? void(0) : ::kelv::assertion_failed(#condition, __FILE__, __LINE__))

namespace kelv {

// Prints "kelvengine: check failed: <condition> (<file>:<line>)" on standard
// error and aborts.
[[noreturn]] void assertion_failed(const char* condition, const char* file, int line);

}  // namespace kelv
#else
#define KELV_ASSERT(condition) static_cast<void>(sizeof(condition))
#endif

#endif  // KELV_CHECK_H
