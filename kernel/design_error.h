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
        : std::runtime_error(
              one_line(file + ": " + (item.empty() ? "" : "item '" + item + "': ") + what))
    {
    }

private:
    // The names that a message quotes come from the file and may hold any
    // character: a control character shows as \xNN, so the message stays one
    // line.
    static std::string one_line(const std::string& text)
    {
        static constexpr char hex[] = "0123456789abcdef";
        std::string line;
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u != 0x7f) {
                line += c;
            } else {
                line += "\\x";
                line += hex[u >> 4];
                line += hex[u & 15];
            }
        }
        return line;
    }
};

}  // namespace kelv

#endif  // KELV_DESIGN_ERROR_H
