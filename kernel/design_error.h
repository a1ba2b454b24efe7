// design_error.h - the error raised for bad design data.
#ifndef KELV_DESIGN_ERROR_H
#define KELV_DESIGN_ERROR_H

#include <stdexcept>
#include <string>

#include "quote.h"

namespace kelv {

// One-line message: "<file>: item '<item>': <what is wrong>", or
// "<file>: <what is wrong>" when no item is concerned. The item is quoted
// (quote.h); whatever `what` echoes of the input it quotes itself.
class DesignDataError : public std::runtime_error {
public:
    DesignDataError(const std::string& file, const std::string& item, const std::string& what)
        : std::runtime_error(file + ": " + (item.empty() ? "" : "item " + quote(item) + ": ") + what)
    {
    }
};

// Called in a catch block: rethrows the exception being handled as a
// DesignDataError of `file` (one already is one): std::bad_alloc says "out
// of memory", any other std::exception quotes its text.
[[noreturn]] void rethrow_naming(const std::string& file);

// Returns what `work` returns; any exception it throws reaches the caller as
// a DesignDataError of `file` (rethrow_naming), so that no error reaches the
// user without the file to blame.
template <class Work>
auto naming_file(const std::string& file, Work&& work) -> decltype(work())
{
    try {
        return work();
    } catch (...) {
        rethrow_naming(file);
    }
}

}  // namespace kelv

#endif  // KELV_DESIGN_ERROR_H
