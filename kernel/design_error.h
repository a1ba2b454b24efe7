// design_error.h - the error raised for bad design data.
#ifndef KELV_DESIGN_ERROR_H
#define KELV_DESIGN_ERROR_H

#include <stdexcept>
#include <string>

namespace kelv {

// One-line message: "<file>: item '<item>': <what is wrong>", or
// "<file>: <what is wrong>" when no item is concerned.
class DesignDataError : public std::runtime_error {
public:
    DesignDataError(const std::string& file, const std::string& item, const std::string& what)
        : std::runtime_error(file + ": " + (item.empty() ? "" : "item '" + item + "': ") + what)
    {
    }
};

}  // namespace kelv

#endif  // KELV_DESIGN_ERROR_H
