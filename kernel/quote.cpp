#include "quote.h"

#include <algorithm>

#include "design_limits.h"

namespace kelv {

namespace {

// `text` between two `mark`s (none for an empty one), as quote shows it.
std::string marked(std::string_view text, std::string_view mark)
{
    static constexpr char hex[] = "0123456789abcdef";
    const std::size_t shown = std::min(text.size(), limits::quoted_bytes);
    std::string out(mark);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u < 0x7f && u != '\\') {
            out += static_cast<char>(u);
        } else {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    if (shown < text.size()) out += "...";
    out += mark;
    if (shown < text.size()) out += " (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// The text of a value inside a list: containers are not entered.
std::string entry_text(const JsonValue& value)
{
    if (value.is_array()) return value.empty() ? "[]" : "[...]";
    if (value.is_object()) return value.empty() ? "{}" : "{...}";
    if (value.is_string()) return quote(value.string(), '"');
    return marked(value.text(), "");  // a number or literal, as written
}

}  // namespace

std::string quote(std::string_view text, char mark)
{
    return marked(text, {&mark, 1});
}

std::string json_text(const JsonValue& value)
{
    constexpr std::size_t shown_entries = 4;
    if (!value.is_array()) return entry_text(value);
    std::string out = "[";
    for (std::size_t i = 0; i < value.size() && i < shown_entries; ++i)
        out += (i ? "," : "") + entry_text(value[i]);
    if (value.size() > shown_entries) out += ",...";
    return out + "]";
}

}  // namespace kelv
