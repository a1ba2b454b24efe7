// quote.h - input echoed in an error message, made safe to print: one line,
// plain ASCII, bounded length.
#ifndef KELV_QUOTE_H
#define KELV_QUOTE_H

#include <string>
#include <string_view>

#include "json_tree.h"

namespace kelv {

// `text` between two `mark`s: a control byte, a byte outside ASCII (valid
// UTF-8 or not) and a backslash show as \xNN; past limits::quoted_bytes
// bytes the text is cut, and its length follows ('abc...' (300000 bytes)).
std::string quote(std::string_view text, char mark = '\'');

// A JSON value as a message shows it, without descending into it: a
// string quoted with `"`, a number or literal as written, a list with its
// first entries (a list or object inside as [...] or {...}), an object as
// {...}.
std::string json_text(const JsonValue& value);

}  // namespace kelv

#endif  // KELV_QUOTE_H
